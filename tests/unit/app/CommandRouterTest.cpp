#include "app/CommandRouter.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace orvex;

namespace {

// A router over a command state the test sets, counting the runs of every
// command it serves.
struct Routed {
    CommandInputs inputs;
    CommandRouter router{[this] { return commandState(inputs); }};
    std::map<Command, int> runs;

    void serve(std::initializer_list<Command> commands)
    {
        for (Command c : commands)
            router.add(c, [this, c] { ++runs[c]; });
    }
};

} // namespace

// Whichever way a command arrives, it runs only while the item it goes by is
// enabled and no modal window holds it back.
TEST(CommandRouter, RunsACommandOnlyWhileItsItemAllowsIt)
{
    const struct {
        const char *what;
        CommandInputs inputs;
        Command command;
        std::optional<MenuItem> menuItem; // none: a key, a hot key or the command line
        bool runs;
    } cases[] = {
        {"capture when idle", CommandPhases::idle(), Command::CaptureDesktop, {}, true},
        {"capture over a capture", CommandPhases::desktopView(), Command::CaptureDesktop, {}, false},
        {"save over a capture", CommandPhases::desktopView(), Command::Save, {}, true},
        {"save with nothing captured", CommandPhases::idle(), Command::Save, {}, false},
        {"save from the tray with nothing captured", CommandPhases::idle(), Command::Save, MenuItem::SaveItem1, false},
        {"mail over a window pick", CommandPhases::windowPick(), Command::Mail, {}, true},
        {"options during a countdown", CommandPhases::countdown(false), Command::Options, {}, false},
        // The capture menu's Options item is enabled whenever it shows.
        {"options from the capture menu during a countdown", CommandPhases::countdown(false), Command::Options,
         MenuItem::OptionsItem2, true},
        {"about while the options are open",
         CommandPhases::modalDialog(DialogMarker::Options),
         Command::About,
         {},
         false},
        {"exit while the options are open", CommandPhases::modalDialog(DialogMarker::Options), Command::Exit, {}, true},
        {"help while the options are open", CommandPhases::modalDialog(DialogMarker::Options), Command::Help, {}, true},
        {"depository while it is off", CommandPhases::idle(), Command::Depository, {}, false},
        {"editor with nothing captured", CommandPhases::idle(), Command::Editor, {}, false},
        {"editor over a capture", CommandPhases::desktopView(), Command::Editor, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Routed r;
        r.serve({c.command});
        r.inputs = c.inputs;
        const bool ran = c.menuItem ? r.router.run(c.command, *c.menuItem) : r.router.run(c.command);
        EXPECT_EQ(ran, c.runs);
        EXPECT_EQ(r.runs[c.command], c.runs ? 1 : 0);
    }
}

// A command nobody serves does nothing, also where its item is enabled.
TEST(CommandRouter, ACommandNobodyServesDoesNothing)
{
    Routed r;
    r.serve({Command::Copy});
    r.inputs = CommandPhases::desktopView();
    EXPECT_FALSE(r.router.serves(Command::Hunter));
    EXPECT_FALSE(r.router.run(Command::Hunter, MenuItem::HunterItem));
    r.inputs = CommandPhases::idle();
    EXPECT_FALSE(r.router.run(Command::Hunter));
    EXPECT_TRUE(r.runs.empty()) << "another command ran";
}

// A later subsystem takes a command over; the handler may register others
// while it runs.
TEST(CommandRouter, ALaterRegistrationReplacesTheEarlierOne)
{
    Routed r;
    int earlier = 0, later = 0;
    r.router.add(Command::Help, [&] { ++earlier; });
    r.router.add(Command::Help, [&] {
        ++later;
        r.router.add(Command::Help, [&] { earlier += 10; });
    });
    EXPECT_TRUE(r.router.run(Command::Help));
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(r.router.run(Command::Help));
    EXPECT_EQ(earlier, 10);
}
