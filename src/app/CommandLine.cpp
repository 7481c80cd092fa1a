#include "app/CommandLine.h"

#include "base/Settings.h"

namespace orvex {

namespace {

// The quick-save texts live in 261-byte registry buffers; a longer stored
// text is dropped when the settings are loaded, so nothing longer may go in.
constexpr int kMaxTextBytes = PathBufferSize - 1;

QLatin1String latin1(std::string_view text)
{
    return QLatin1String(text.data(), qsizetype(text.size()));
}

// All ASCII digits, at least one.  Signs, blanks and other notations are
// not numbers here.
std::optional<int> decimal(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// "/d=": two characters when they make 0..60, else a single digit.
std::optional<int> readDelay(const QString &commandLine)
{
    const int at = commandLine.indexOf(latin1(knownSwitch("/d=")));
    if (at < 0)
        return std::nullopt;
    const QStringView digits = QStringView(commandLine).mid(at + 3);
    if (auto two = decimal(digits.left(2)); two && *two <= 60)
        return two;
    return decimal(digits.left(1));
}

// The number after "=" of an edge switch: 4 or 3 characters within the
// limit, else 2 or 1 characters whatever their value.  So "1920" on a
// 1280-pixel screen reads 192.
std::optional<int> readEdge(const QString &commandLine, int valueAt, int limit)
{
    const QStringView rest = QStringView(commandLine).mid(valueAt);
    for (int n : {4, 3})
        if (auto v = decimal(rest.left(n)); v && *v <= limit)
            return v;
    for (int n : {2, 1})
        if (auto v = decimal(rest.left(n)))
            return v;
    return std::nullopt;
}

bool hasControlCharacters(const QString &text)
{
    for (QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

int utf8Length(const QString &text)
{
    return int(text.toUtf8().size());
}

// Cuts at a character boundary so that the UTF-8 form fits the buffer.
QString cutToBuffer(QString text)
{
    while (utf8Length(text) > kMaxTextBytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// A file name component usable as QuickSaveName: what is left of the name
// after the last '/', so it can never leave the quick-save folder, cut to
// fit its buffer.  Besides what the settings refuse, an empty name is
// refused: a target always names something.
std::optional<QString> usableName(const QString &name)
{
    QString component = cutToBuffer(name.mid(name.lastIndexOf(u'/') + 1));
    if (component.isEmpty() || !quickSaveNameProblem(component).isEmpty())
        return std::nullopt;
    return component;
}

// Only '/' makes a path absolute here; QDir would also take ":name" (a
// resource path, which no file can be written to) for one.
bool isAbsolute(const QString &path)
{
    return path.startsWith(u'/');
}

// An absolute path without ".", ".." or doubled separators, ending with '/'.
// ".." at the root stays at the root, as the file system treats it.
// (QDir::cleanPath keeps a leading "/..".)
QString normalisedFolder(const QString &absolutePath)
{
    QStringList parts;
    for (const QString &part : absolutePath.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts.isEmpty() ? QStringLiteral("/") : u'/' + parts.join(u'/') + u'/';
}

// The folder part of a target made absolute and normalised, with a trailing
// '/'.  A folder that would not fit its buffer is refused rather than cut:
// a shortened path names some other folder.
std::optional<QString> usableFolder(const QString &folder, const CommandLineEnvironment &env)
{
    if (hasControlCharacters(folder))
        return std::nullopt;
    QString path = folder;
    if (!isAbsolute(path)) {
        const QString base = isAbsolute(env.workingDirectory) ? env.workingDirectory : env.defaultFolder;
        path = base + u'/' + path;
    }
    if (!isAbsolute(path))
        return std::nullopt;
    path = normalisedFolder(path);
    if (utf8Length(path) > kMaxTextBytes)
        return std::nullopt;
    return path;
}

int formatOfExtension(const QString &extension)
{
    if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg"))
        return 1;
    if (extension == QLatin1String(".gif"))
        return 2;
    if (extension == QLatin1String(".png"))
        return 3;
    if (extension == QLatin1String(".bmp"))
        return 0;
    return -1;
}

// The second argument: an image file name sets folder, name and format; an
// absolute path without one sets the folder (its last component, unless it
// ends with '/', is a file name and dropped); anything else is the name.
void readTarget(const QString &typed, const CommandLineEnvironment &env, CommandLineRequest &r)
{
    // A target in quotes, or from a launcher, reaches us with its "~" as
    // typed; it means the home folder, as in a shell.
    const QString target = expandHomeFolder(typed, env.homeFolder);
    const int dot = target.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? target.mid(dot).toLower() : QString();
    const int slash = target.lastIndexOf(u'/');
    // Up to the last '/', which stays only when it is the root itself.
    const QString folderPart = slash == 0 ? QStringLiteral("/") : target.left(std::max(slash, 0));

    auto takeFolder = [&](const QString &folder) {
        if (auto path = usableFolder(folder, env))
            r.quickSavePath = *path;
        else
            r.targetPartIgnored = true;
    };
    auto takeName = [&](const QString &name) {
        if (auto usable = usableName(name))
            r.quickSaveName = *usable;
        else
            r.targetPartIgnored = true;
    };

    if (const int format = formatOfExtension(extension); format >= 0) {
        if (!folderPart.isEmpty())
            takeFolder(folderPart);
        const QString fileName = target.mid(slash + 1);
        takeName(fileName.left(fileName.size() - extension.size()));
        r.defaultFormat = format;
    } else if (target.startsWith(u'/')) {
        takeFolder(folderPart);
    } else {
        takeName(target);
    }
}

} // namespace

bool hasSwitch(const QString &commandLine, const QString &switchText)
{
    if (switchText != QLatin1String("/c"))
        return commandLine.contains(switchText);
    for (int at = commandLine.indexOf(switchText); at >= 0; at = commandLine.indexOf(switchText, at + 1)) {
        const QStringView after = QStringView(commandLine).mid(at + 2);
        if (!after.startsWith(u'a') && !after.startsWith(QLatin1String("ur")))
            return true;
    }
    return false;
}

PartLimits partLimits(int screenWidth, int screenHeight, int workAreaHeight, bool withTaskBar)
{
    return {screenWidth, withTaskBar ? screenHeight : workAreaHeight};
}

bool readPartRectangle(const QString &commandLine, const PartLimits &limits, PartRect &rect)
{
    auto find = [&](std::string_view name) { return commandLine.indexOf(latin1(name)); };
    const int left = find(knownSwitch("/pl=")), top = find(knownSwitch("/pt=")), right = find(knownSwitch("/pr=")),
              bottom = find(knownSwitch("/pb="));
    if (left < 0 && top < 0 && right < 0 && bottom < 0)
        return false;

    auto edge = [&](int at, int limit, int otherwise) {
        if (at < 0)
            return otherwise;
        return readEdge(commandLine, at + 4, limit).value_or(otherwise);
    };
    PartRect r;
    r.left = edge(left, limits.horizontal, 0);
    r.top = edge(top, limits.vertical, 0);
    r.right = edge(right, limits.horizontal, limits.horizontal);
    r.bottom = edge(bottom, limits.vertical, limits.vertical);
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    rect = r;
    return true;
}

CommandLineRequest parseCommandLine(const QStringList &arguments, const CommandLineEnvironment &env)
{
    CommandLineRequest r;
    r.commandLine = arguments.value(0).toLower();
    const QString target = arguments.value(1);
    const QString &cl = r.commandLine;
    auto has = [&](std::string_view s) { return hasSwitch(cl, latin1(s)); };

    r.showHelp = has(knownSwitch("/?"));
    // Only "/s" among the switches holds an 's'; the letter alone decides.
    r.quickSaving = target.isEmpty() && cl.contains(u's');
    if (!target.isEmpty())
        readTarget(target, env, r);
    r.captureDelay = readDelay(cl);
    r.prepareSaveDialog = !r.quickSaving && !target.isEmpty();

    r.withTaskBar = has(knownSwitch("/tb"));
    r.withCursor = has(knownSwitch("/cur"));
    r.showOptionDialogs = !has(knownSwitch("/woff"));
    r.soundOn = !has(knownSwitch("/moff"));
    r.save = has(knownSwitch("/s"));
    r.exitAfterAction = has(knownSwitch("/x"));

    if (has(knownSwitch("/fa"))) {
        r.action = CommandLineAction::SendActiveWindow;
        r.sendActiveWindow = true;
    } else if (has(knownSwitch("/f"))) {
        r.action = CommandLineAction::SendPart;
        PartRect part;
        if (readPartRectangle(cl, partLimits(env.screenWidth, env.screenHeight, env.workAreaHeight, r.withTaskBar),
                              part))
            r.part = part;
    } else if (has(knownSwitch("/ca"))) {
        r.action = CommandLineAction::CaptureActiveWindow;
    } else if (has(knownSwitch("/c"))) {
        r.action = CommandLineAction::CaptureDesktop;
        r.hideEditorOnCapture = r.exitAfterAction;
    }
    return r;
}

void applyCommandLine(const CommandLineRequest &r, Settings &s)
{
    s.QuickSaving = r.quickSaving;
    if (r.quickSavePath)
        s.QuickSavePath = *r.quickSavePath;
    if (r.quickSaveName)
        s.QuickSaveName = *r.quickSaveName;
    if (r.defaultFormat)
        s.DefaultFormat = *r.defaultFormat;
    if (r.captureDelay)
        s.CaptureDelay = *r.captureDelay;
    s.WithTaskBar = r.withTaskBar;
    s.WithCursor = r.withCursor;
    s.SoundOn = r.soundOn;
    if (r.sendActiveWindow)
        s.SendActiveWindow = true;
    if (r.part) {
        s.PartLeft = r.part->left;
        s.PartTop = r.part->top;
        s.PartRight = r.part->right;
        s.PartBottom = r.part->bottom;
    }
}

SaveDialogPreset saveDialogPreset(const Settings &s)
{
    const bool known = s.DefaultFormat >= 0 && s.DefaultFormat <= 3;
    return {s.QuickSavePath, s.QuickSaveName, known ? s.DefaultFormat + 1 : 1};
}

} // namespace orvex
