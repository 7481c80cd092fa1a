#include "platform/linux/SessionBus.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace orvex {

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

// Set when the address in our environment is ours, not the desktop's.
bool g_addressAdded = false;

// libdbus takes the socket only when it is a socket of this user.
bool userBusSocketExists()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat st {};
    return ::stat((runtime + "/bus").constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

// 32 hexadecimal digits, as D-Bus writes them; a short regular file only.
QByteArray readMachineId(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > 4096)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray id = f.read(64).trimmed();
    if (id.size() != 32)
        return {};
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return id;
}

} // namespace

QByteArray machineId()
{
    QByteArray id = readMachineId(QStringLiteral("/var/lib/dbus/machine-id"));
    return id.isEmpty() ? readMachineId(QStringLiteral("/etc/machine-id")) : id;
}

QByteArray announcedBusSelection(const QByteArray &user, const QByteArray &machineId)
{
    return "_DBUS_SESSION_BUS_SELECTION_" + user + "_" + machineId;
}

void settleSessionBus(const std::function<std::optional<QByteArray>()> &announcedOnDisplay)
{
    // An address the desktop set, even an empty one, is the desktop's word.
    if (qEnvironmentVariableIsSet(kAddressVariable) || userBusSocketExists())
        return;
    const std::optional<QByteArray> announced = announcedOnDisplay ? announcedOnDisplay() : std::nullopt;
    // "disabled:" is no transport libdbus knows: connecting fails at once.
    const QByteArray address = announced && !announced->isEmpty() ? *announced : QByteArray("disabled:");
    g_addressAdded = qputenv(kAddressVariable, address);
}

QProcessEnvironment desktopEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (g_addressAdded)
        env.remove(QString::fromLatin1(kAddressVariable));
    return env;
}

} // namespace orvex
