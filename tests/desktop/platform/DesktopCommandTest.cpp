#include "DesktopTestUtil.h"
#include "platform/linux/XdgMailClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

using namespace orvex;

namespace {

// How long a tool that ends is waited for (tests run beside others on two
// cores, and a shell script's start can take well over a second then).
constexpr int kEndWaitMs = 20000;

// Stand-ins for xdg-open and xdg-email that record their arguments and end
// as told: "stay" keeps running (with a child of its own), a number exits
// with it.
const char *const kFakeTool = R"(#!/bin/sh
printf '%s\0' "$@" > "$ORVEX_ARGS_FILE"
case "$ORVEX_FAKE_MODE" in
  stay) sleep 60 & echo $! > "$ORVEX_CHILD_PID"; echo $$ > "$ORVEX_SELF_PID"; wait ;;
  *) exit "$ORVEX_FAKE_MODE" ;;
esac
)";

class DesktopCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath("bin"));
        for (const char *name : {"xdg-open", "xdg-email"}) {
            QFile f(dir.filePath(QStringLiteral("bin/") + name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kFakeTool);
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.filePath("bin")) + ":" + oldPath);
        qputenv("ORVEX_ARGS_FILE", QFile::encodeName(dir.filePath("args")));
        qputenv("ORVEX_CHILD_PID", QFile::encodeName(dir.filePath("child.pid")));
        qputenv("ORVEX_SELF_PID", QFile::encodeName(dir.filePath("self.pid")));
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        for (qint64 pid : started)
            ::kill(pid_t(pid), SIGKILL);
    }

    void mode(const char *m) { qputenv("ORVEX_FAKE_MODE", m); }

    QStringList receivedArgs()
    {
        QFile f(dir.filePath("args"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QByteArray &a : f.readAll().split('\0'))
            out << QString::fromUtf8(a);
        out.removeLast(); // after the last terminator
        return out;
    }

    qint64 pidFrom(const char *file)
    {
        QFile f(dir.filePath(file));
        test::waitFor([&] { return f.exists() && f.size() > 0; }, 3000);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const qint64 pid = f.readAll().trimmed().toLongLong();
        started << pid;
        f.close();
        f.remove();
        return pid;
    }

    static bool alive(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = stat.readAll();
        const int close = s.lastIndexOf(')');
        return close < 0 || s.mid(close + 2, 1) != "Z";
    }

    QTemporaryDir dir;
    QByteArray oldPath;
    QList<qint64> started;
};

TEST_F(DesktopCommandTest, MailResultFollowsXdgEmail)
{
    struct Case {
        const char *mode;
        MailClient::Result expected;
    };
    const Case cases[] = {
        {"0", MailClient::Result::Sent},   {"3", MailClient::Result::NoMailSystem}, // no program for mailto:
        {"2", MailClient::Result::Failed},                                          // e.g. attachment missing
        {"4", MailClient::Result::Failed}, {"stay", MailClient::Result::Sent}, // the mail program it started runs on
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        mode(c.mode);
        // A tool still running after the wait counts as sent: the cases that
        // end get a wait far beyond a busy machine's start-up time (it ends as
        // soon as they do), the one that stays a short one.
        const bool stays = QByteArray(c.mode) == "stay";
        XdgMailClient mail(QStringLiteral("xdg-email"), stays ? 300 : kEndWaitMs);
        EXPECT_EQ(mail.send("Picture", "Hello!", dir.filePath("shot.png")), c.expected);
        if (stays) {
            pidFrom("self.pid");
            pidFrom("child.pid");
        }
    }
    XdgMailClient none(QStringLiteral("orvex-no-such-mailer"));
    EXPECT_EQ(none.send("Picture", "Hello!", dir.filePath("shot.png")), MailClient::Result::NoMailSystem);
}

TEST_F(DesktopCommandTest, ArgumentsReachTheToolUntouched)
{
    mode("0");
    const QString subject = "Picture; touch pwned $(touch pwned) `touch pwned` \"q\" 'r'";
    const QString body = "Hello!\nsecond line, ü";
    XdgMailClient mail(QStringLiteral("xdg-email"), kEndWaitMs);
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_EQ(mail.send(subject, body, "shot.png"), MailClient::Result::Sent);
    EXPECT_EQ(receivedArgs(),
              (QStringList{"--subject", subject, "--body", body, "--attach", dir.filePath("shot.png")}));
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
    QDir::setCurrent(cwd);
}

// The real tools on this desktop.
TEST(XdgTools, MissingFilesAreFailures)
{
    QTemporaryDir dir;
    EXPECT_EQ(
        XdgMailClient(QStringLiteral("xdg-email"), kEndWaitMs).send("Picture", "Hello!", dir.filePath("missing.png")),
        MailClient::Result::Failed);
}

} // namespace
