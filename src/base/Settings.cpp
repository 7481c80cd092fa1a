#include "base/Settings.h"

#include "base/RegistryKey.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace orvex {

const char *const kRegistryKeyPath = "Software\\Tessaly 3.6";

namespace {

struct FlagBit {
    bool Settings::*field;
    std::uint32_t mask;
};

constexpr FlagBit kFlags[] = {
    {&Settings::QuickSaving, SettingsBits::QuickSaving},
    {&Settings::SoundOn, SettingsBits::SoundOn},
    {&Settings::WithTaskBar, SettingsBits::WithTaskBar},
    {&Settings::WithCursor, SettingsBits::WithCursor},
    {&Settings::CustomCursor, SettingsBits::CustomCursor},
    {&Settings::SaveOnExit, SettingsBits::SaveOnExit},
    {&Settings::SendActiveWindow, SettingsBits::SendActiveWindow},
    {&Settings::DepositoryOn, SettingsBits::DepositoryOn},
    {&Settings::PngInterlace, SettingsBits::PngInterlace},
    {&Settings::UndoOn, SettingsBits::UndoOn},
    {&Settings::ZoomOffDrawing, SettingsBits::ZoomOffDrawing},
    {&Settings::ZoomOffMoving, SettingsBits::ZoomOffMoving},
};

// Integer and colour values in the order they are written.
struct DwordValue {
    const char *name;
    std::int32_t Settings::*intField = nullptr;
    Colour Settings::*colourField = nullptr;
    int hotKey = -1; // index into HotKeyModifiers
};

const DwordValue kDwords[] = {
    {"Size of rectangle", &Settings::FrameWidth},
    {"Style of rectangle", &Settings::FrameStyle},
    {"Compress", &Settings::JpegQuality},
    {"Width text", &Settings::TextWidth},
    {"Delay", &Settings::CaptureDelay},
    {"Xhotspot", &Settings::HotSpotX},
    {"Yhotspot", &Settings::HotSpotY},
    {"Compress Png", &Settings::PngCompression},
    {"HWidth", &Settings::HunterWidth},
    {"HHeight", &Settings::HunterHeight},
    {"Left point", &Settings::PartLeft},
    {"Right point", &Settings::PartRight},
    {"Top point", &Settings::PartTop},
    {"Bottom point", &Settings::PartBottom},
    {"Size Undo", &Settings::UndoLevels},
    {"BmpJpgGifPng", &Settings::DefaultFormat},
    {"Angle", &Settings::ArrowAngle},
    {"Length arrow", &Settings::ArrowLength},
    {"HotFlag1", nullptr, nullptr, 0},
    {"HotFlag2", nullptr, nullptr, 1},
    {"HotFlag3", nullptr, nullptr, 2},
    {"HotFlag4", nullptr, nullptr, 3},
    {"HotFlag5", nullptr, nullptr, 4},
    {"HotFlag6", nullptr, nullptr, 5},
    {"Color rectangle", nullptr, &Settings::FrameColor},
    {"Color background", nullptr, &Settings::BackgroundColor},
    {"Color line", nullptr, &Settings::DefaultPenColor},
    {"Color border", nullptr, &Settings::DefaultTextBorderColor},
    {"Color fon", nullptr, &Settings::DefaultTextBackColor},
    {"Transparent Color", nullptr, &Settings::PngTransparentColor},
    {"Pixelate block", &Settings::PixelateBlockSize},
    {"Color redact", nullptr, &Settings::RedactColor},
};

struct TextValue {
    const char *name;
    QString Settings::*field = nullptr;
    int hotKey = -1;
    int bufferSize = PathBufferSize;
};

const TextValue kTexts[] = {
    {"Path for file", &Settings::QuickSavePath},
    {"Name for file", &Settings::QuickSaveName},
    {"File for cursor", &Settings::CursorFile},
    {"HotKey1", nullptr, 0, HotKeyNameBufferSize12},
    {"HotKey2", nullptr, 1, HotKeyNameBufferSize12},
    {"HotKey3", nullptr, 2, HotKeyNameBufferSize36},
    {"HotKey4", nullptr, 3, HotKeyNameBufferSize36},
    {"HotKey5", nullptr, 4, HotKeyNameBufferSize36},
    {"HotKey6", nullptr, 5, HotKeyNameBufferSize36},
    {"OCR language", &Settings::OcrLanguage, -1, OcrLanguageBufferSize},
};

std::uint32_t dwordOf(const Settings &s, const DwordValue &v)
{
    if (v.intField)
        return static_cast<std::uint32_t>(s.*(v.intField));
    if (v.colourField)
        return s.*(v.colourField);
    return static_cast<std::uint32_t>(s.HotKeyModifiers[v.hotKey]);
}

void setDword(Settings &s, const DwordValue &v, std::uint32_t value)
{
    if (v.intField)
        s.*(v.intField) = static_cast<std::int32_t>(value);
    else if (v.colourField)
        s.*(v.colourField) = value;
    else
        s.HotKeyModifiers[v.hotKey] = static_cast<std::int32_t>(value);
}

QString &textOf(Settings &s, const TextValue &v)
{
    return v.field ? s.*(v.field) : s.HotKeyName[v.hotKey];
}

// A record with every field zero, off or empty: what a key without values gives.
Settings zeroedSettings()
{
    Settings s;
    for (const DwordValue &v : kDwords)
        setDword(s, v, 0);
    for (const TextValue &v : kTexts)
        textOf(s, v).clear();
    s.unpackFlags(0);
    s.MenuItemShown = 0;
    return s;
}

// A stored text is taken as it is or not at all: bytes that are not UTF-8
// would come back changed (and a changed name is another file), and control
// characters (a NUL above all) make the name the program checks differ from
// the one the system opens.
std::optional<QString> storedText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    return text;
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// What the registry buffers of the texts hold, the terminator aside.
bool fitsTextBuffer(const QString &text)
{
    return text.toUtf8().size() < PathBufferSize;
}

// The Pixelate dialog's range; a block of 0 or 1 pixel would keep the
// picture as it is.
constexpr std::int32_t kMinPixelateBlock = 2, kMaxPixelateBlock = 64;

// Cursor hot spots are 16-bit in cursor files and on the X server; a wild
// stored value would overflow when the pointer position is taken from it.
constexpr std::int32_t kMaxHotSpot = 0xFFFF;

} // namespace

std::uint32_t Settings::packFlags() const
{
    std::uint32_t bits = 0;
    for (const FlagBit &f : kFlags)
        if (this->*(f.field))
            bits |= f.mask;
    return bits;
}

void Settings::unpackFlags(std::uint32_t bits)
{
    for (const FlagBit &f : kFlags)
        this->*(f.field) = (bits & f.mask) != 0;
}

Settings defaultSettings(const SettingsEnvironment &env)
{
    Settings s;
    s.PartRight = env.screenWidth;
    s.PartBottom = env.workAreaHeight;
    s.QuickSavePath = env.exeFolder;
    return s;
}

LoadResult loadSettings(RegistryKey &key, const SettingsEnvironment &env, Settings &out)
{
    if (!key.openForRead()) {
        key.create();
        out = defaultSettings(env);
        return LoadResult::DefaultsUsed;
    }

    // A key without any value is what a first start leaves when it never
    // reached Exit: it counts as missing, not as "everything off".
    if (!key.hasValues()) {
        key.close();
        out = defaultSettings(env);
        return LoadResult::DefaultsUsed;
    }

    Settings defaults = defaultSettings(env);
    Settings s = zeroedSettings();
    if (auto menu = key.readDword(QStringLiteral("Menu")))
        s.MenuItemShown = *menu & MenuValidMask;
    if (auto flags = key.readDword(QStringLiteral("Settings")))
        s.unpackFlags(*flags);

    for (const DwordValue &v : kDwords)
        if (auto value = key.readDword(QString::fromLatin1(v.name)))
            setDword(s, v, *value);
    if (!key.readDword(QStringLiteral("Right point")))
        s.PartRight = env.screenWidth;
    if (!key.readDword(QStringLiteral("Bottom point")))
        s.PartBottom = env.workAreaHeight;
    // An arrow head of angle 0 or length 0 is no head at all: a file written
    // before these values existed (or edited by hand) still gets real heads.
    if (!key.readDword(QStringLiteral("Angle")))
        s.ArrowAngle = defaults.ArrowAngle;
    if (!key.readDword(QStringLiteral("Length arrow")))
        s.ArrowLength = defaults.ArrowLength;
    // A text box of width 0 cannot be typed into.
    if (!key.readDword(QStringLiteral("Width text")))
        s.TextWidth = defaults.TextWidth;

    // The Options dialog offers 1..100 undo levels; anything outside that
    // range (negative values included) falls back to 10.
    if (s.UndoLevels < 1 || s.UndoLevels > 100)
        s.UndoLevels = 10;
    // Values written before these effects existed (or edited by hand)
    // fall back to the defaults.
    if (!key.readDword(QStringLiteral("Pixelate block")) || s.PixelateBlockSize < kMinPixelateBlock ||
        s.PixelateBlockSize > kMaxPixelateBlock)
        s.PixelateBlockSize = defaults.PixelateBlockSize;
    if (!key.readDword(QStringLiteral("Color redact")))
        s.RedactColor = defaults.RedactColor;
    s.RedactColor &= 0x00FFFFFFu;
    s.HotSpotX = std::clamp(s.HotSpotX, 0, kMaxHotSpot);
    s.HotSpotY = std::clamp(s.HotSpotY, 0, kMaxHotSpot);

    for (const TextValue &v : kTexts) {
        auto bytes = key.readString(QString::fromLatin1(v.name));
        // A text that would not fit its buffer (terminator included) is ignored.
        if (!bytes || bytes->size() >= v.bufferSize)
            continue;
        std::optional<QString> text = storedText(*bytes);
        if (text && v.field == &Settings::QuickSaveName && !quickSaveNameProblem(*text).isEmpty())
            text.reset();
        // "~/shots/" means the home folder's, not a folder named "~".
        if (text && v.field == &Settings::QuickSavePath)
            text = expandHomeFolder(*text, env.homeFolder);
        if (text && v.field == &Settings::OcrLanguage && !usableOcrLanguage(*text))
            text.reset();
        // A refused text leaves the field at its default.
        textOf(s, v) = text ? *text : textOf(defaults, v);
    }
    if (s.QuickSavePath.isEmpty())
        s.QuickSavePath = env.exeFolder;
    if (s.OcrLanguage.isEmpty())
        s.OcrLanguage = defaults.OcrLanguage;

    key.close();
    out = s;
    return LoadResult::Loaded;
}

QString quickSaveNameProblem(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (name.contains(u'/'))
        return QStringLiteral("A file name cannot contain \"/\": quick saves stay in the folder given as the path.");
    if (hasControlCharacter(name))
        return QStringLiteral("A file name cannot contain control characters.");
    const QString trimmed = name.trimmed();
    if (std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c == u'.'; }))
        return QStringLiteral("A file name cannot be only dots or blanks.");
    if (!fitsTextBuffer(name))
        return QStringLiteral("A file name can be at most %1 bytes long.").arg(PathBufferSize - 1);
    return {};
}

QString expandHomeFolder(const QString &path, const QString &home)
{
    if (home.isEmpty() || !(path == u'~' || path.startsWith(QLatin1String("~/"))))
        return path;
    const QString base = home.endsWith(u'/') ? home.chopped(1) : home;
    // "~" alone names the folder itself, so it keeps its '/'.
    return path == u'~' ? base + u'/' : base + path.mid(1);
}

QString quickSaveFolderProblem(const QString &folder)
{
    if (folder.isEmpty())
        return QStringLiteral("Give the folder for quick saves as the path.");
    if (!folder.startsWith(u'/'))
        return QStringLiteral("The path must start with \"/\" or with \"~\" for the home folder: a relative path "
                              "would depend on the folder the program was started from.");
    if (hasControlCharacter(folder))
        return QStringLiteral("A path cannot contain control characters.");
    if (!fitsTextBuffer(folder.endsWith(u'/') ? folder : folder + u'/'))
        return QStringLiteral("A path can be at most %1 bytes long.").arg(PathBufferSize - 1);
    return {};
}

bool usableOcrLanguage(const QString &language)
{
    if (language.isEmpty() || language.size() >= OcrLanguageBufferSize)
        return false;
    const QStringList names = language.split(u'+');
    for (const QString &name : names) {
        const QStringList parts = name.split(u'/');
        if (parts.size() > 2)
            return false;
        for (const QString &part : parts) {
            if (part.isEmpty())
                return false;
            for (QChar c : part)
                if (!((c >= u'0' && c <= u'9') || c == u'_' || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
                    return false;
        }
    }
    return true;
}

QString settingsUnreadableMessage(const RegistryKey &key)
{
    QString text = QStringLiteral("Cannot read data from system registry! The program will use data by default.");
    const QString aside = key.keptAsidePath();
    if (!aside.isEmpty())
        text += QStringLiteral("\nThe unreadable settings file was kept as \"%1\".").arg(aside);
    return text;
}

bool saveSettings(RegistryKey &key, const Settings &s)
{
    if (!key.openForWrite())
        return false;
    key.writeDword(QStringLiteral("Menu"), s.MenuItemShown & MenuValidMask & ~(1u << MenuUnusedBit23));
    key.writeDword(QStringLiteral("Settings"), s.packFlags());
    for (const DwordValue &v : kDwords)
        key.writeDword(QString::fromLatin1(v.name), dwordOf(s, v));
    Settings copy = s;
    for (const TextValue &v : kTexts)
        key.writeString(QString::fromLatin1(v.name), textOf(copy, v).toUtf8());
    return key.close();
}

} // namespace orvex
