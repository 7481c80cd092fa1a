/*
 * Turns the settings' hot keys into registrations with the platform's GlobalHotKeys and turns
 * their activations into commands. The settings are held by reference and only read, so a caller
 * must update them before calling replaceHotKeys. Each activation asks the state callback for a
 * fresh CommandState and passes the chosen command to the run callback.
 */
#include "app/HotKeyController.h"

#include "app/HotKeyText.h"

namespace orvex {

HotKeyController::HotKeyController(Platform &platform, const Settings &settings, std::function<CommandState()> state,
                                   std::function<void(Command)> run, QObject *parent)
    : QObject(parent), m_platform(platform), m_settings(settings), m_state(std::move(state)), m_run(std::move(run))
{
    connect(m_platform.hotKeys.get(), &GlobalHotKeys::activated, this, &HotKeyController::HotKeyMessage);
}

void HotKeyController::RegisterHotKeys()
{
    // A refused combination simply does not work; nothing is reported.
    for (const HotKeyRegistration &r : mainWindowHotKeys(m_settings))
        if (r.key != 0)
            m_platform.hotKeys->registerKey(r.id, r.key, r.modifiers);
}

void HotKeyController::UnregisterHotKeys()
{
    // Ids 1001..1005 are the main window's five keys. 1006, the Hunter's finish key, lies outside
    // this range, so it is not touched here.
    for (int id = HotKeyId::CaptureDesktop; id <= HotKeyId::SendToFile; ++id)
        m_platform.hotKeys->unregisterKey(id);
}

void HotKeyController::replaceHotKeys(const QVector<int> &changed)
{
    const QVector<HotKeyRegistration> keys = mainWindowHotKeys(m_settings);
    // The first loop frees every changed combination before the second loop registers any, so two
    // keys can exchange combinations. A key whose name yields no letter (key 0) stays
    // unregistered.
    for (const HotKeyRegistration &r : keys)
        if (changed.contains(r.hotKey))
            m_platform.hotKeys->unregisterKey(r.id);
    // A refused combination simply does not work, as at start; the next OK
    // tries it again.
    for (const HotKeyRegistration &r : keys)
        if (r.key != 0 && (changed.contains(r.hotKey) || !m_platform.hotKeys->isRegistered(r.id)))
            m_platform.hotKeys->registerKey(r.id, r.key, r.modifiers);
}

void HotKeyController::HotKeyMessage(int id)
{
    // The state is read at each activation rather than cached, so it reflects the current capture
    // phase and any open dialog.
    const CommandState state = m_state();
    switch (id) {
    case HotKeyId::CaptureDesktop:
        if (state.isEnabled(MenuItem::CatchScreen))
            m_run(Command::CaptureDesktop);
        break;
    case HotKeyId::CaptureWindow:
        if (state.isEnabled(MenuItem::Capture))
            m_run(Command::CaptureWindow);
        break;
    case HotKeyId::Options:
        // Only Options also asks mayRun, because it opens a modal window. The capture and send
        // keys need only their menu item to be enabled.
        if (state.isEnabled(MenuItem::OptionsItem1) && state.mayRun(Command::Options))
            m_run(Command::Options);
        break;
    // Exit runs in every state, with no item check.
    case HotKeyId::Exit: m_run(Command::Exit); break;
    case HotKeyId::SendToFile:
        if (state.isEnabled(MenuItem::SendItem))
            m_run(Command::SendToFile);
        break;
    default: break;
    }
}

} // namespace orvex
