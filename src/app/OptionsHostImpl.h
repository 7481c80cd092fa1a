/*
 * Implements the Options dialog's host interface as a class nested in TMainForm, so it reaches the
 * form's private parts through one reference, and the form must outlive it. The dialog calls these
 * overrides to read current state (folder, work area, preview picture, OCR languages) and to push
 * changed settings into live objects at once: history, hot keys, menus, the text field, the
 * selection frame, background and capture cursor. Most writes go straight to the form's session,
 * view or controllers.
 */
#pragma once

// The main window's side of the Options dialog.

#include "app/HotKeyController.h"
#include "app/HotKeyText.h"
#include "app/MainForm.h"
#include "app/OcrWiring.h"
#include "app/TrayMenus.h"
#include "capture/CaptureController.h"
#include "document/IconFile.h"
#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/TextBox.h"
#include "ocr/OcrController.h"
#include "options/OptionsHost.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPalette>
#include <QTimer>

namespace orvex {

class TMainForm::OptionsHostImpl : public OptionsHost {
public:
    explicit OptionsHostImpl(TMainForm &form) : f(form) {}

    QString exeFolder() const override { return f.m_exeFolder; }
    int workAreaHeight() const override { return f.m_capture->workAreaHeight(); }
    OptionsPreviewSource previewSource() const override
    {
        OptionsPreviewSource source;
        source.captureImage = f.m_session.CaptureImage;
        source.pressPoint = f.m_session.View.PressPoint;
        source.shape = f.m_session.View.selection.Shape;
        return source;
    }

    // mkpath also creates missing parents and reports success when the folder already exists.
    bool createFolder(const QString &path) override { return QDir().mkpath(path); }
    void showError(const QString &text) override
    {
        // Parented to the active modal widget, normally the dialog itself, so the box sits over
        // it.
        QMessageBox::critical(QApplication::activeModalWidget(), QStringLiteral("Tessaly"), text, QMessageBox::Ok);
    }

    void setHistoryOptions(bool undoOn, int levels, bool reset) override
    {
        EditHistory &history = f.m_session.History;
        // Only a shown desktop picture has a history to start again from.
        const QImage *current = f.m_session.phase == CapturePhase::DesktopView ? &f.m_session.CaptureImage : nullptr;
        // When applyOptions reports false and a reset is asked for, the history starts over: it is
        // cleared, then seeded with the shown desktop picture. With no desktop view or a null
        // picture it stays empty.
        if (!history.applyOptions(undoOn, levels, current) && reset) {
            history.clear();
            if (current && !current->isNull())
                history.addFirstSnapshot(*current);
        }
        // The undo and redo enabled states follow the new history.
        f.refreshCommands();
    }
    void replaceHotKeys(const QVector<int> &changed) override { f.m_hotKeys->replaceHotKeys(changed); }
    void applyMenus() override
    {
        f.ApplyMenuSettings(true);
        // The captions are read from the settings just applied, so the menus show the current hot
        // keys.
        f.m_menus->setHotKeyTexts(HotKeyCaptions(f.m_settings));
    }
    void setTextFieldWidth(int width) override { f.m_view->textBox().setWidth(width); }
    // Once the dialog has closed and the toolbox has come forward: the
    // dialog's own window still holds the focus while OK is applied.
    void focusTextField() override
    {
        QTimer::singleShot(0, f.m_view.get(), [view = f.m_view.get()] { view->textBox().focusIfShown(); });
    }
    void setFramePen(Colour colour, int width, int style) override
    {
        f.m_view->Shape1->setPen(selectionFramePen(colour, width, style));
    }
    void setBackgroundColour(Colour colour) override { f.setBackgroundColour(colour); }
    void loadCaptureCursor(const QString &file) override
    {
        // A file that no longer loads leaves the picture taken before.
        if (std::optional<IconImage> cursor = loadCursorFile(file)) {
            f.m_session.CursorImages = std::move(*cursor);
            f.m_session.CursorImageTaken = true;
        }
    }

    QStringList ocrLanguages() const override { return f.m_ocr->controller().installedLanguages(); }
    QString ocrHint(const QString &language) const override
    {
        // Checks any language against the same data path without changing the controller's own
        // language.
        return OcrEngine::availability(f.m_ocr->controller().dataPath(), language).hint;
    }

private:
    TMainForm &f;
};

} // namespace orvex
