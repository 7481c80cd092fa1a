/*
 * Checks how settleSessionBus picks the session bus address. A value already in
 * DBUS_SESSION_BUS_ADDRESS, even an empty one, or a socket named bus in XDG_RUNTIME_DIR leaves the
 * environment alone, and the display is never asked. Otherwise the display's announced address is
 * set, or "disabled:" when it announces none, and desktopEnvironment reports only a value the
 * desktop set itself. The fixture gives each case a temporary runtime folder and restores both
 * variables, and settle reports whether the callback ran. A last case checks the selection name
 * format and the machine id length.
 */
#include "platform/linux/SessionBus.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvex;

namespace {

constexpr char kVar[] = "DBUS_SESSION_BUS_ADDRESS";

// Each case starts without an address and with an empty runtime folder, and
// leaves the environment as it found it.
class SessionBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // qgetenv gives an empty array both for an unset and for an empty variable, so the flag is
        // kept to restore the exact state.
        hadAddress = qEnvironmentVariableIsSet(kVar);
        oldAddress = qgetenv(kVar);
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv(kVar);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override
    {
        if (hadAddress)
            qputenv(kVar, oldAddress);
        else
            qunsetenv(kVar);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }

    // Settles with a display that announces `announced`; whether it was asked.
    bool settle(std::optional<QByteArray> announced)
    {
        bool asked = false;
        // The lambda is what settleSessionBus calls to ask the display; asked turns true only if
        // it is called.
        settleSessionBus([&] {
            asked = true;
            return announced;
        });
        return asked;
    }

    QTemporaryDir runtime;
    bool hadAddress = false;
    QByteArray oldAddress, oldRuntime;
};

} // namespace

TEST_F(SessionBusTest, TheDesktopsOwnBusIsLeftAlone)
{
    qputenv(kVar, "unix:path=/nonexistent/bus");
    EXPECT_FALSE(settle(QByteArray("unix:abstract=other")));
    EXPECT_EQ(qgetenv(kVar), "unix:path=/nonexistent/bus");
    EXPECT_EQ(desktopEnvironment().value(kVar), "unix:path=/nonexistent/bus");

    qputenv(kVar, ""); // set but empty is still the desktop's choice
    EXPECT_FALSE(settle(QByteArray("unix:abstract=other")));
    EXPECT_TRUE(qEnvironmentVariableIsSet(kVar));
    EXPECT_TRUE(qgetenv(kVar).isEmpty());

    // The user bus socket libdbus finds by itself.
    qunsetenv(kVar);
    const QByteArray path = QFile::encodeName(QDir(runtime.path()).filePath(QStringLiteral("bus")));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path needs room for a terminating zero; addr was zero-filled, so copying only the path
    // bytes leaves it terminated.
    ASSERT_LT(std::size_t(path.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
    EXPECT_FALSE(settle(QByteArray("unix:abstract=other")));
    EXPECT_FALSE(qEnvironmentVariableIsSet(kVar));
    ::close(fd);
}

TEST_F(SessionBusTest, WithoutABusNoneIsLaunchedAndChildrenGetTheDesktopsEnvironment)
{
    // A plain file where the socket would be is no bus.
    QFile notASocket(QDir(runtime.path()).filePath(QStringLiteral("bus")));
    ASSERT_TRUE(notASocket.open(QIODevice::WriteOnly));
    notASocket.close();

    EXPECT_TRUE(settle(std::nullopt));
    // With no socket and nothing announced, the address becomes "disabled:", yet children still
    // get no such variable.
    EXPECT_EQ(qgetenv(kVar), "disabled:");
    EXPECT_FALSE(desktopEnvironment().contains(kVar));

    qunsetenv(kVar);
    EXPECT_TRUE(settle(QByteArray("unix:abstract=/tmp/dbus-announced,guid=0123")));
    EXPECT_EQ(qgetenv(kVar), "unix:abstract=/tmp/dbus-announced,guid=0123");
    EXPECT_FALSE(desktopEnvironment().contains(kVar));
}

TEST(SessionBusNames, SelectionNameAndMachineId)
{
    EXPECT_EQ(announcedBusSelection("ann", "0123456789abcdef0123456789abcdef"),
              "_DBUS_SESSION_BUS_SELECTION_ann_0123456789abcdef0123456789abcdef");
    const QByteArray id = machineId();
    EXPECT_TRUE(id.isEmpty() || id.size() == 32);
}
