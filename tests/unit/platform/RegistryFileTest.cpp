/*
 * Tests RegistryFile, which keeps one key's values in a text file in registry export format, and
 * loadSettings and saveSettings, which use it. The checks cover the exact bytes written, lookup of
 * names without regard to case, a whole Settings round trip, defaults for absent values, and bad,
 * huge and special files moved aside to numbered .bad names with a fresh file put in their place.
 * A write that fails must leave the old file whole. inChild runs the cases that could hang or take
 * quadratic time in a forked child with a CPU limit.
 */
#include "base/Settings.h"
#include "platform/RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

using namespace orvex;

namespace {

// The key appears in the section header after HKEY_CURRENT_USER.
const QString kKey = QStringLiteral("Software\\Tessaly 3.6");

// A file that cannot be opened reads as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The same environment for every load, so the defaults of two loads compare equal.
SettingsEnvironment env()
{
    return {1600, 874, QStringLiteral("/tmp/")};
}

} // namespace

TEST(RegistryFile, WritesTheExportFormatAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/sub/registry.reg");
    RegistryFile key(path, kKey);
    EXPECT_FALSE(key.openForRead());
    // create succeeds although the sub folder does not yet exist.
    ASSERT_TRUE(key.create());
    ASSERT_TRUE(key.openForWrite());
    key.writeDword(QStringLiteral("Delay"), 30);
    key.writeString(QStringLiteral("Name for file"), "a \"b\" \\c");
    ASSERT_TRUE(key.close());

    // A dword is written as eight lowercase hex digits (30 is 0000001e); quotes and backslashes in
    // strings get a backslash.
    EXPECT_EQ(readAll(path), QByteArray("Windows Registry Editor Version 5.00\n\n"
                                        "[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n"
                                        "\"Delay\"=dword:0000001e\n"
                                        "\"Name for file\"=\"a \\\"b\\\" \\\\c\"\n"));
    RegistryFile again(path, kKey);
    ASSERT_TRUE(again.openForRead());
    // "delay" finds "Delay": names match without regard to case.
    EXPECT_EQ(again.readDword(QStringLiteral("delay")), 30u);
    EXPECT_EQ(again.readString(QStringLiteral("Name for file")), QByteArray("a \"b\" \\c"));
    // A dword is not read as a string; the types are not converted.
    EXPECT_FALSE(again.readString(QStringLiteral("Delay")).has_value());
}

TEST(RegistryFile, WholeSettingsRoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/registry.reg");
    RegistryFile key(path, kKey);
    Settings first;
    // No file yet, so defaults are used; the name holds = and quotes to test escaping through a
    // whole save and load.
    EXPECT_EQ(loadSettings(key, env(), first), LoadResult::DefaultsUsed);
    first.QuickSaveName = QStringLiteral("Shot = \"x\"");
    first.CaptureDelay = 5;
    first.PixelateBlockSize = 30;
    first.RedactColor = 0x00336699;
    first.OcrLanguage = QStringLiteral("eng+script/Latin");
    ASSERT_TRUE(saveSettings(key, first));
    RegistryFile reread(path, kKey);
    Settings second;
    EXPECT_EQ(loadSettings(reread, env(), second), LoadResult::Loaded);
    EXPECT_EQ(second, first);
}

TEST(RegistryFile, FileWithoutArrowValuesGivesRealArrowHeads)
{
    // A settings file from before the arrow options: every other value there.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/registry.reg");
    writeAll(path, "Windows Registry Editor Version 5.00\n\n"
                   "[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n"
                   "\"Menu\"=dword:037fffff\n\"Settings\"=dword:00000422\n\"Size Undo\"=dword:0000000a\n"
                   "\"Delay\"=dword:00000000\n");
    RegistryFile key(path, kKey);
    Settings s;
    ASSERT_EQ(loadSettings(key, env(), s), LoadResult::Loaded);
    // Every value absent from the file takes its default.
    EXPECT_EQ(s.ArrowAngle, 30);
    EXPECT_EQ(s.ArrowLength, 14);
    EXPECT_EQ(s.PixelateBlockSize, 12);
    EXPECT_EQ(s.RedactColor, 0x000000u);
    EXPECT_EQ(s.OcrLanguage, QStringLiteral("eng"));
}

TEST(RegistryFile, BadFilesAreUnreadableAndKeptAside)
{
    const QByteArray good = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n";
    // Each case is unreadable in another way: binary bytes, a cut header, a short or non-hex
    // dword, an unterminated string, a hex value, a second key, no version line, and a 3 MiB line
    // with no end.
    const QByteArray cases[] = {
        QByteArray("\x00\x01\x02garbage", 10),
        good.left(20),
        good + "\"Delay\"=dword:1e\n",
        good + "\"Delay\"=dword:zzzzzzzz\n",
        good + "\"Name\"=\"unterminated\n",
        good + "\"Name\"=hex:01,02\n",
        good + "[HKEY_CURRENT_USER\\Software\\Other]\n",
        "[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n",
        good + "\"Name\"=\"" + QByteArray(3 * 1024 * 1024, 'x'), // one enormous unterminated line
    };
    for (const QByteArray &data : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/registry.reg");
        writeAll(path, data);
        RegistryFile key(path, kKey);
        Settings s;
        EXPECT_EQ(loadSettings(key, env(), s), LoadResult::DefaultsUsed) << data.left(60).constData();
        // The bad file is kept aside byte for byte.
        EXPECT_EQ(readAll(path + QStringLiteral(".bad")), data);
        // A fresh, empty key takes its place so that Exit can write.
        RegistryFile fresh(path, kKey);
        EXPECT_TRUE(fresh.openForRead());
    }
}

TEST(RegistryFile, HugeFileIsRefusedWithoutReadingIt)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/registry.reg");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 64 MiB, far above the limit; resize sets the size without writing data here.
        ASSERT_TRUE(f.resize(64LL * 1024 * 1024));
    }
    RegistryFile key(path, kKey);
    EXPECT_FALSE(key.openForRead());
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".bad")));
}

TEST(RegistryFile, FailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/registry.reg");
    RegistryFile key(path, kKey);
    Settings s;
    loadSettings(key, env(), s);
    ASSERT_TRUE(saveSettings(key, s));
    const QByteArray before = readAll(path);

    // Simulate a full disk: the process may not write more than 100 bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &tiny);
    // A 200-character name makes the new file longer than 100 bytes.
    s.QuickSaveName = QString(200, QLatin1Char('n'));
    const bool saved = saveSettings(key, s);
    // Restored before the checks, so a failing check cannot leave the limit in place.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(path), before);
    // Only the key file remains: no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("registry.reg")});
}

TEST(RegistryFile, MissingKeyCannotBeWritten)
{
    QTemporaryDir dir;
    RegistryFile key(dir.path() + QStringLiteral("/none/registry.reg"), kKey);
    // openForWrite without create makes no folder.
    EXPECT_FALSE(key.openForWrite());
}

namespace {

// Runs body in a child process whose CPU time is capped, so that a reader
// that hangs or takes quadratic time fails the test instead of stalling
// it. The cap is far above what the work needs.
::testing::AssertionResult inChild(int cpuSeconds, const std::function<bool()> &body)
{
    // Flushes stdio first, so that output buffered before the fork is not written by both
    // processes.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return ::testing::AssertionFailure() << "fork failed";
    if (pid == 0) {
        // Soft and hard CPU limits; going past them ends the child with a signal, which the parent
        // reports.
        rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds)};
        setrlimit(RLIMIT_CPU, &cpu);
        ::alarm(unsigned(cpuSeconds) * 4); // a blocking read uses no CPU
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    if (WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the child was ended by signal " << WTERMSIG(status);
    return ::testing::AssertionFailure() << "the child's checks failed";
}

} // namespace

TEST(RegistryFile, ManyValuesAreReadAndWrittenInLinearTime)
{
    // Near the 4 MiB limit: 150,000 values. Quadratic name matching takes
    // many minutes here; the cap below gives linear work a wide margin.
    const QByteArray head = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n";
    QByteArray data = head;
    // Each line is about 26 bytes, so 150,000 of them come close to the 4 MiB limit checked below.
    const int count = 150000;
    for (int i = 0; i < count; ++i)
        data += "\"v" + QByteArray::number(i) + "\"=dword:00000001\n";
    data += "\"DELAY\"=dword:00000007\n\"Delay\"=dword:00000009\n"; // a name twice: the last value counts
    ASSERT_LT(data.size(), 4 * 1024 * 1024);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/registry.reg");
    writeAll(path, data);
    EXPECT_TRUE(inChild(60, [&] {
        RegistryFile key(path, kKey);
        Settings s;
        // 9 shows that the later of "DELAY" and "Delay" was kept.
        if (loadSettings(key, env(), s) != LoadResult::Loaded || s.CaptureDelay != 9)
            return false;
        // Exit: our values first, the others kept after them.
        s.CaptureDelay = 3;
        if (!saveSettings(key, s))
            return false;
        RegistryFile::Values back;
        if (!RegistryFile::parse(readAll(path), kKey, back))
            return false;
        // The 150,000 unknown values kept after the 44 that saveSettings writes, with Menu first
        // and the unknown values in their file order.
        return back.size() == count + 44 && back.first().first == QStringLiteral("Menu") &&
               back.last().first == QStringLiteral("v149999");
    }));
}

TEST(RegistryFile, SpecialFilesAreRefusedWithoutReadingThem)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + QStringLiteral("/fifo.reg");
    // A FIFO blocks a reader, and a link to /dev/zero never ends; each is read in a child with a
    // 20-second CPU cap.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.path() + QStringLiteral("/zero.reg");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString &path : {fifo, zero}) {
        EXPECT_TRUE(inChild(20, [&] {
            RegistryFile key(path, kKey);
            Settings s;
            return loadSettings(key, env(), s) == LoadResult::DefaultsUsed && s == defaultSettings(env()) &&
                   key.keptAsidePath() == path + QStringLiteral(".bad");
        })) << path.toStdString();
        // Moved aside, and a fresh key file took its place for Exit.
        const QFileInfo kept(path + QStringLiteral(".bad")), fresh(path);
        // The moved link may point at something that exists, so isSymLink is checked too.
        EXPECT_TRUE(kept.isSymLink() || kept.exists());
        // The fresh key is a regular file, not a new link.
        EXPECT_TRUE(fresh.isFile() && !fresh.isSymLink());
    }
}

TEST(RegistryFile, EveryBadFileIsKeptUnderItsOwnNumber)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/registry.reg");
    const QByteArray bad[] = {"first bad file", "second bad file", "third bad file"};
    const QString kept[] = {path + QStringLiteral(".bad"), path + QStringLiteral(".bad1"),
                            path + QStringLiteral(".bad2")};
    // Each bad file takes the next free name (.bad, .bad1, .bad2), and the message names that
    // file.
    for (int i = 0; i < 3; ++i) {
        writeAll(path, bad[i]);
        RegistryFile key(path, kKey);
        Settings s;
        EXPECT_EQ(loadSettings(key, env(), s), LoadResult::DefaultsUsed);
        EXPECT_EQ(key.keptAsidePath(), kept[i]);
        EXPECT_TRUE(settingsUnreadableMessage(key).startsWith(
            QStringLiteral("Cannot read data from system registry! The program will use data by default.")));
        EXPECT_TRUE(settingsUnreadableMessage(key).contains(kept[i])) << settingsUnreadableMessage(key).toStdString();
    }
    // Earlier files kept aside are not overwritten by later ones.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readAll(kept[i]), bad[i]);
}
