/*
 * Connects the main form to the windows built after it. It registers the Hunter and depository
 * commands, keeps those windows out of the taskbar as they are mapped, and closes the Hunter and
 * depository at Exit. None of these functions builds a window that does not exist yet.
 */
#include "app/LaterWindows.h"

#include "app/AppPictureOutputs.h"
#include "app/MainForm.h"
#include "depository/DepositForm.h"
#include "depository/DepositoryController.h"
#include "effects/RotateForm.h"
#include "hunter/HunterController.h"
#include "hunter/HunterForm.h"

#include <algorithm>
#include <iterator>

namespace orvex {

void registerLaterWindowCommands(CommandRegistry &commands, TMainForm &form)
{
    commands.add(Command::Hunter, [&form] {
        HunterController *hunter = form.hunter();
        if (!hunter)
            return;
        // The guard clears the open flag whenever the lambda is left, including by an exception
        // from HunterItemClick. Without it, the commands that wait for the Hunter would stay
        // blocked.
        struct Closed {
            TMainForm &f;
            ~Closed() { f.setHunterOpen(false); }
        };
        form.setHunterOpen(true);
        Closed closed{form};
        hunter->HunterItemClick();
    });
    commands.add(Command::Depository, [&form] {
        // With no depository controller in the outputs, the command does nothing.
        if (DepositoryController *depository = form.outputs().depository())
            depository->DepositoryItem1Click();
    });
}

void keepLaterWindowOffTaskbar(const AppWindows &windows, WindowHints &hints, QWidget *shown)
{
    // Only windows already built can be shown; asking the handles would build them.
    const QWidget *own[] = {windows.HunterForm.created(), windows.DepositForm.created(), windows.RotateForm.created()};
    // Before the mapping, so the window manager never lists it.
    if (shown && std::find(std::begin(own), std::end(own), shown) != std::end(own))
        hints.keepOffTaskbar(quintptr(shown->winId()), false);
}

void closeLaterWindows(const AppWindows &windows)
{
    // A window is closed only if it was built and is visible; a hidden one is left as it is.
    if (THunterForm *hunter = windows.HunterForm.created(); hunter && hunter->isVisible())
        hunter->close();
    if (TDepositForm *deposit = windows.DepositForm.created(); deposit && deposit->isVisible())
        deposit->close();
}

} // namespace orvex
