#pragma once

#include "platform/x11/XConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QPoint>
#include <QThread>
#include <QWindow>

#include <functional>

namespace orvex::test {

// Runs a command line tool to its end; true when it exited with 0.
inline bool runTool(const QString &program, const QStringList &args, int timeoutMs = 10000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Processes events until `done` holds or the time is up; the final answer.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Where the window's contents really are on the root window.
inline QPoint rootPosition(x11::XConnection &x, WId w)
{
    xcb_connection_t *c = x.get();
    x11::Reply<xcb_translate_coordinates_reply_t> t(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xcb_window_t(w), x.root(), 0, 0), nullptr));
    return t ? QPoint(t->dst_x, t->dst_y) : QPoint(-1, -1);
}

} // namespace orvex::test
