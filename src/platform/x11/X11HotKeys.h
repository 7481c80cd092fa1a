#pragma once

#include "base/GlobalHotKeys.h"
#include "platform/x11/XConnection.h"

#include <QAbstractNativeEventFilter>

#include <map>
#include <memory>
#include <vector>

namespace orvex {

// Hot keys as passive key grabs on the root window.  A grab is made once for
// every combination of the lock modifiers (Caps Lock, Num Lock), so that a
// key works whatever the lock lights show; the server refuses a grab that
// another client holds, which is the refusal the caller sees.  The events
// arrive in Qt's event loop, so the connection must be Qt's own.
class X11HotKeys : public GlobalHotKeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // A null connection refuses every key.
    explicit X11HotKeys(std::shared_ptr<x11::XConnection> x, QObject *parent = nullptr);
    ~X11HotKeys() override;

    // `key` is VkSnapshot or 'A'..'Z'.  A combination this program holds
    // already (under another id) is refused too.
    bool registerKey(int id, int key, unsigned modifiers) override;
    void unregisterKey(int id) override;
    bool isRegistered(int id) const override { return m_grabs.count(id) != 0; }
    int letterOfKey(quint32 nativeScanCode) const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        int key = 0;            // as registered: VkSnapshot or 'A'..'Z'
        unsigned modifiers = 0; // as registered
        std::vector<std::uint8_t> keycodes;
        std::uint16_t mask = 0;              // the combination, without lock modifiers
        std::uint16_t locks = 0;             // lock modifiers a press may carry
        std::vector<std::uint16_t> variants; // lock combinations grabbed
    };

    bool heldByUs(const Grab &g) const;
    void ungrab(const Grab &g);
    // The keyboard map changed (another layout, another keyboard): the keys
    // are looked up and grabbed again.
    bool planGrab(int key, unsigned modifiers, Grab &g) const;
    void regrabAll();
    bool isMappingChange(const xcb_generic_event_t *ev) const;

    std::shared_ptr<x11::XConnection> m_x;
    std::map<int, Grab> m_grabs;
    std::uint8_t m_xkbFirstEvent = 0; // 0: no keyboard extension
    bool m_regrabPending = false;
};

} // namespace orvex
