#pragma once

#include <QLabel>

namespace orvex {

// The toolbox's status line: a narrow window with texts such as
// " Line and others".  A text wider than the line is drawn in a smaller
// font, down to a floor that stays legible, and only then shortened with an
// ellipsis; text() keeps the whole text.
class TStatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusLabel(QWidget *parent = nullptr);

    // The smallest point size the text is shrunk to.
    static constexpr qreal kMinPointSize = 6.0;

    // The font and the text as they are drawn at the current width.
    QFont shownFont() const;
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace orvex
