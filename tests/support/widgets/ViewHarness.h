#pragma once

// The capture view glue on a plain host window, with the toolbox, over a
// desktop picture as a capture leaves it. Widget tests of the view derive
// their fixtures from it, set their own settings, then build the view.
// Header-only: the support library links no widgets, the widget tests do.

#include "PatternImage.h"
#include "widgets/FakeShellPort.h"

#include "editor/CaptureViewController.h"
#include "editor/CaptureViewWidgets.h"
#include "editor/EditorForm.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>

namespace orvex::test {

// Counts what the view asks of the main window.
struct CountingViewShell : FakeMarkers<ViewShell> {
    int changes = 0;
    int foregrounds = 0;
    void commandsChanged() override { ++changes; }
    void bringToForeground() override { ++foregrounds; }
};

template <typename Shell = CountingViewShell>
struct ViewHarness {
    // The view is declared last so that it goes first, before the windows it
    // points at. A fixture adding windows the view points at resets `view`
    // in its own destructor.
    FakePlatform fake = makeFakePlatform();
    Settings settings;
    CaptureSession session;
    Shell shell;
    QWidget host;
    TEditorForm editor;
    std::unique_ptr<CaptureViewController> view;

    // Builds the view on a host of `units` widget units; the settings it is
    // built with are the fixture's. Without the toolbox the view runs alone.
    void createView(QSize units, bool withToolbox = true)
    {
        host.resize(units);
        view = std::make_unique<CaptureViewController>(fake.platform, settings, session, &host, shell);
        if (withToolbox)
            view->setEditor(&editor);
    }

    // The desktop `picture` as a capture leaves it: the view shows it one
    // pixel per screen pixel and the history holds it as its first picture.
    void showDesktop(const QImage &picture, bool showToolbox = true)
    {
        session.phase = CapturePhase::DesktopView;
        session.CaptureImage = picture;
        session.OriginalImage = session.CaptureImage;
        session.History = EditHistory(10, true);
        session.History.addFirstSnapshot(session.CaptureImage);
        view->beginDesktopPicture(QRect(QPoint(0, 0), picture.size()));
        host.show();
        if (showToolbox)
            view->showToolbox(false);
    }
    // A position pattern of `size`, so that any shift shows.
    void showDesktop(QSize size, bool showToolbox = true)
    {
        showDesktop(pattern(size.width(), size.height()), showToolbox);
    }

    // Pointer events on the view, `at` in its widget units.
    void press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(view->ScreenPaint, Qt::LeftButton, modifiers, at);
    }
    void release(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseRelease(view->ScreenPaint, Qt::LeftButton, modifiers, at);
    }
    // A move sent as the window system sends it, with the buttons held;
    // QTest::mouseMove carries neither buttons nor modifiers.
    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), view->ScreenPaint->mapToGlobal(QPointF(at)), Qt::NoButton, held,
                      modifiers);
        QApplication::sendEvent(view->ScreenPaint, &e);
    }
    void click(QPoint at)
    {
        press(at);
        release(at);
    }
    // A rubber-band drag: press, one move half way, release.
    void drag(QPoint from, QPoint to)
    {
        press(from);
        QTest::mouseMove(view->ScreenPaint, (from + to) / 2);
        release(to);
    }
};

} // namespace orvex::test
