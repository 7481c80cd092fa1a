#include "base/Settings.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

SettingsEnvironment env()
{
    return {1280, 994, QStringLiteral("/home/u/Pictures/")};
}

FakeRegistryKey emptyKey()
{
    FakeRegistryKey key;
    key.exists = true;
    return key;
}

} // namespace

TEST(SettingsLoad, MissingKeyGivesDefaultsAndCreatesTheKey)
{
    FakeRegistryKey key;
    Settings s;
    s.JpegQuality = 3;
    EXPECT_EQ(loadSettings(key, env(), s), LoadResult::DefaultsUsed);
    EXPECT_EQ(key.createCalls, 1);
    EXPECT_TRUE(key.exists);
    EXPECT_EQ(s, defaultSettings(env()));
    EXPECT_EQ(s.MenuItemShown, 0x037FFFFFu);
    EXPECT_EQ(s.packFlags(), 0x422u);
    EXPECT_EQ(s.PartRight, 1280);
    EXPECT_EQ(s.PartBottom, 994);
    EXPECT_EQ(s.QuickSavePath, QStringLiteral("/home/u/Pictures/"));
    EXPECT_EQ(s.HotKeyName[0], QStringLiteral("PrintScrn"));
    EXPECT_EQ(s.HotKeyModifiers[1], 1);
}

TEST(SettingsLoad, EmptyKeyTurnsEverythingOffButKeepsScreenDefaults)
{
    FakeRegistryKey key = emptyKey();
    Settings s;
    EXPECT_EQ(loadSettings(key, env(), s), LoadResult::Loaded);
    EXPECT_EQ(s.MenuItemShown, 0u);
    EXPECT_EQ(s.packFlags(), 0u);
    EXPECT_FALSE(s.SoundOn);
    EXPECT_EQ(s.PartRight, 1280);
    EXPECT_EQ(s.PartBottom, 994);
    EXPECT_EQ(s.QuickSavePath, QStringLiteral("/home/u/Pictures/"));
    EXPECT_EQ(s.JpegQuality, 0);
    EXPECT_EQ(s.FrameWidth, 0);
    EXPECT_EQ(s.BackgroundColor, 0u);
    EXPECT_EQ(s.HotKeyModifiers[1], 0);
    EXPECT_TRUE(s.QuickSaveName.isEmpty());
    EXPECT_TRUE(s.HotKeyName[0].isEmpty());
    // The undo depth has no usable zero; it falls back like any other out-of-range value.
    EXPECT_EQ(s.UndoLevels, 10);
}

TEST(SettingsLoad, UndoLevelsKeepTheOptionsDialogRange)
{
    const struct {
        std::uint32_t stored;
        int loaded;
    } cases[] = {{20, 20}, {50, 50}, {100, 100}, {1, 1}, {0, 10}, {101, 10}, {0xFFFFFFFFu, 10}, {0x80000000u, 10}};
    for (const auto &c : cases) {
        FakeRegistryKey key = emptyKey();
        key.writeDword(QStringLiteral("Size Undo"), c.stored);
        Settings s;
        loadSettings(key, env(), s);
        EXPECT_EQ(s.UndoLevels, c.loaded) << c.stored;
    }
}

TEST(SettingsLoad, MenuBitsOutsideTheItemsAreIgnored)
{
    FakeRegistryKey key = emptyKey();
    key.writeDword(QStringLiteral("Menu"), 1u << 23 | 0xFC000000u);
    Settings s;
    loadSettings(key, env(), s);
    EXPECT_EQ(s.MenuItemShown, 0u);
}

TEST(SettingsLoad, TextsThatDoNotFitTheirBufferAreIgnored)
{
    const struct {
        const char *name;
        int fits;
    } cases[] = {{"Path for file", 260}, {"Name for file", 260}, {"File for cursor", 260},
                 {"HotKey1", 9},         {"HotKey2", 9},         {"HotKey3", 5},
                 {"HotKey6", 5}};
    for (const auto &c : cases) {
        for (int extra : {0, 1}) {
            FakeRegistryKey key = emptyKey();
            key.writeString(QString::fromLatin1(c.name), QByteArray(c.fits + extra, 'a'));
            Settings s;
            loadSettings(key, env(), s);
            QString value;
            const QString n = QString::fromLatin1(c.name);
            if (n == QStringLiteral("Path for file"))
                value = s.QuickSavePath;
            else if (n == QStringLiteral("Name for file"))
                value = s.QuickSaveName;
            else if (n == QStringLiteral("File for cursor"))
                value = s.CursorFile;
            else
                value = s.HotKeyName[n.right(1).toInt() - 1];
            if (extra == 0)
                EXPECT_EQ(value.size(), c.fits) << c.name;
            else if (n == QStringLiteral("Path for file"))
                EXPECT_EQ(value, env().exeFolder) << "a path that does not fit falls back to the default folder";
            else
                EXPECT_TRUE(value.isEmpty()) << c.name;
        }
    }
}

TEST(SettingsLoad, ValuesOfTheWrongTypeCountAsMissing)
{
    FakeRegistryKey key = emptyKey();
    key.writeString(QStringLiteral("Right point"), "800");
    key.writeString(QStringLiteral("Settings"), "34");
    key.writeDword(QStringLiteral("Name for file"), 7);
    Settings s;
    loadSettings(key, env(), s);
    EXPECT_EQ(s.PartRight, 1280);
    EXPECT_EQ(s.packFlags(), 0u);
    EXPECT_TRUE(s.QuickSaveName.isEmpty());
}

TEST(SettingsSave, WritesEveryValueInOrderAndLoadsBackUnchanged)
{
    Settings s = defaultSettings(env());
    s.FrameStyle = 3;
    s.JpegQuality = 42;
    s.UndoLevels = 55;
    s.PartLeft = -5;
    s.FrameColor = 0x00123456;
    s.QuickSaving = true;
    s.DepositoryOn = true;
    s.MenuItemShown = 0x027F00FF;
    s.QuickSaveName = QStringLiteral("Bild \"1\" \\ ä");
    s.HotKeyName[2] = QStringLiteral("Q");
    s.HotKeyModifiers[2] = 6;

    FakeRegistryKey key = emptyKey();
    ASSERT_TRUE(saveSettings(key, s));
    const QStringList expected = {"Menu",
                                  "Settings",
                                  "Size of rectangle",
                                  "Style of rectangle",
                                  "Compress",
                                  "Width text",
                                  "Delay",
                                  "Xhotspot",
                                  "Yhotspot",
                                  "Compress Png",
                                  "HWidth",
                                  "HHeight",
                                  "Left point",
                                  "Right point",
                                  "Top point",
                                  "Bottom point",
                                  "Size Undo",
                                  "BmpJpgGifPng",
                                  "Angle",
                                  "Length arrow",
                                  "HotFlag1",
                                  "HotFlag2",
                                  "HotFlag3",
                                  "HotFlag4",
                                  "HotFlag5",
                                  "HotFlag6",
                                  "Color rectangle",
                                  "Color background",
                                  "Color line",
                                  "Color border",
                                  "Color fon",
                                  "Transparent Color",
                                  "Path for file",
                                  "Name for file",
                                  "File for cursor",
                                  "HotKey1",
                                  "HotKey2",
                                  "HotKey3",
                                  "HotKey4",
                                  "HotKey5",
                                  "HotKey6"};
    EXPECT_EQ(key.names(), expected);
    EXPECT_EQ(*key.readDword(QStringLiteral("Settings")), 0x422u | 0x1u | 0x80u);

    Settings back;
    loadSettings(key, env(), back);
    EXPECT_EQ(back, s);
}

TEST(SettingsSave, BitsWithoutAFieldAreWrittenAsZero)
{
    Settings s = defaultSettings(env());
    s.MenuItemShown = 0xFFFFFFFFu;
    FakeRegistryKey key = emptyKey();
    saveSettings(key, s);
    EXPECT_EQ(*key.readDword(QStringLiteral("Menu")), 0x037FFFFFu);
}

TEST(SettingsSave, UnwritableKeyReportsFailure)
{
    FakeRegistryKey key = emptyKey();
    key.writable = false;
    EXPECT_FALSE(saveSettings(key, defaultSettings(env())));
}
