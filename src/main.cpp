#include "app/Application.h"
#include "platform/Platform.h"

#include <QApplication>

#include <csignal>

int main(int argc, char **argv)
{
    // Past a file-size limit (ulimit -f) a write should fail like on a full
    // disk, with a message and the temporary file removed, not end us.
    std::signal(SIGXFSZ, SIG_IGN);
    // Screen copies and global hot keys work through X11; on a Wayland
    // session that means XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    orvex::Platform platform = orvex::makeDesktopPlatform();
    return orvex::runApplication(platform, QApplication::arguments().mid(1));
}
