/*
 * Builds the platform as the program does on this desktop and checks that each part reaches the
 * real system. The settings are written to a registry file under the config folder, and the
 * screen, windows, cursor and hot keys come from the X display. The parts built without a
 * connection must give empty results.
 */
#include "base/Settings.h"
#include "platform/linux/DesktopPlatform.h"
#include "platform/RegistryFile.h"
#include "platform/x11/X11ScreenGrabber.h"
#include "platform/x11/X11WindowTree.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvex;

TEST(DesktopPlatform, AssemblesTheRealParts)
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The config folder is read while the platform is built. The file still turns up under the
    // temporary folder, even though the variable is restored before anything is written.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    Platform p = makeDesktopPlatform(QString::fromLatin1(kRegistryKeyPath));
    qputenv("XDG_CONFIG_HOME", oldConfig);

    // The settings go to the registry file under the program's key.
    ASSERT_TRUE(p.registry->create());
    ASSERT_TRUE(p.registry->openForWrite());
    // The value 0x422 must appear in the file as eight hex digits, 00000422.
    p.registry->writeDword("Settings", 0x422);
    ASSERT_TRUE(p.registry->close());
    QFile reg(config.filePath("Tessaly 3.6/registry.reg"));
    ASSERT_TRUE(reg.open(QIODevice::ReadOnly));
    const QByteArray text = reg.readAll();
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]")) << text.constData();
    EXPECT_TRUE(text.contains("\"Settings\"=dword:00000422")) << text.constData();

    // The screen is this display's.
    EXPECT_EQ(p.screen->screenSize(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_FALSE(p.screen->grab(QRect(0, 0, 16, 16)).isNull());
    // And so are its windows: the private desktop has a taskbar.
    ASSERT_TRUE(p.windows);
    EXPECT_TRUE(p.windows->taskbarWindow());
    EXPECT_TRUE(p.cursor->currentCursor());
    // The key is registered and at once unregistered under id 1004, so no key is left held for
    // other tests.
    EXPECT_TRUE(p.hotKeys->registerKey(1004, 'X', HotKeyMod::Control));
    p.hotKeys->unregisterKey(1004);
}

TEST(DesktopPlatform, WithoutX11NothingCanBeRead)
{
    // With a null connection every read fails: a null image, false from grabInto, no windows and
    // an empty tree.
    X11ScreenGrabber screen(nullptr);
    EXPECT_TRUE(screen.grab(QRect(0, 0, 16, 16)).isNull());
    QImage target(16, 16, QImage::Format_RGB32);
    EXPECT_FALSE(screen.grabInto(QRect(0, 0, 16, 16), target));
    X11WindowTree windows(nullptr);
    EXPECT_FALSE(windows.activeWindow());
    EXPECT_FALSE(windows.taskbarWindow());
    EXPECT_FALSE(windows.windowRect(1));
    EXPECT_TRUE(windows.windowTree(1).isEmpty());
}
