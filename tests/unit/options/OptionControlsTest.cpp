#include "options/OptionControls.h"
#include "options/OptionPreview.h"
#include "options/OptionsApply.h"
#include "platform/fake/FakePlatform.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orvex;

namespace {

ScreenFacts facts()
{
    ScreenFacts f;
    f.screenWidth = 1600;
    f.screenHeight = 900;
    f.workAreaHeight = 874;
    f.exeFolder = QStringLiteral("/home/u/Pictures/");
    f.homeFolder = QStringLiteral("/home/u");
    return f;
}

// The record after an Exit and the next start: what the loader gives back.
Settings savedAndLoaded(const Settings &s)
{
    FakeRegistryKey key;
    key.exists = true;
    EXPECT_TRUE(saveSettings(key, s));
    SettingsEnvironment env{1600, 874, QStringLiteral("/home/u/Pictures/")};
    env.homeFolder = QStringLiteral("/home/u");
    Settings loaded;
    EXPECT_EQ(loadSettings(key, env, loaded), LoadResult::Loaded);
    return loaded;
}

OptionValues values()
{
    OptionValues v;
    v.settings.QuickSavePath = QStringLiteral("/tmp/shots/");
    v.settings.PartRight = 1600;
    v.settings.PartBottom = 874;
    return v;
}

int rowOf(int hotKey)
{
    for (int i = 0; i < kHotKeyRowCount; ++i)
        if (kHotKeyRows[i].hotKey == hotKey)
            return i;
    return -1;
}

} // namespace

TEST(OptionMenus, ListsMapToTheirBits)
{
    // Each entry alone: exactly its own bit; the fixed entries no bit.
    for (int i = 0; i < kGeneralMenuCount; ++i) {
        GeneralMenuChecks general{};
        general[i] = true;
        const std::uint32_t bits = menuItemShownFromChecks(general, CaptureMenuChecks{});
        const int bit = kGeneralMenuList[i].bit;
        EXPECT_EQ(bits, bit < 0 ? 0u : 1u << bit) << kGeneralMenuList[i].text;
    }
    const int expectedCapture[kCaptureMenuCount] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25};
    for (int i = 0; i < kCaptureMenuCount; ++i) {
        CaptureMenuChecks capture{};
        capture[i] = true;
        EXPECT_EQ(menuItemShownFromChecks(GeneralMenuChecks{}, capture), 1u << expectedCapture[i])
            << kCaptureMenuList[i].text;
    }
    EXPECT_EQ(QString(kGeneralMenuList[9].text), "Options");
    EXPECT_EQ(QString(kGeneralMenuList[14].text), "Exit");
    EXPECT_EQ(kGeneralMenuList[10].bit, MenuEditorItem1);
}

TEST(OptionMenus, RoundTripDropsBitsWithoutAnEntry)
{
    // Bit 23 and the bits above 25 have no entry and come back 0.
    const std::uint32_t stored = 0xFFFFFFFFu;
    const auto general = generalMenuChecks(stored);
    const auto capture = captureMenuChecks(stored);
    EXPECT_EQ(menuItemShownFromChecks(general, capture), MenuDefault);
    // Nothing shown: the general list still has "Options" and "Exit" checked.
    const auto none = generalMenuChecks(0);
    for (int i = 0; i < kGeneralMenuCount; ++i)
        EXPECT_EQ(none[i], kGeneralMenuList[i].bit < 0) << i;
    const std::uint32_t some = (1u << MenuHunterItem) | (1u << MenuSendmail) | (1u << MenuCloseItem2);
    EXPECT_EQ(menuItemShownFromChecks(generalMenuChecks(some), captureMenuChecks(some)), some);
}

TEST(OptionHotKeys, PrintScrnLocksTheRowsModifiers)
{
    const HotKeyRowSpec &desktop = kHotKeyRows[rowOf(1)];
    const HotKeyRowSpec &window = kHotKeyRows[rowOf(2)];
    HotKeyRowControls r{5, true, true, true, true};
    chooseHotKey(desktop, r, 0);
    EXPECT_EQ(r, (HotKeyRowControls{0, false, false, false, false}));
    chooseHotKey(desktop, r, 1); // "A": unlocked, the boxes as they were
    EXPECT_EQ(r, (HotKeyRowControls{1, false, false, false, true}));

    r = {3, false, true, true, true};
    chooseHotKey(window, r, 0);
    EXPECT_EQ(r, (HotKeyRowControls{0, true, false, false, false}));

    // Without "PrintScrn" in its list, index 0 is "A" and changes nothing else.
    r = {3, false, true, true, true};
    chooseHotKey(kHotKeyRows[rowOf(3)], r, 0);
    EXPECT_EQ(r, (HotKeyRowControls{0, false, true, true, true}));
}

TEST(OptionHotKeys, RowsFromStoredNames)
{
    const struct {
        int hotKey;
        const char *name;
        int modifiers;
        HotKeyRowControls row;
    } cases[] = {
        {1, "PrintScrn", 6, {0, false, false, false, false}}, // the stored modifiers do not count
        {2, "PrintScrn", 6, {0, true, false, false, false}},
        {1, "A", 3, {1, true, true, false, true}},
        {3, "F", 2, {5, false, true, false, true}},
        {3, "PrintScrn", 2, {-1, false, true, false, true}}, // not in its list: no selection
        {5, "o", 4, {-1, false, false, true, true}},
    };
    for (const auto &c : cases) {
        const HotKeyRowSpec &rowSpec = kHotKeyRows[rowOf(c.hotKey)];
        const HotKeyRowControls r = hotKeyRowFromSettings(rowSpec, QLatin1String(c.name), c.modifiers);
        EXPECT_EQ(r, c.row) << c.hotKey << " " << c.name;
    }
    EXPECT_EQ(hotKeyRowName(kHotKeyRows[rowOf(3)], {-1}), QString());
    EXPECT_EQ(hotKeyRowName(kHotKeyRows[rowOf(1)], {26}), QString("Z"));
    EXPECT_EQ(hotKeyRowModifiers({0, true, false, true, true}), 5);
}

TEST(OptionFrameSample, SizeAndStyleForceEachOther)
{
    EXPECT_EQ(frameStyleChanged({3, 0}, 1), (FrameSample{1, 1})); // "Dash" with size 3
    EXPECT_EQ(frameSizeChanged({1, 2}, 2), (FrameSample{2, 0}));  // size 2 with "Dot"
    EXPECT_EQ(frameSizeChanged({2, 0}, 1), (FrameSample{1, 0}));
    EXPECT_EQ(frameSizeChanged({1, 4}, 1), (FrameSample{1, 4}));  // size 1 keeps the style
    EXPECT_EQ(frameStyleChanged({4, 1}, 0), (FrameSample{4, 0})); // "Solid" keeps the size
    EXPECT_EQ(framePenStyle(4), Qt::DashDotDotLine);
    EXPECT_EQ(framePenStyle(7), Qt::SolidLine);
}

TEST(OptionShow, ControlsFromTheRecord)
{
    OptionValues v = values();
    v.settings.FrameWidth = 3;
    v.settings.FrameStyle = 2; // a wide frame shows solid
    v.settings.MenuItemShown = 1u << MenuSaveItem2;
    v.FlipMode = 2;
    v.ShowGifOptions = false;
    const OptionControls c = controlsFromValues(v, QStringLiteral("/x/kept.cur"));
    EXPECT_EQ(c.CSpinEdit2, 3);
    EXPECT_EQ(c.ComboBox1, 0);
    EXPECT_EQ(c.Edit4, QString("1600"));
    EXPECT_EQ(c.Edit6, QString("874"));
    EXPECT_EQ(c.RFlip, 2);
    EXPECT_FALSE(c.CheckBoxGIF);
    EXPECT_TRUE(c.CheckListBox2[1]);
    EXPECT_FALSE(c.CheckListBox2[0]);
    EXPECT_EQ(c.ChosenCursorFile, QString("/x/kept.cur"));
    EXPECT_EQ(c.PreviewHotSpot, QPoint(2, 4));

    Settings s;
    s.FrameStyle = 9;
    normaliseFrameStyle(s);
    EXPECT_EQ(s.FrameStyle, 0);
    s.FrameStyle = 4;
    normaliseFrameStyle(s);
    EXPECT_EQ(s.FrameStyle, 4);
}

TEST(OptionOk, UnchangedControlsGiveTheSameValues)
{
    OptionValues v = values();
    v.settings.HotKeyName[0] = QStringLiteral("A");
    v.settings.HotKeyModifiers[0] = 2;
    v.settings.CursorFile = QStringLiteral("/c/a.cur");
    const OkOutcome out = commitControls(controlsFromValues(v, QString()), v, facts());
    EXPECT_EQ(out.values, v);
    EXPECT_EQ(out.quickSavePath, QString("/tmp/shots/"));
}

TEST(OptionOk, EdgesInOrderWithTheirFallBacks)
{
    const struct {
        const char *left, *right, *top, *bottom;
        bool withTaskBar;
        int l, r, t, b;
    } cases[] = {
        {"500", "100", "0", "874", false, 100, 500, 0, 874},
        {"0", "1600", "700", "20", false, 0, 1600, 20, 700},
        {"", "", "", "", false, 0, 1600, 0, 874},
        {"", "", "", "", true, 0, 1600, 0, 900},
        {"2000", "", "", "", false, 1600, 2000, 0, 874}, // the fall-back is swapped too
    };
    for (const auto &c : cases) {
        OptionControls controls = controlsFromValues(values(), QString());
        controls.Edit3 = QLatin1String(c.left);
        controls.Edit4 = QLatin1String(c.right);
        controls.Edit5 = QLatin1String(c.top);
        controls.Edit6 = QLatin1String(c.bottom);
        controls.CheckBox5 = c.withTaskBar;
        const Settings s = commitControls(controls, values(), facts()).values.settings;
        EXPECT_EQ(QRect(QPoint(s.PartLeft, s.PartTop), QPoint(s.PartRight, s.PartBottom)),
                  QRect(QPoint(c.l, c.t), QPoint(c.r, c.b)))
            << c.left << "," << c.right << "," << c.top << "," << c.bottom;
    }
}

TEST(OptionOk, HotKeysCursorAndPath)
{
    OptionControls c = controlsFromValues(values(), QString());
    chooseHotKey(kHotKeyRows[rowOf(1)], c.HotKeyRows[rowOf(1)], 1); // "A"
    c.HotKeyRows[rowOf(1)].ctrl = true;
    c.HotKeyRows[rowOf(4)].keyIndex = 4; // "E"
    c.ChosenCursorFile = QStringLiteral("/c/new.ani");
    c.Edit1 = QStringLiteral("/tmp/elsewhere");
    OkOutcome out = commitControls(c, values(), facts());
    EXPECT_EQ(out.values.settings.HotKeyName[0], QString("A"));
    EXPECT_EQ(out.values.settings.HotKeyModifiers[0], 2);
    EXPECT_EQ(out.values.settings.HotKeyName[3], QString("E"));
    // The chosen file counts only with the custom cursor on.
    EXPECT_EQ(out.values.settings.CursorFile, QString());
    EXPECT_EQ(out.quickSavePath, QString("/tmp/elsewhere/"));
    EXPECT_EQ(out.values.settings.QuickSavePath, QString("/tmp/shots/"));
    c.ChosenCustomCursor = true;
    out = commitControls(c, values(), facts());
    EXPECT_EQ(out.values.settings.CursorFile, QString("/c/new.ani"));
    EXPECT_TRUE(out.values.settings.CustomCursor);
}

TEST(OptionOk, AFileNameIsRefusedExactlyWhenTheNextStartWouldRefuseIt)
{
    const QString wide(131, QChar(0xE9)); // 262 bytes in UTF-8
    const QString names[] = {
        "Screenshot", "",
        "..x",        "Bild \u00e4 \u20ac",
        "a.b",        QString(260, u'a'), // kept
        "../escaped", "sub/name",
        "/abs",       "..",
        "...",        "  ",
        " . ",        QString("Shot") + QChar(0) + "x",
        "Shot\tx",    QString(261, u'a'),
        wide, // refused
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.left(20).toStdString());
        OptionControls c = controlsFromValues(values(), QString());
        c.Edit2 = name;
        const std::optional<OkRefusal> refusal = refuseControls(c, facts());
        Settings stored = values().settings;
        stored.QuickSaveName = name;
        const bool loadsBack = savedAndLoaded(stored).QuickSaveName == name;
        EXPECT_EQ(!refusal, loadsBack);
        if (refusal) {
            EXPECT_EQ(refusal->control, QString("Edit2"));
            EXPECT_EQ(QString(kOptionPages[refusal->page].node), QString("Send to file"));
            EXPECT_FALSE(refusal->text.isEmpty());
        } else {
            EXPECT_EQ(commitControls(c, values(), facts()).values.settings.QuickSaveName, name);
        }
    }
    OptionControls c = controlsFromValues(values(), QString());
    c.Edit2 = QStringLiteral("../escaped");
    ASSERT_TRUE(refuseControls(c, facts()));
    EXPECT_EQ(refuseControls(c, facts())->text,
              QString("A file name cannot contain \"/\": quick saves stay in the folder given as the path."));
}

TEST(OptionOk, APathIsAFullPathWithTheHomeFolderForATilde)
{
    const struct {
        QString typed;
        const char *stored; // nullptr: refused
    } cases[] = {
        {"~/shots", "/home/u/shots/"},
        {"~/shots/", "/home/u/shots/"},
        {"~", "/home/u/"},
        {"/tmp/shots", "/tmp/shots/"},
        {"/", "/"},
        {"/" + QString(258, u'a'), "fits"},
        {"shots", nullptr},
        {"./shots", nullptr},
        {"~shots", nullptr},
        {"", nullptr},
        {"/tmp/a\nb", nullptr},
        {"/" + QString(259, u'a'), nullptr}, // 261 bytes with its '/'
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        OptionControls controls = controlsFromValues(values(), QString());
        controls.Edit1 = c.typed;
        const std::optional<OkRefusal> refusal = refuseControls(controls, facts());
        if (!c.stored) {
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->control, QString("Edit1"));
            EXPECT_EQ(QString(kOptionPages[refusal->page].node), QString("Send to file"));
            continue;
        }
        ASSERT_FALSE(refusal) << refusal->text.toStdString();
        const QString path = commitControls(controls, values(), facts()).quickSavePath;
        if (QLatin1String(c.stored) != QLatin1String("fits"))
            EXPECT_EQ(path, QString(c.stored));
        // What OK stores comes back unchanged at the next start.
        Settings stored = values().settings;
        stored.QuickSavePath = path;
        EXPECT_EQ(savedAndLoaded(stored).QuickSavePath, path);
    }
    OptionControls controls = controlsFromValues(values(), QString());
    controls.Edit1 = QStringLiteral("shots");
    ASSERT_TRUE(refuseControls(controls, facts()));
    EXPECT_EQ(refuseControls(controls, facts())->text,
              QString("The path must start with \"/\" or with \"~\" for the home folder: a relative path would "
                      "depend on the folder the program was started from."));
}

TEST(OptionOk, TwoCommandsCannotShareAHotKey)
{
    auto set = [](OptionControls &c, int hotKey, const char *key, bool ctrl, bool shift = false) {
        HotKeyRowControls &r = c.HotKeyRows[rowOf(hotKey)];
        chooseHotKey(kHotKeyRows[rowOf(hotKey)], r,
                     int(hotKeyChoices(kHotKeyRows[rowOf(hotKey)].printScreen).indexOf(QLatin1String(key))));
        r.alt = false;
        r.ctrl = ctrl;
        r.shift = shift;
    };
    const struct {
        const char *what;
        std::function<void(OptionControls &)> edit;
        const char *control; // nullptr: accepted
        const char *text;
    } cases[] = {
        {"the defaults", [](OptionControls &) {}, nullptr, nullptr},
        {"send to file and options swap Ctrl+O and Ctrl+G",
         [&](OptionControls &c) {
             set(c, 3, "O", true);
             set(c, 5, "G", true);
         },
         nullptr, nullptr},
        {"the same letter with other modifiers", [&](OptionControls &c) { set(c, 3, "O", true, true); }, nullptr,
         nullptr},
        {"send to file on the options key", [&](OptionControls &c) { set(c, 3, "O", true); }, "ComboOptions",
         "\"Send to file\" and \"Options\" have the same hot key, Ctrl+O. Choose another key for one of them."},
        {"the desktop and the Hunter's key",
         [&](OptionControls &c) {
             set(c, 1, "A", true, true);
             set(c, 4, "A", true, true);
         },
         "ComboFinish",
         "\"Capture desktop\" and \"Finish capture (for Hunter)\" have the same hot key, Ctrl+Shift+A. Choose "
         "another key for one of them."},
        {"rows with no key",
         [](OptionControls &c) {
             c.HotKeyRows[rowOf(3)].keyIndex = -1;
             c.HotKeyRows[rowOf(5)].keyIndex = -1;
             c.HotKeyRows[rowOf(5)].ctrl = c.HotKeyRows[rowOf(3)].ctrl;
         },
         nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OptionControls controls = controlsFromValues(values(), QString());
        c.edit(controls);
        const std::optional<OkRefusal> refusal = refuseControls(controls, facts());
        if (!c.control) {
            EXPECT_FALSE(refusal) << refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->control, QString(c.control));
        EXPECT_EQ(QString(kOptionPages[refusal->page].node), QString("HotKeys"));
        EXPECT_EQ(refusal->text, QString(c.text));
    }
}

TEST(OptionReset, ItsOwnTable)
{
    OptionControls c = controlsFromValues(values(), QString());
    c.RFlip = 3;
    c.CheckListBox2.fill(false);
    c.CSpinEdit3 = 55;
    resetControls(c, facts());
    OptionValues before = values();
    before.FlipMode = 3;
    const Settings s = commitControls(c, before, facts()).values.settings;
    // Finish, Options and Exit differ from a fresh start's keys.
    const QString names[6] = {"PrintScrn", "PrintScrn", "F", "E", "O", "X"};
    const int modifiers[6] = {0, 1, 2, 2, 6, 3};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(s.HotKeyName[n], names[n]) << n + 1;
        EXPECT_EQ(s.HotKeyModifiers[n], modifiers[n]) << n + 1;
    }
    EXPECT_EQ(s.MenuItemShown, MenuDefault);
    EXPECT_EQ(s.UndoLevels, 10);
    EXPECT_EQ(s.TextWidth, 150);
    EXPECT_EQ(s.FrameColor, 0x0000FFu);
    EXPECT_EQ(s.BackgroundColor, 0xC0C0C0u);
    EXPECT_EQ(s.QuickSaveName, QString("Screenshot"));
    EXPECT_EQ(QRect(QPoint(s.PartLeft, s.PartTop), QPoint(s.PartRight, s.PartBottom)),
              QRect(QPoint(0, 0), QPoint(1600, 874)));
    EXPECT_FALSE(s.CustomCursor);
    EXPECT_TRUE(s.SaveOnExit);
    EXPECT_EQ(c.Edit1, QString("/home/u/Pictures/"));
    EXPECT_EQ(c.RFlip, 3); // the flip mode is not reset
}

TEST(OptionScreen, EdgesOfTheScreen)
{
    OptionControls c;
    c.CheckBox5 = false;
    fillScreenEdges(c, facts());
    EXPECT_EQ(QStringList({c.Edit3, c.Edit4, c.Edit5, c.Edit6}), QStringList({"0", "1600", "0", "874"}));
    c.CheckBox5 = true;
    fillScreenEdges(c, facts());
    EXPECT_EQ(c.Edit6, QString("900"));
    EXPECT_EQ(folderWithSlash("/a/b"), QString("/a/b/"));
    EXPECT_EQ(folderWithSlash("/a/b/"), QString("/a/b/"));
}

TEST(OptionPlan, WhatTheApplyStepDoes)
{
    const Settings before;
    EXPECT_EQ(planOptionsApply(before, before), OptionsApplyPlan{});

    Settings after = before;
    after.UndoOn = false;
    EXPECT_TRUE(planOptionsApply(before, after).resetHistory);
    after = before;
    after.UndoLevels = 20;
    EXPECT_TRUE(planOptionsApply(before, after).resetHistory);
    // Undo already off stays off: the history still starts again.
    Settings off = before;
    off.UndoOn = false;
    EXPECT_TRUE(planOptionsApply(off, off).resetHistory);

    after = before;
    after.HotKeyName[0] = QStringLiteral("A");
    after.HotKeyModifiers[0] = 2;
    after.HotKeyModifiers[5] = 3;
    after.HotKeyName[3] = QStringLiteral("E");
    EXPECT_EQ(planOptionsApply(before, after).hotKeys, (QVector<int>{1, 4, 6}));

    after = before;
    after.FrameStyle = 3;
    after.TextWidth = 200;
    after.WithCursor = after.CustomCursor = true;
    const OptionsApplyPlan p = planOptionsApply(before, after);
    EXPECT_TRUE(p.framePen);
    EXPECT_TRUE(p.textWidth);
    EXPECT_TRUE(p.reloadCursor);
    EXPECT_FALSE(p.background);
    EXPECT_TRUE(p.applyMenus);
}

TEST(OptionPreview, PartOfTheCaptureAtThePressPoint)
{
    QImage capture(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < capture.height(); ++y)
        for (int x = 0; x < capture.width(); ++x)
            capture.setPixel(x, y, qRgb(x, y, 7));
    QImage p = previewPicture(capture, QPoint(10, 20));
    EXPECT_EQ(p.size(), kPreviewSize);
    EXPECT_EQ(p.pixel(0, 0), qRgb(10, 20, 7));
    EXPECT_EQ(p.pixel(102, 88), qRgb(112, 108, 7));
    // Near the edge: white where the capture ends.
    p = previewPicture(capture, QPoint(150, 100));
    EXPECT_EQ(p.pixel(49, 49), qRgb(199, 149, 7));
    EXPECT_EQ(p.pixel(50, 10), qRgb(255, 255, 255));
    EXPECT_EQ(previewPicture(QImage(), QPoint()).pixel(5, 5), qRgb(255, 255, 255));

    // The cursor's hot spot lands on (71, 56).
    QImage dot(3, 3, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    dot.setPixel(1, 1, qRgb(255, 0, 0));
    const IconImage cursor = iconFromArgb(dot, QPoint(1, 1));
    const QImage withCursor = previewWithCursor(previewPicture(QImage(), QPoint()), cursor, QPoint(1, 1));
    EXPECT_EQ(withCursor.pixel(71, 56), qRgb(255, 0, 0));
    EXPECT_EQ(withCursor.pixel(70, 56), qRgb(255, 255, 255));
}
