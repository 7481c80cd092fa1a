#pragma once

#include "base/PictureOutputs.h"
#include "base/Settings.h"
#include "effects/TransformState.h"

#include <QObject>

#include <functional>

class QSpinBox;

namespace orvex {

class TRotateForm;

// The rotate and resize window's commands.  It works on its own copy of
// the selection, never on the capture, and its result leaves only through
// Save and Copy.
class RotateController : public QObject {
    Q_OBJECT
public:
    RotateController(const Settings &settings, PictureOutputs &outputs, TRotateForm &form, QObject *parent = nullptr);

    // The toolbox's "Transform": shows the window on a new copy of the
    // selection (asked for only then).  A window already open keeps its
    // copy and comes forward.  An empty selection: "Bitmap's size is not
    // correct." and the window stays closed.
    void open(const std::function<QImage()> &selection);

    void ButRotateClick();
    void ButResizeClick();
    void ButSaveClick();
    void ButCopyClick();
    void CSpinEditWidthChange(int width);
    void CSpinEditHeightChange(int height);

    const TransformState &state() const { return m_state; }
    const SizeLink &link() const { return m_link; }

private:
    void showResult();
    int readBox(QSpinBox *box);
    void setLinkedBox(QSpinBox *box, int value, void (RotateController::*handler)(int));
    void message(const QString &text);

    const Settings &m_settings;
    PictureOutputs &m_outputs;
    TRotateForm &m_form;
    TransformState m_state;
    SizeLink m_link;
};

} // namespace orvex
