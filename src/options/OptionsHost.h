#pragma once

#include "document/Selection.h"
#include "options/OptionValues.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

namespace orvex {

// What the capture preview shows: the capture from the view's press point,
// and the shape of the selection frame.
struct OptionsPreviewSource {
    QImage captureImage; // null when nothing is captured
    QPoint pressPoint;
    // The frame sample takes a rectangle, round rectangle or ellipse; with
    // any other shape it keeps the one it had.
    SelectionShape shape = SelectionShape::None;
};

// The rest of the program as the Options dialog sees it.  The dialog never
// reaches into other windows: it asks through this interface, and its OK
// hands the new values to one apply step that calls the methods below.
class OptionsHost {
public:
    virtual ~OptionsHost() = default;

    // The default quick-save folder (with a trailing '/') and the height of
    // the work area, as the settings use them.
    virtual QString exeFolder() const = 0;
    virtual int workAreaHeight() const = 0;
    virtual OptionsPreviewSource previewSource() const = 0;

    // The folder exists afterwards (it may have existed already).
    virtual bool createFolder(const QString &path) = 0;
    // An error box with the button OK, over the open dialog.
    virtual void showError(const QString &text) = 0;

    // The apply step.  The record holds the new values when these run.
    // The undo settings reach the history.  With `reset` (undo switched
    // off, or a new depth) it starts again: both lists emptied and, while a
    // capture is shown, one snapshot of it; Undo and Redo disabled.
    virtual void setHistoryOptions(bool undoOn, int levels, bool reset) = 0;
    // The changed hot keys (1..6) give up their old combinations, all before
    // any registers again; then every main-window key that changed or does
    // not hold its combination (refused earlier) registers the record's.
    // Hot key 4 belongs to the Hunter window and is only stored.
    virtual void replaceHotKeys(const QVector<int> &changed) = 0;
    // Menu visibility, the depository items, the Save captions and the hot
    // keys' captions and shortcuts.
    virtual void applyMenus() = 0;
    // The width of the editor's text field.
    virtual void setTextFieldWidth(int width) = 0;
    // When the editor's text field is shown: refresh it and give it the
    // focus back from the closed dialog.
    virtual void focusTextField() = 0;
    virtual void setFramePen(Colour colour, int width, int style) = 0;
    virtual void setBackgroundColour(Colour colour) = 0;
    // The cursor drawn into captures comes from this file when it loads.
    virtual void loadCaptureCursor(const QString &file) = 0;

    // Text recognition: the languages installed, and what to install when
    // `language` cannot be read (empty when it can).
    virtual QStringList ocrLanguages() const { return {}; }
    virtual QString ocrHint(const QString &language) const
    {
        Q_UNUSED(language);
        return {};
    }
};

} // namespace orvex
