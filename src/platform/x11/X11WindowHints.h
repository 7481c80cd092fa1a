#pragma once

#include "base/WindowHints.h"
#include "platform/x11/XConnection.h"

#include <memory>

namespace orvex {

// EWMH window states through the application's X connection; nothing off X11.
class X11WindowHints : public WindowHints {
public:
    explicit X11WindowHints(std::shared_ptr<x11::XConnection> connection);
    void keepOffTaskbar(quintptr nativeWindow, bool mapped) override;
    void keepAboveDocks(quintptr nativeWindow, bool mapped, bool on) override;

private:
    std::shared_ptr<x11::XConnection> m_conn;
};

} // namespace orvex
