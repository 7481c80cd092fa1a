#pragma once

#include "base/CursorSource.h"
#include "platform/x11/XConnection.h"

#include <memory>

namespace orvex {

// The pointer's picture through XFixes and its position on the root window.
class X11CursorSource : public CursorSource {
public:
    // A null connection gives no cursor and the position (0, 0).
    explicit X11CursorSource(std::shared_ptr<x11::XConnection> x);

    std::optional<CursorPicture> currentCursor() override;
    QPoint position() override;

private:
    bool haveXFixes();

    std::shared_ptr<x11::XConnection> m_x;
    enum class XFixes { Untried, Ready, Missing } m_xfixes = XFixes::Untried;
};

} // namespace orvex
