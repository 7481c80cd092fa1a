#include "platform/x11/X11HotKeys.h"

#include <QCoreApplication>

#include <xcb/xcb_keysyms.h>

#include <algorithm>

namespace orvex {

using x11::Reply;

namespace {

constexpr xcb_keysym_t kKeysymPrint = 0xff61;
constexpr xcb_keysym_t kKeysymLowerA = 0x61;
constexpr xcb_keysym_t kKeysymNumLock = 0xff7f;
constexpr xcb_keysym_t kKeysymAltL = 0xffe9;
constexpr xcb_keysym_t kKeysymAltR = 0xffea;

std::vector<X11HotKeys *> &instances()
{
    static std::vector<X11HotKeys *> all;
    return all;
}

struct KeySymbols {
    explicit KeySymbols(xcb_connection_t *c) : syms(xcb_key_symbols_alloc(c)) {}
    ~KeySymbols() { xcb_key_symbols_free(syms); }
    KeySymbols(const KeySymbols &) = delete;
    KeySymbols &operator=(const KeySymbols &) = delete;

    // Every key that produces the symbol at any level.
    std::vector<std::uint8_t> keycodes(xcb_keysym_t sym) const
    {
        std::vector<std::uint8_t> out;
        if (!syms)
            return out;
        x11::Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(syms, sym));
        for (const xcb_keycode_t *k = codes.get(); k && *k != XCB_NO_SYMBOL; ++k)
            if (std::find(out.begin(), out.end(), *k) == out.end())
                out.push_back(*k);
        return out;
    }

    xcb_key_symbols_t *syms;
};

// The modifier bit that a key of `sym` sets, 0 when none does.
std::uint16_t maskOf(const xcb_get_modifier_mapping_reply_t *map, const std::vector<std::uint8_t> &codes)
{
    if (!map)
        return 0;
    const xcb_keycode_t *k = xcb_get_modifier_mapping_keycodes(map);
    const int perModifier = map->keycodes_per_modifier;
    for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = k[mod * perModifier + i];
            if (code && std::find(codes.begin(), codes.end(), code) != codes.end())
                return std::uint16_t(1u << mod);
        }
    return 0;
}

} // namespace

X11HotKeys::X11HotKeys(std::shared_ptr<x11::XConnection> x, QObject *parent) : GlobalHotKeys(parent), m_x(std::move(x))
{
    instances().push_back(this);
    if (m_x && QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeys::~X11HotKeys()
{
    for (auto &[id, g] : m_grabs)
        ungrab(g);
    m_grabs.clear();
    auto &all = instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool X11HotKeys::registerKey(int id, int key, unsigned modifiers)
{
    unregisterKey(id);
    if (!m_x || !m_x->usable())
        return false;
    xcb_keysym_t sym;
    if (key == VkSnapshot)
        sym = kKeysymPrint;
    else if (key >= 'A' && key <= 'Z')
        sym = kKeysymLowerA + xcb_keysym_t(key - 'A');
    else
        return false;

    xcb_connection_t *c = m_x->get();
    const KeySymbols syms(c);
    Reply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    // Alt and Num Lock sit on whichever ModN the keyboard map puts them.
    std::vector<std::uint8_t> altCodes = syms.keycodes(kKeysymAltL);
    for (std::uint8_t k : syms.keycodes(kKeysymAltR))
        altCodes.push_back(k);
    const std::uint16_t alt = maskOf(map.get(), altCodes);
    const std::uint16_t numLock = maskOf(map.get(), syms.keycodes(kKeysymNumLock));

    Grab g;
    g.keycodes = syms.keycodes(sym);
    if (g.keycodes.empty())
        return false;
    if (modifiers & HotKeyMod::Alt)
        g.mask |= alt ? alt : std::uint16_t(XCB_MOD_MASK_1);
    if (modifiers & HotKeyMod::Control)
        g.mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & HotKeyMod::Shift)
        g.mask |= XCB_MOD_MASK_SHIFT;
    g.locks = std::uint16_t(XCB_MOD_MASK_LOCK | numLock);
    for (std::uint16_t v :
         {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), numLock, std::uint16_t(XCB_MOD_MASK_LOCK | numLock)})
        if (!(v & g.mask) && std::find(g.variants.begin(), g.variants.end(), v) == g.variants.end())
            g.variants.push_back(v);

    if (heldByUs(g))
        return false;

    // Checked requests: an unchecked grab that another client holds fails
    // without a word.  Owner events off, so the press is always reported on
    // the root window, also when one of our own windows has the focus.
    struct Pending {
        std::uint8_t keycode;
        std::uint16_t modifiers;
        xcb_void_cookie_t cookie;
    };
    std::vector<Pending> pending;
    for (std::uint8_t code : g.keycodes)
        for (std::uint16_t v : g.variants) {
            const std::uint16_t mods = g.mask | v;
            pending.push_back(
                {code, mods,
                 xcb_grab_key_checked(c, 0, m_x->root(), mods, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
    bool refused = false;
    std::vector<const Pending *> granted;
    for (const Pending &p : pending) {
        if (xcb_generic_error_t *err = xcb_request_check(c, p.cookie)) {
            std::free(err);
            refused = true;
        } else {
            granted.push_back(&p);
        }
    }
    if (refused) {
        // Half a hot key would fire only with some lock lights: give back
        // what we did get.
        for (const Pending *p : granted)
            xcb_ungrab_key(c, p->keycode, m_x->root(), p->modifiers);
        xcb_flush(c);
        return false;
    }
    m_grabs[id] = std::move(g);
    return true;
}

void X11HotKeys::unregisterKey(int id)
{
    auto it = m_grabs.find(id);
    if (it == m_grabs.end())
        return;
    ungrab(it->second);
    m_grabs.erase(it);
}

void X11HotKeys::ungrab(const Grab &g)
{
    if (!m_x || !m_x->usable())
        return;
    xcb_connection_t *c = m_x->get();
    for (std::uint8_t code : g.keycodes)
        for (std::uint16_t v : g.variants)
            xcb_ungrab_key(c, code, m_x->root(), std::uint16_t(g.mask | v));
    xcb_flush(c);
}

bool X11HotKeys::heldByUs(const Grab &g) const
{
    // The server lets a client grab its own combination twice (the second
    // grab silently replaces the first), so two ids on one combination are
    // refused here, as the system would refuse another program.
    for (const X11HotKeys *other : instances())
        for (const auto &[id, held] : other->m_grabs)
            if (held.mask == g.mask)
                for (std::uint8_t k : g.keycodes)
                    if (std::find(held.keycodes.begin(), held.keycodes.end(), k) != held.keycodes.end())
                        return true;
    return false;
}

bool X11HotKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (m_grabs.empty() || eventType != "xcb_generic_event_t")
        return false;
    const auto *ev = static_cast<const xcb_generic_event_t *>(message);
    // Presses only: the grab also reports releases, and a release of Print
    // looks exactly like its press.
    if ((ev->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(ev);
    for (const auto &[id, g] : m_grabs) {
        if ((press->state & 0xff & ~g.locks) != g.mask)
            continue;
        if (std::find(g.keycodes.begin(), g.keycodes.end(), press->detail) == g.keycodes.end())
            continue;
        // Delivered from the event loop, like any posted message, so that a
        // handler may open a modal window.
        const int hotKey = id;
        QMetaObject::invokeMethod(
            this, [this, hotKey] { emit activated(hotKey); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}

} // namespace orvex
