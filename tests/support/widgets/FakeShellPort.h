#pragma once

// The main window's side of a controller's port, played by the test: the
// dialog marker (and the tray) as the program keeps them, every change
// recorded.  A test's shell derives from it and adds its port's few calls:
//
//     struct RecordingShell : test::FakeShellPort<SaveShell> { ... };
//
// Header-only, as the other widget-test helpers.

#include "base/DialogMarker.h"
#include "base/ShellPort.h"

#include <QVector>

namespace orvex::test {

template <class Port = DialogMarkerPort>
class FakeMarkers : public Port {
public:
    // The marker now, and every one set, in order.
    DialogMarker marker = DialogMarker::None;
    QVector<DialogMarker> markers;

    void setOpenDialog(DialogMarker m) override
    {
        marker = m;
        markers << m;
    }
    DialogMarker openDialog() const override { return marker; }
};

template <class Port = ShellPort>
class FakeShellPort : public FakeMarkers<Port> {
public:
    // The tray picture now, every one shown and every countdown second, in
    // order.
    ShellPort::TrayPicture tray = ShellPort::TrayPicture::Application;
    QVector<ShellPort::TrayPicture> trays;
    QVector<int> countdown;

    void setTrayPicture(ShellPort::TrayPicture picture) override
    {
        tray = picture;
        trays << picture;
    }
    void showCountdown(int seconds) override { countdown << seconds; }
};

} // namespace orvex::test
