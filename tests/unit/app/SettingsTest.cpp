/*
 * Checks loadSettings, saveSettings and defaultSettings against a FakeRegistryKey. A key that is
 * missing or holds no values yields the defaults and is created. A key holding any value is read
 * field by field: absent values become zero or empty, except a few that have their own fallbacks.
 * Numbers are checked at the edges of the ranges they accept, and texts are refused for control
 * characters, invalid UTF-8, folder parts in a file name or too many characters for their buffer.
 * The save tests pin the order values are written in and require that a saved set loads back
 * equal.
 */
#include "base/Settings.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

#include <optional>

using namespace orvex;

namespace {

// Screen width 1280, work-area height 994 and a save folder; the tests expect these back as
// PartRight, PartBottom and QuickSavePath whenever no stored value replaces them.
SettingsEnvironment env()
{
    return {1280, 994, QStringLiteral("/home/u/Pictures/")};
}

// The key exists but holds no values, and loadSettings still reports DefaultsUsed for it. Tests
// that want the Loaded path therefore write at least one value, usually Delay = 0.
FakeRegistryKey emptyKey()
{
    FakeRegistryKey key;
    key.exists = true;
    return key;
}

} // namespace

TEST(SettingsLoad, MissingKeyGivesDefaultsAndCreatesTheKey)
{
    // A default FakeRegistryKey does not exist, so loading must create it exactly once.
    FakeRegistryKey key;
    Settings s;
    // Set beforehand to show that loading replaces every field, not only the ones it reads.
    s.JpegQuality = 3;
    EXPECT_EQ(loadSettings(key, env(), s), LoadResult::DefaultsUsed);
    EXPECT_EQ(key.createCalls, 1);
    EXPECT_TRUE(key.exists);
    EXPECT_EQ(s, defaultSettings(env()));
    // 0x037FFFFF is also the mask that saving applies to Menu (see
    // BitsWithoutAFieldAreWrittenAsZero).
    EXPECT_EQ(s.MenuItemShown, 0x037FFFFFu);
    EXPECT_EQ(s.packFlags(), 0x422u);
    EXPECT_EQ(s.PartRight, 1280);
    EXPECT_EQ(s.PartBottom, 994);
    EXPECT_EQ(s.QuickSavePath, QStringLiteral("/home/u/Pictures/"));
    EXPECT_EQ(s.HotKeyName[0], QStringLiteral("PrintScrn"));
    EXPECT_EQ(s.HotKeyModifiers[1], 1);
}

TEST(SettingsLoad, KeyWithoutValuesCountsAsMissing)
{
    // What a first start that never reached Exit leaves behind.
    FakeRegistryKey key = emptyKey();
    Settings s;
    EXPECT_EQ(loadSettings(key, env(), s), LoadResult::DefaultsUsed);
    EXPECT_EQ(s, defaultSettings(env()));
    EXPECT_EQ(s.MenuItemShown, MenuDefault);
    EXPECT_TRUE(s.SoundOn);
    EXPECT_TRUE(s.SaveOnExit);
    EXPECT_EQ(settingsUnreadableMessage(key),
              QStringLiteral("Cannot read data from system registry! The program will use data by default."));
}

TEST(SettingsLoad, MissingValuesTurnEverythingOffButKeepScreenDefaults)
{
    FakeRegistryKey key = emptyKey();
    // One stored value, even a zero, makes the key count as present, so every value left out loads
    // as zero or empty rather than as its default.
    key.writeDword(QStringLiteral("Delay"), 0);
    Settings s;
    EXPECT_EQ(loadSettings(key, env(), s), LoadResult::Loaded);
    EXPECT_EQ(s.MenuItemShown, 0u);
    EXPECT_EQ(s.packFlags(), 0u);
    EXPECT_FALSE(s.SoundOn);
    // Screen edges and the save folder are the exception: a missing value keeps what
    // SettingsEnvironment gave.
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
    // Zero would draw arrows without heads and a text box nobody can type in.
    EXPECT_EQ(s.ArrowAngle, 30);
    EXPECT_EQ(s.ArrowLength, 14);
    // TextWidth also falls back instead of loading as zero; only its equality with the default and
    // its sign are pinned.
    EXPECT_EQ(s.TextWidth, defaultSettings(env()).TextWidth);
    EXPECT_GT(s.TextWidth, 0);
}

TEST(SettingsLoad, ArrowValuesFallBackOneByOne)
{
    // A stored value is taken as it is, zero included; only a missing one
    // gets the default.
    const struct {
        // nullopt means the value is not written at all, unlike 0, which is stored and kept.
        std::optional<std::uint32_t> angle, length;
        int wantAngle, wantLength;
    } cases[] = {
        {std::nullopt, std::nullopt, 30, 14},
        {45, std::nullopt, 45, 14},
        {std::nullopt, 20, 30, 20},
        {0, 0, 0, 0},
    };
    // Each case gets a fresh key so no case's values leak into the next. For example, {45,
    // nullopt} keeps 45 and gives the length its default 14.
    for (const auto &c : cases) {
        FakeRegistryKey key = emptyKey();
        key.writeDword(QStringLiteral("Delay"), 0);
        if (c.angle)
            key.writeDword(QStringLiteral("Angle"), *c.angle);
        if (c.length)
            key.writeDword(QStringLiteral("Length arrow"), *c.length);
        Settings s;
        ASSERT_EQ(loadSettings(key, env(), s), LoadResult::Loaded);
        EXPECT_EQ(s.ArrowAngle, c.wantAngle);
        EXPECT_EQ(s.ArrowLength, c.wantLength);
    }
}

TEST(SettingsLoad, RedactionAndRecognitionValuesFallBackToTheirDefaults)
{
    // Files from before these values existed, and values no dialog offers.
    const struct {
        // From these cases, a pixelate block is kept from 2 to 64, and 0, 1, 65 and 0xFFFFFFFF all
        // give 12. Only the low 24 bits of the redact colour survive, so 0xFF123456 loads as
        // 0x00123456.
        std::optional<std::uint32_t> block, colour;
        // The language is kept when it is words joined by '+' or by one inner '/' ('eng+chi_sim',
        // 'script/Latin'). Empty text, a leading or second '/', a trailing '+', a space, a dot, a
        // non-ASCII digit and 64 characters each fall back to 'eng'.
        std::optional<QByteArray> language;
        int wantBlock;
        Colour wantColour;
        const char *wantLanguage;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, 12, 0x000000, "eng"},
        {2, 0x00FFFFFF, QByteArray("deu"), 2, 0x00FFFFFF, "deu"},
        {64, 0x000000FF, QByteArray("eng+chi_sim"), 64, 0x000000FF, "eng+chi_sim"},
        {1, 0xFF123456, QByteArray("script/Latin"), 12, 0x00123456, "script/Latin"},
        {65, std::nullopt, QByteArray(""), 12, 0x000000, "eng"},
        {0, std::nullopt, QByteArray("../../etc/x"), 12, 0x000000, "eng"},
        {0xFFFFFFFFu, std::nullopt, QByteArray("/tmp/x"), 12, 0x000000, "eng"},
        {12, std::nullopt, QByteArray("eng+"), 12, 0x000000, "eng"},
        {12, std::nullopt, QByteArray("e ng"), 12, 0x000000, "eng"},
        {12, std::nullopt, QByteArray("a/b/c"), 12, 0x000000, "eng"},
        {12, std::nullopt, QByteArray("eng.traineddata"), 12, 0x000000, "eng"},
        {12, std::nullopt, QByteArray("\xd9\xa3"), 12, 0x000000, "eng"}, // an Arabic-Indic digit
        {12, std::nullopt, QByteArray(64, 'a'), 12, 0x000000, "eng"},
    };
    // Members left as nullopt are not written, so those rows test the missing-value fallback
    // rather than the range check.
    for (const auto &c : cases) {
        FakeRegistryKey key = emptyKey();
        key.writeDword(QStringLiteral("Delay"), 0);
        if (c.block)
            key.writeDword(QStringLiteral("Pixelate block"), *c.block);
        if (c.colour)
            key.writeDword(QStringLiteral("Color redact"), *c.colour);
        if (c.language)
            key.writeString(QStringLiteral("OCR language"), *c.language);
        Settings s;
        ASSERT_EQ(loadSettings(key, env(), s), LoadResult::Loaded);
        EXPECT_EQ(s.PixelateBlockSize, c.wantBlock) << (c.block ? *c.block : 0);
        EXPECT_EQ(s.RedactColor, c.wantColour);
        EXPECT_EQ(s.OcrLanguage, QString::fromLatin1(c.wantLanguage)) << (c.language ? c.language->constData() : "");
    }
    // The fallbacks above must be the same values a fresh set of defaults holds.
    const Settings defaults = defaultSettings(env());
    EXPECT_EQ(defaults.PixelateBlockSize, 12);
    EXPECT_EQ(defaults.RedactColor, 0x000000u);
    EXPECT_EQ(defaults.OcrLanguage, QStringLiteral("eng"));
}

TEST(SettingsLoad, HostileTextsAreRefusedAndTheDefaultKept)
{
    // When refused is true, the loaded field must equal the default; otherwise it must equal the
    // stored bytes decoded as UTF-8.
    const struct {
        const char *value;
        QByteArray stored;
        bool refused;
    } cases[] = {
        {"Name for file", QByteArray("Shot\0x", 6), true}, // the system would see "Shot"
        {"Name for file", "Shot\tx", true},
        {"Name for file", "Shot\x7f", true},
        {"Name for file", "Shot\xc2\x85", true}, // U+0085, a control character too
        {"Name for file", "../escaped", true},
        {"Name for file", "sub/name", true},
        {"Name for file", "..", true},
        {"Name for file", "Bild\xff", true},                    // not UTF-8
        {"Name for file", "Bild\xc3", true},                    // cut in the middle of a character
        {"Name for file", "Bild \xc3\xa4 \xe2\x82\xac", false}, // "Bild ä €"
        {"Name for file", "..x", false},
        {"Name for file", "", false}, // the Options dialog allows it
        {"Path for file", "/tmp/a\nb/", true},
        {"Path for file", "/tmp/\xe9t\xe9/", true},
        {"Path for file", "/tmp/\xc3\xa9t\xc3\xa9/", false},
        {"File for cursor", "/tmp/\x01.cur", true},
        {"HotKey3", "\x1b", true},
        {"HotKey3", "Q", false},
    };
    // One value is written per case, and only the field that value feeds is compared. Note that
    // '..' alone is refused as a name while '..x' and an empty name are kept.
    const Settings defaults = defaultSettings(env());
    for (const auto &c : cases) {
        FakeRegistryKey key = emptyKey();
        const QString name = QString::fromLatin1(c.value);
        // The bytes go in as a QByteArray, which keeps an embedded NUL and bytes that are not
        // UTF-8.
        key.writeString(name, c.stored);
        Settings s;
        ASSERT_EQ(loadSettings(key, env(), s), LoadResult::Loaded);
        QString got, fallback;
        // HotKey3 lands in HotKeyName[2] because the value names count from 1 and the array from
        // 0.
        if (name == QStringLiteral("Name for file")) {
            got = s.QuickSaveName;
            fallback = defaults.QuickSaveName;
        } else if (name == QStringLiteral("Path for file")) {
            got = s.QuickSavePath;
            fallback = defaults.QuickSavePath;
        } else if (name == QStringLiteral("File for cursor")) {
            got = s.CursorFile;
            fallback = defaults.CursorFile;
        } else {
            got = s.HotKeyName[2];
            fallback = defaults.HotKeyName[2];
        }
        const QString stored = QString::fromUtf8(c.stored); // only read where it is valid
        if (c.refused)
            EXPECT_EQ(got, fallback) << c.value << " " << c.stored.toHex().constData();
        else
            EXPECT_EQ(got, stored) << c.value << " " << c.stored.toHex().constData();
    }
}

TEST(SettingsLoad, AStoredTildeFolderIsTheHomeFolders)
{
    // Stored so by earlier versions, which took "~" as a folder's name.
    const struct {
        const char *stored;
        const char *loaded;
    } cases[] = {{"~/shots/", "/home/u/shots/"}, {"~", "/home/u/"}, {"/tmp/~/", "/tmp/~/"}, {"~x/", "~x/"}};
    // Only a '~' that is the whole text or is followed by '/' becomes homeFolder, and the result
    // ends in '/', so '~' gives '/home/u/'. A '~' further in, or '~x/', is kept as stored.
    for (const auto &c : cases) {
        FakeRegistryKey key = emptyKey();
        key.writeString(QStringLiteral("Path for file"), c.stored);
        SettingsEnvironment e = env();
        // Set explicitly so the expected paths do not depend on what env() leaves in homeFolder.
        e.homeFolder = QStringLiteral("/home/u");
        Settings s;
        ASSERT_EQ(loadSettings(key, e, s), LoadResult::Loaded);
        EXPECT_EQ(s.QuickSavePath, QString(c.loaded)) << c.stored;
    }
}

TEST(SettingsLoad, HotSpotsStayWithinACursorsRange)
{
    const struct {
        std::uint32_t stored;
        int loaded;
    } cases[] = {{2, 2},           {0, 0},          {65535, 65535}, {65536, 65535}, {0x7FFFFFFF, 65535},
                 {0x80000000u, 0}, {0xFFFFFFFFu, 0}};
    // Hot spots are clamped to 0..65535. 65536 and 0x7FFFFFFF give 65535, while values with the
    // top bit set (negative as signed 32-bit numbers) give 0.
    for (const auto &c : cases) {
        FakeRegistryKey key = emptyKey();
        key.writeDword(QStringLiteral("Xhotspot"), c.stored);
        key.writeDword(QStringLiteral("Yhotspot"), c.stored);
        Settings s;
        loadSettings(key, env(), s);
        EXPECT_EQ(s.HotSpotX, c.loaded) << c.stored;
        EXPECT_EQ(s.HotSpotY, c.loaded) << c.stored;
    }
}

TEST(SettingsLoad, UndoLevelsKeepTheOptionsDialogRange)
{
    const struct {
        std::uint32_t stored;
        int loaded;
    } cases[] = {{20, 20}, {50, 50}, {100, 100}, {1, 1}, {0, 10}, {101, 10}, {0xFFFFFFFFu, 10}, {0x80000000u, 10}};
    // Only 1 to 100 is kept. 0, 101 and the top-bit values are not clamped, unlike the hot spots;
    // they return to 10.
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
    // Bit 23 and bits 26 to 31 all lie outside 0x037FFFFF, which covers bits 0 to 22, 24 and 25,
    // so the whole value masks to 0.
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
    // fits is the longest text each value keeps: 260 for paths and names, 9 for HotKey1 and
    // HotKey2, 5 for HotKey3 and HotKey6. Each is tried at that length and one character longer.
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
            // At the limit the text loads whole; one character over, it is dropped rather than cut
            // short.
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
    // Each value is stored with the other type: a string where a number is read, and a number
    // where text is read.
    FakeRegistryKey key = emptyKey();
    key.writeString(QStringLiteral("Right point"), "800");
    key.writeString(QStringLiteral("Settings"), "34");
    key.writeDword(QStringLiteral("Name for file"), 7);
    Settings s;
    loadSettings(key, env(), s);
    // The string "800" is not parsed, so PartRight keeps the screen width 1280 from env().
    EXPECT_EQ(s.PartRight, 1280);
    EXPECT_EQ(s.packFlags(), 0u);
    EXPECT_TRUE(s.QuickSaveName.isEmpty());
}

TEST(SettingsSave, WritesEveryValueInOrderAndLoadsBackUnchanged)
{
    // Values of every kind are changed so that defaults alone cannot pass the round trip: a
    // negative edge, a name with quotes, a backslash and a non-ASCII letter, and the redaction and
    // OCR fields.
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
    s.PixelateBlockSize = 20;
    s.RedactColor = 0x00FFFFFF;
    s.OcrLanguage = QStringLiteral("eng+deu");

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
                                  "Pixelate block",
                                  "Color redact",
                                  "Path for file",
                                  "Name for file",
                                  "File for cursor",
                                  "HotKey1",
                                  "HotKey2",
                                  "HotKey3",
                                  "HotKey4",
                                  "HotKey5",
                                  "HotKey6",
                                  "OCR language"};
    // An ordered list is compared, so both the set of names and their sequence must match.
    EXPECT_EQ(key.names(), expected);
    // The default flags 0x422, plus the bits 0x1 and 0x80 that the changes above add.
    EXPECT_EQ(*key.readDword(QStringLiteral("Settings")), 0x422u | 0x1u | 0x80u);

    Settings back;
    loadSettings(key, env(), back);
    // Loading what was saved must give back every field, so each saved value also has to pass the
    // load-time checks.
    EXPECT_EQ(back, s);
}

TEST(SettingsSave, BitsWithoutAFieldAreWrittenAsZero)
{
    Settings s = defaultSettings(env());
    s.MenuItemShown = 0xFFFFFFFFu;
    FakeRegistryKey key = emptyKey();
    saveSettings(key, s);
    // Saving masks Menu with 0x037FFFFF, the same value the defaults hold.
    EXPECT_EQ(*key.readDword(QStringLiteral("Menu")), 0x037FFFFFu);
}

TEST(SettingsSave, UnwritableKeyReportsFailure)
{
    FakeRegistryKey key = emptyKey();
    // saveSettings reports the failed write through its bool result.
    key.writable = false;
    EXPECT_FALSE(saveSettings(key, defaultSettings(env())));
}
