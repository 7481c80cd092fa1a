#pragma once

#include <memory>

namespace orvex {

// A window that most runs never show is built the first time someone asks
// for it: a quick capture from the command line should not pay for laying
// out dialogs it will not open.  The window itself lives in a slot owned by
// the program's entry; copies of the handle share that slot, so whoever asks
// first builds it and everyone sees the same window.  Reads like a pointer.
template <class W>
class LazyWindow {
public:
    LazyWindow() = default;
    explicit LazyWindow(std::unique_ptr<W> &slot) : m_slot(&slot) {}
    // A window built elsewhere (tests, or one created up front).
    LazyWindow(W *window) : m_window(window) {}

    // The window, built now if it does not exist yet.
    W *get() const
    {
        if (m_window)
            return m_window;
        if (!m_slot)
            return nullptr;
        if (!*m_slot)
            *m_slot = std::make_unique<W>();
        return m_slot->get();
    }
    // A window is there to be had, built or not.
    bool available() const { return m_window || m_slot; }
    // The window if it was built already; never builds it.
    W *created() const { return m_window ? m_window : m_slot ? m_slot->get() : nullptr; }

    operator W *() const { return get(); }
    W *operator->() const { return get(); }

private:
    std::unique_ptr<W> *m_slot = nullptr;
    W *m_window = nullptr;
};

} // namespace orvex
