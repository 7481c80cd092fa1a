#include "app/Application.h"
#include "app/CommandLine.h"
#include "base/Settings.h"
#include "platform/Backend.h"
#include "platform/linux/DesktopPlatform.h"
#include "platform/linux/FontConfiguration.h"

#include <QDir>

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef ORVEX_VERSION
#error "ORVEX_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace {

void printHelp()
{
    std::fputs("Usage: orvex [SWITCHES [TARGET]]\n"
               "       orvex --help | --version\n"
               "\n"
               "Tessaly waits in the system tray for a capture command.  Switches are written\n"
               "together in the first argument, as in /c/s/x; TARGET names the file or folder\n"
               "the picture is saved to.\n"
               "\n",
               stdout);
    for (const orvex::CommandLineSwitch &s : orvex::kCommandLineSwitches)
        std::printf("  %-7.*s %.*s\n", int(s.text.size()), s.text.data(), int(s.help.size()), s.help.data());
    std::fputs("\n"
               "  --help     show this text and end\n"
               "  --version  show the version and end\n"
               "\n"
               "Settings: $XDG_CONFIG_HOME/Tessaly 3.6/registry.reg (default ~/.config).\n"
               "More in the manual page orvex(1).\n",
               stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // The usual questions of command-line users are answered before the
    // tray starts and without a display; any other first argument is read
    // as switches.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("orvex (Tessaly) " ORVEX_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        printHelp();
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Past a file-size limit (ulimit -f) a write should fail like on a full
    // disk, with a message and the temporary file removed, not end us.
    std::signal(SIGXFSZ, SIG_IGN);
    // X11 or Wayland, chosen once, here.
    orvex::prepareBackend();
    // The capture view shows one picture pixel per screen pixel; at a
    // fractional scale (Xft.dpi 144 is 1.5) widgets cannot be placed on every
    // screen pixel, so whole scales are used.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    orvex::prepareDesktopSession();
    orvex::Platform platform = orvex::makeDesktopPlatform(QString::fromLatin1(orvex::kRegistryKeyPath));
    const QStringList arguments = QApplication::arguments().mid(1);
    if (platform.instance) {
        // Without global hot keys the desktop's own key bindings start us
        // again with switches: those go to the program already running.
        // A start that ends by itself ("/x" after an action) does not make
        // itself the one others hand over to.
        const orvex::CommandLineRequest request = orvex::parseCommandLine(arguments, {});
        const bool stays = !(request.action != orvex::CommandLineAction::None && request.exitAfterAction);
        const orvex::SingleInstance::HandOver handOver = platform.instance->handOverOrClaim(arguments,
                                                                                            QDir::currentPath(), stays);
        if (handOver.handedOver) {
            if (!handOver.message.isEmpty())
                std::fprintf(stderr, "%s\n", handOver.message.toLocal8Bit().constData());
            return handOver.status;
        }
    }
    bool showedNothing = false;
    const int status = orvex::runApplication(platform, arguments, &showedNothing);
    if (showedNothing)
        orvex::dropUnusedFontConfiguration();
    return status;
}
