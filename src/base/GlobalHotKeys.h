#pragma once

#include <QObject>
#include <QtGlobal>

namespace orvex {

// Modifier bits as stored in the settings.
namespace HotKeyMod {
constexpr unsigned Alt = 1;
constexpr unsigned Control = 2;
constexpr unsigned Shift = 4;
} // namespace HotKeyMod

// Key codes: 'A'..'Z' are 65..90; the Print Screen key is 44.
constexpr int VkSnapshot = 44;

// System-wide hot keys.  A combination that another program holds is refused.
class GlobalHotKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalHotKeys() override = default;

    // False when the system refuses the combination.  Registering an id that
    // is registered already replaces it.
    virtual bool registerKey(int id, int key, unsigned modifiers) = 0;
    virtual void unregisterKey(int id) = 0;
    // Whether the id holds its combination now: false after a refusal, and
    // after the keyboard map changed under a combination it could not keep.
    virtual bool isRegistered(int id) const = 0;

    // The letter 'A'..'Z' that the physical key with this native scan code
    // stands for: the active layout's, else its Latin group's, else the
    // letter printed there on a US keyboard; 0 for a key that is no letter.
    // Shortcuts follow the key, not the alphabet of the layout.
    virtual int letterOfKey(quint32 nativeScanCode) const
    {
        (void)nativeScanCode;
        return 0;
    }

signals:
    void activated(int id);
};

} // namespace orvex
