#pragma once

#include "app/CommandState.h"
#include "base/Platform.h"
#include "base/Settings.h"

#include <QObject>
#include <functional>

namespace orvex {

// Ids of the global hot keys.
namespace HotKeyId {
constexpr int CaptureDesktop = 1001;
constexpr int CaptureWindow = 1002;
constexpr int Options = 1003;
constexpr int Exit = 1004;
constexpr int SendToFile = 1005;
constexpr int HunterFinish = 1006;
} // namespace HotKeyId

// The global hot keys: registered from the settings, and each one runs its
// command when the general menu's item for it is enabled.
class HotKeyController : public QObject {
public:
    HotKeyController(Platform &platform, const Settings &settings, std::function<CommandState()> state,
                     std::function<void(Command)> run, QObject *parent = nullptr);

    void RegisterHotKeys();
    void UnregisterHotKeys();
    // After the Options dialog: the changed hot keys (numbers 1..6) give up
    // their old combinations, all of them before any is registered again, so
    // that two keys can swap combinations.  Then every main-window key that
    // changed, or whose combination is not held (refused while another
    // program had it), registers the one the settings now hold.  Hot key 4
    // is the Hunter window's; it is only stored.
    void replaceHotKeys(const QVector<int> &changed);
    void HotKeyMessage(int id);

private:
    Platform &m_platform;
    const Settings &m_settings;
    std::function<CommandState()> m_state;
    std::function<void(Command)> m_run;
};

} // namespace orvex
