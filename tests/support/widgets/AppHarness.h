#pragma once

// The whole program over fake platform services, started the way a user
// with stored settings starts it: the registry key exists (so no "cannot
// read" box comes up), quick saves go into a temporary folder, and the
// screen is a 320 x 240 position pattern whose work area leaves 20 pixels
// of taskbar.  A test stores what else it needs, then starts the program
// with the windows it wants.  Header-only, as the other widget-test
// helpers.

#include "PatternImage.h"

#include "app/MainForm.h"
#include "app/TrayMenus.h"
#include "depository/DepositForm.h"
#include "editor/EditorForm.h"
#include "effects/RotateForm.h"
#include "hunter/HunterForm.h"
#include "options/OptionForm.h"
#include "print/FormPreview.h"
#include "platform/fake/FakePlatform.h"

#include <QAction>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace orvex::test {

struct AppHarness {
    // The windows go after the program, which points at them.
    QTemporaryDir dir;
    FakePlatform fake = makeFakePlatform();
    TEditorForm editor;
    std::unique_ptr<TOptionForm> optionForm;
    std::unique_ptr<TDepositForm> depositForm;
    std::unique_ptr<TFormPreview> printPreview;
    std::unique_ptr<THunterForm> hunterForm;
    std::unique_ptr<TRotateForm> rotateForm;
    std::unique_ptr<TMainForm> form;

    AppHarness()
    {
        fake.screen->screen = pattern(320, 240);
        fake.screen->work = QRect(0, 0, 320, 220);
        fake.registry->exists = true;
        store("Menu", MenuDefault);
        store("Settings", SettingsBits::Default);
        store("Path for file", dir.path().toUtf8() + "/");
    }
    ~AppHarness()
    {
        if (form && form->session().viewShown())
            form->runCommand(Command::UndoCapture);
    }
    AppHarness(const AppHarness &) = delete;
    AppHarness &operator=(const AppHarness &) = delete;

    // A stored value, read at start.
    void store(const char *name, std::uint32_t value) { fake.registry->writeDword(QLatin1String(name), value); }
    void store(const char *name, const QByteArray &text) { fake.registry->writeString(QLatin1String(name), text); }

    struct Start {
        QStringList arguments;
        // The toolbox (and the options dialog) as program entry builds
        // them; without windows the program runs with none.
        bool toolbox = true;
        bool optionsDialog = false;
        bool depository = false;
        bool printPreview = false;
        bool hunter = false;
        bool rotate = false;
    };
    TMainForm &start(const Start &how)
    {
        form = std::make_unique<TMainForm>(fake.platform, how.arguments);
        if (how.optionsDialog)
            optionForm = std::make_unique<TOptionForm>();
        if (how.depository)
            depositForm = std::make_unique<TDepositForm>();
        if (how.printPreview)
            printPreview = std::make_unique<TFormPreview>();
        if (how.hunter)
            hunterForm = std::make_unique<THunterForm>();
        if (how.rotate)
            rotateForm = std::make_unique<TRotateForm>();
        if (how.toolbox || how.optionsDialog || how.depository || how.printPreview || how.hunter || how.rotate) {
            AppWindows w;
            if (how.toolbox)
                w.EditorForm = &editor;
            w.OptionForm = optionForm.get();
            w.DepositForm = depositForm.get();
            w.FormPreview = printPreview.get();
            w.HunterForm = hunterForm.get();
            w.RotateForm = rotateForm.get();
            form->setWindows(w);
        }
        return *form;
    }
    TMainForm &start() { return start(Start{}); }

    QAction *item(MenuItem i) const { return form->menus().action(i); }
};

} // namespace orvex::test
