#pragma once

#include "editor/tools/ToolTypes.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace orvex {

// The text options of the toolbox.
struct TextStyle {
    QFont font;                      // TextFont
    QRgb textColour = 0xFF000000u;   // the font's colour
    bool multiLine = false;          // RadioGroup1: "single..." (0) or "multi..." (1)
    bool transparent = false;        // "tran."
    bool border = true;              // "bor."
    QRgb borderColour = 0xFF000000u; // TextBorderColor
    QRgb backColour = 0xFFFFFFFFu;   // TextBackColor
    int borderWidth = 1;             // TextBorderWidth
};

// Text measured in the canvas font.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width of the text on one line.
    virtual int lineWidth(const QString &text) const = 0;
    virtual int lineHeight() const = 0;
    // Width of the widest line and the height of all lines when the text is
    // broken at word boundaries to fit `width`.
    virtual QSize wrappedSize(const QString &text, int width) const = 0;
};

// TextMeasure over a font's metrics.
class FontMeasure : public TextMeasure {
public:
    explicit FontMeasure(const QFont &font) : m_font(font) {}
    int lineWidth(const QString &text) const override;
    int lineHeight() const override;
    QSize wrappedSize(const QString &text, int width) const override;

private:
    QFont m_font;
};

// Where a confirmed text goes, for a box at (L, T) of W x H and a border
// width bw.  All rectangles are in picture pixels.
struct TextLayout {
    // The frame: drawn with the border pen (a ring of bw pixels just inside
    // this rectangle) and, unless transparent, filled with the back colour.
    // Only when "bor." is checked.
    std::optional<QRect> frame;
    // Without a frame and without transparency: the back colour behind the
    // text lines.
    std::optional<QRect> background;
    QRect textRect;       // the text is drawn (and clipped) here
    bool wrapped = false; // word-wrapped, vertically centred; else one line centred both ways
};

// The layout of `text` for a box (Edit1's bounds) under `style`:
//  - multi, bordered: measured wrapped at W + bw; cw x ch; text in (L, T,
//    L + cw + bw + 5, T + ch + bw), frame that grown by bw on every side;
//  - multi, no border: measured wrapped at W; text in (L, T, L + cw, T + ch);
//  - single, bordered: tw = the text's width; frame (L - bw, T - bw,
//    L + tw + bw + 5, T + H), text centred in (L - bw - 1, T - bw,
//    L + tw + bw + 6, T + H);
//  - single, no border: text centred in (L, T, L + tw, T + H).
TextLayout layoutText(const TextStyle &style, const QRect &box, const QString &text, const TextMeasure &measure);

// A text frame: filled with `fill` if given, then a ring of `borderWidth`
// pixels in `border` (if given) just inside the rectangle.
void drawTextFrame(QImage &image, const QRect &frame, int borderWidth, std::optional<QRgb> border,
                   std::optional<QRgb> fill);

// Draws the text as laid out above onto the picture.
void drawTextBox(QImage &image, const TextStyle &style, const QRect &box, const QString &text);

// The text tool as a state machine around its entry box (Edit1): the widget
// shows and edits; this decides where the box is, what it holds, and what a
// release, Enter, Esc, a tool switch or "Clear All" does with it.
class TextTool {
public:
    // Release on the view at `at`: the box is shown there (left = x, top =
    // y - cursor height / 4), TextWidth wide, `boxHeight` high, holding the
    // text of its last use.  The unchanged picture is recorded.
    ToolResult open(QPoint at, int cursorHeight, int textWidth, int boxHeight);

    bool isOpen() const { return m_open; }
    QRect box() const { return m_box; }
    void moveBox(QPoint topLeft) { m_box.moveTopLeft(topLeft); }
    // The entry box was resized (its font or the text field width changed).
    void resizeBox(QSize size) { m_box.setSize(size); }

    // The box's text, kept from one use to the next (whether it was drawn,
    // discarded with Esc or not).
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }

    // The box's own colour: white when "tran." is checked, else TextBackColor.
    static QRgb boxColour(const TextStyle &style);

    // Esc: the box closes; nothing is drawn or recorded.
    ToolResult escape();

    // Enter: with no text the box closes and nothing is drawn; otherwise the
    // box's width becomes TextWidth again, the text is drawn where the box
    // is, the box closes and the change is recorded.
    ToolResult enter(QImage &image, const TextStyle &style, int textWidth);

    // Another tool chosen with the box open: the text is drawn as if Enter
    // were pressed.  Nothing happens when the box is closed.
    ToolResult commitPending(QImage &image, const TextStyle &style, int textWidth);

    // "Clear All" or Undo: an open box is dropped unconfirmed.
    void drop() { m_open = false; }

private:
    QRect m_box;
    QString m_text;
    bool m_open = false;
};

} // namespace orvex
