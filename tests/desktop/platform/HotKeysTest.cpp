#include "DesktopTestUtil.h"
#include "platform/x11/X11HotKeys.h"
#include "platform/x11/XConnection.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

using namespace orvex;
using orvex::test::runTool;
using orvex::test::waitFor;

namespace {

constexpr xcb_keysym_t kPrint = 0xff61;
constexpr std::uint16_t kCtrlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;

// Another program on the same display, grabbing keys the plain way.
class OtherClient {
public:
    OtherClient() : m_x(x11::XConnection::open()) {}

    std::uint8_t keycode(xcb_keysym_t sym)
    {
        xcb_key_symbols_t *syms = xcb_key_symbols_alloc(m_x->get());
        x11::Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(syms, sym));
        xcb_key_symbols_free(syms);
        return codes ? codes.get()[0] : 0;
    }

    bool grab(xcb_keysym_t sym, std::uint16_t mods)
    {
        xcb_connection_t *c = m_x->get();
        xcb_generic_error_t *err = xcb_request_check(
            c, xcb_grab_key_checked(c, 0, m_x->root(), mods, keycode(sym), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        const bool granted = !err;
        std::free(err);
        return granted;
    }

    void ungrab(xcb_keysym_t sym, std::uint16_t mods)
    {
        xcb_ungrab_key(m_x->get(), keycode(sym), m_x->root(), mods);
        // A round trip, so that the server has seen the ungrab.
        x11::Reply<xcb_get_input_focus_reply_t>(
            xcb_get_input_focus_reply(m_x->get(), xcb_get_input_focus(m_x->get()), nullptr));
    }

private:
    std::shared_ptr<x11::XConnection> m_x;
};

bool press(const char *keys)
{
    return runTool("xdotool", {"key", keys});
}

TEST(HotKeys, PressesOfRegisteredKeysArriveWhateverTheLockKeys)
{
    X11HotKeys keys(x11::XConnection::fromApplication());
    QSignalSpy spy(&keys, &GlobalHotKeys::activated);
    ASSERT_TRUE(keys.registerKey(1001, VkSnapshot, 0));
    ASSERT_TRUE(keys.registerKey(1002, 'K', HotKeyMod::Alt));

    QList<int> expected;
    auto expectNext = [&](const char *combination, int id) {
        SCOPED_TRACE(combination);
        ASSERT_TRUE(press(combination));
        expected << id;
        ASSERT_TRUE(waitFor([&] { return spy.count() >= expected.size(); }));
        EXPECT_EQ(spy.last().at(0).toInt(), id);
    };
    expectNext("Print", 1001);
    expectNext("alt+k", 1002);
    for (const char *lock : {"Caps_Lock", "Num_Lock"}) {
        ASSERT_TRUE(press(lock));
        expectNext("Print", 1001);
        expectNext("alt+k", 1002);
        ASSERT_TRUE(press(lock));
    }
    // Neither other modifiers nor key releases fire.
    ASSERT_TRUE(press("ctrl+k"));
    ASSERT_TRUE(press("k"));
    QTest::qWait(300);
    EXPECT_EQ(spy.count(), expected.size());

    // After unregistering, the key is free for others and no longer ours.
    keys.unregisterKey(1001);
    OtherClient other;
    EXPECT_TRUE(other.grab(kPrint, 0));
    other.ungrab(kPrint, 0);
    ASSERT_TRUE(press("Print"));
    QTest::qWait(300);
    EXPECT_EQ(spy.count(), expected.size());
}

// A hot key works like the system's: also while one of our own windows has
// the focus, and that window never sees the key.
TEST(HotKeys, OurOwnFocusedWindowDoesNotGetTheKey)
{
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    ASSERT_TRUE(press("shift+w"));
    ASSERT_TRUE(waitFor([&] { return edit.text() == "W"; })); // the focus is really here

    X11HotKeys keys(x11::XConnection::fromApplication());
    QSignalSpy spy(&keys, &GlobalHotKeys::activated);
    ASSERT_TRUE(keys.registerKey(1003, 'Q', HotKeyMod::Shift));
    ASSERT_TRUE(press("shift+q"));
    ASSERT_TRUE(waitFor([&] { return spy.count() == 1; }));
    EXPECT_EQ(spy.first().at(0).toInt(), 1003);
    QTest::qWait(100);
    EXPECT_EQ(edit.text(), "W");
}

TEST(HotKeys, CombinationsHeldElsewhereAreRefused)
{
    const auto x = x11::XConnection::fromApplication();
    X11HotKeys keys(x);
    OtherClient other, third;

    // Another program holds Ctrl+Shift+J (without lock keys only): refused,
    // and the lock variants we did get are given back.
    ASSERT_TRUE(other.grab('j', kCtrlShift));
    EXPECT_FALSE(keys.registerKey(1005, 'J', HotKeyMod::Control | HotKeyMod::Shift));
    EXPECT_TRUE(third.grab('j', kCtrlShift | XCB_MOD_MASK_LOCK));
    third.ungrab('j', kCtrlShift | XCB_MOD_MASK_LOCK);
    other.ungrab('j', kCtrlShift);

    // Once free, it is ours and nobody else's.
    ASSERT_TRUE(keys.registerKey(1005, 'J', HotKeyMod::Control | HotKeyMod::Shift));
    EXPECT_FALSE(other.grab('j', kCtrlShift));
    EXPECT_FALSE(other.grab('j', kCtrlShift | XCB_MOD_MASK_LOCK));

    // The same combination twice within the program is refused as well,
    // also from another hot key object.
    EXPECT_FALSE(keys.registerKey(1006, 'J', HotKeyMod::Control | HotKeyMod::Shift));
    X11HotKeys hunter(x);
    EXPECT_FALSE(hunter.registerKey(1006, 'J', HotKeyMod::Control | HotKeyMod::Shift));
    EXPECT_TRUE(hunter.registerKey(1006, 'J', HotKeyMod::Control));

    // Registering an id again replaces its old combination.
    ASSERT_TRUE(keys.registerKey(1005, 'L', HotKeyMod::Control));
    EXPECT_TRUE(other.grab('j', kCtrlShift));
    other.ungrab('j', kCtrlShift);
    EXPECT_FALSE(other.grab('l', XCB_MOD_MASK_CONTROL));

    // Keys we cannot express are refused.
    EXPECT_FALSE(keys.registerKey(1003, '1', 0));
    EXPECT_FALSE(keys.registerKey(1003, 'a', 0));
}

TEST(HotKeys, WithoutAConnectionEveryKeyIsRefused)
{
    X11HotKeys keys(nullptr);
    EXPECT_FALSE(keys.registerKey(1001, VkSnapshot, 0));
}

} // namespace
