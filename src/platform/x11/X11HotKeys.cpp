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

// Where the letters sit on a US keyboard, as evdev numbers the keys (the
// numbering of every current X server): a layout with no Latin letters at
// all (Russian alone, Greek alone) still has its shortcuts on those keys.
constexpr std::uint8_t kUsLetterKeycodes[26] = {
    38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58, // A .. M
    57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52, // N .. Z
};

int latinLetter(xcb_keysym_t sym)
{
    if (sym >= 'a' && sym <= 'z')
        return int(sym - 'a' + 'A');
    if (sym >= 'A' && sym <= 'Z')
        return int(sym);
    return 0;
}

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

    // The first Latin letter a key produces in any group, at any level.
    int letterOf(xcb_keycode_t code) const
    {
        if (!syms)
            return 0;
        for (int col = 0; col < 8; ++col)
            if (const int letter = latinLetter(xcb_key_symbols_get_keysym(syms, code, col)))
                return letter;
        return 0;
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
    if (m_x && m_x->usable()) {
        // Qt listens to the keyboard extension's events on this connection;
        // a new keyboard map comes as one of them.
        static const char name[] = "XKEYBOARD";
        xcb_connection_t *c = m_x->get();
        Reply<xcb_query_extension_reply_t> ext(
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr));
        if (ext && ext->present)
            m_xkbFirstEvent = ext->first_event;
    }
}

X11HotKeys::~X11HotKeys()
{
    for (auto &[id, g] : m_grabs)
        ungrab(g);
    m_grabs.clear();
    auto &all = instances();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Where the keyboard map puts a combination now: its keycodes, modifier mask
// and the lock variants to grab.  False when the map has no such key.
bool X11HotKeys::planGrab(int key, unsigned modifiers, Grab &g) const
{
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

    g.key = key;
    g.modifiers = modifiers;
    g.keycodes = syms.keycodes(sym);
    // A layout without Latin letters: the key where the letter is printed.
    if (g.keycodes.empty() && key != VkSnapshot) {
        const std::uint8_t code = kUsLetterKeycodes[key - 'A'];
        const xcb_setup_t *setup = xcb_get_setup(c);
        if (code >= setup->min_keycode && code <= setup->max_keycode && syms.letterOf(code) == 0)
            g.keycodes.push_back(code);
    }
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

    return true;
}

bool X11HotKeys::registerKey(int id, int key, unsigned modifiers)
{
    unregisterKey(id);
    if (!m_x || !m_x->usable())
        return false;
    Grab g;
    if (!planGrab(key, modifiers, g))
        return false;
    xcb_connection_t *c = m_x->get();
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

int X11HotKeys::letterOfKey(quint32 nativeScanCode) const
{
    if (!m_x || !m_x->usable() || nativeScanCode > 255)
        return 0;
    const KeySymbols syms(m_x->get());
    if (const int letter = syms.letterOf(xcb_keycode_t(nativeScanCode)))
        return letter;
    // No group of the layout has a Latin letter on this key: the one a US
    // keyboard has there, unless the layout has that letter elsewhere.
    for (int i = 0; i < 26; ++i)
        if (kUsLetterKeycodes[i] == nativeScanCode) {
            const std::vector<std::uint8_t> elsewhere = syms.keycodes(xcb_keysym_t(kKeysymLowerA + i));
            return elsewhere.empty() ? 'A' + i : 0;
        }
    return 0;
}

void X11HotKeys::regrabAll()
{
    // A map change that leaves a combination on the same keys keeps its
    // grab: letting go and grabbing again would let a press slip through to
    // the focused window in between.  The others are given back first, so
    // that keys that swapped places do not refuse each other.
    std::vector<std::pair<int, Grab>> moved;
    for (const auto &[id, g] : m_grabs) {
        Grab now;
        if (planGrab(g.key, g.modifiers, now) && now.keycodes == g.keycodes && now.mask == g.mask &&
            now.variants == g.variants)
            continue;
        moved.emplace_back(id, g);
    }
    for (const auto &[id, g] : moved)
        unregisterKey(id);
    for (const auto &[id, g] : moved)
        registerKey(id, g.key, g.modifiers);
}

bool X11HotKeys::isMappingChange(const xcb_generic_event_t *ev) const
{
    const std::uint8_t type = ev->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY)
        return reinterpret_cast<const xcb_mapping_notify_event_t *>(ev)->request == XCB_MAPPING_KEYBOARD;
    // The keyboard extension's events carry their own kind in the second
    // byte: 0 a new keyboard, 1 a new map.
    return m_xkbFirstEvent != 0 && type == m_xkbFirstEvent && (ev->pad0 == 0 || ev->pad0 == 1);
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
    if (isMappingChange(ev)) {
        // One change comes as several events; grab again once, after Qt
        // has seen them too.
        if (!m_regrabPending) {
            m_regrabPending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_regrabPending = false;
                    regrabAll();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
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
