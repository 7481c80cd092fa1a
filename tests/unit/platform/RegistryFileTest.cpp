#include "base/Settings.h"
#include "platform/RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

using namespace orvex;

namespace {

const QString kKey = QStringLiteral("Software\\Tessaly 3.6");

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
    ASSERT_TRUE(key.create());
    ASSERT_TRUE(key.openForWrite());
    key.writeDword(QStringLiteral("Delay"), 30);
    key.writeString(QStringLiteral("Name for file"), "a \"b\" \\c");
    ASSERT_TRUE(key.close());

    EXPECT_EQ(readAll(path), QByteArray("Windows Registry Editor Version 5.00\n\n"
                                        "[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n"
                                        "\"Delay\"=dword:0000001e\n"
                                        "\"Name for file\"=\"a \\\"b\\\" \\\\c\"\n"));
    RegistryFile again(path, kKey);
    ASSERT_TRUE(again.openForRead());
    EXPECT_EQ(again.readDword(QStringLiteral("delay")), 30u);
    EXPECT_EQ(again.readString(QStringLiteral("Name for file")), QByteArray("a \"b\" \\c"));
    EXPECT_FALSE(again.readString(QStringLiteral("Delay")).has_value());
}

TEST(RegistryFile, WholeSettingsRoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/registry.reg");
    RegistryFile key(path, kKey);
    Settings first;
    EXPECT_EQ(loadSettings(key, env(), first), LoadResult::DefaultsUsed);
    first.QuickSaveName = QStringLiteral("Shot = \"x\"");
    first.CaptureDelay = 5;
    ASSERT_TRUE(saveSettings(key, first));
    RegistryFile reread(path, kKey);
    Settings second;
    EXPECT_EQ(loadSettings(reread, env(), second), LoadResult::Loaded);
    EXPECT_EQ(second, first);
}

TEST(RegistryFile, BadFilesAreUnreadableAndKeptAside)
{
    const QByteArray good = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Tessaly 3.6]\n";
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
    s.QuickSaveName = QString(200, QLatin1Char('n'));
    const bool saved = saveSettings(key, s);
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("registry.reg")});
}

TEST(RegistryFile, MissingKeyCannotBeWritten)
{
    QTemporaryDir dir;
    RegistryFile key(dir.path() + QStringLiteral("/none/registry.reg"), kKey);
    EXPECT_FALSE(key.openForWrite());
}
