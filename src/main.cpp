#include "app/Application.h"
#include "base/Settings.h"
#include "platform/linux/DesktopPlatform.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Screen copies and global hot keys work through X11; on a Wayland
    // session that means XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    orvex::Platform platform = orvex::makeDesktopPlatform(QString::fromLatin1(orvex::kRegistryKeyPath));
    return orvex::runApplication(platform, QApplication::arguments().mid(1));
}
