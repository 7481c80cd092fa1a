#include "app/Application.h"
#include "platform/Platform.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    orvex::Platform platform = orvex::makeDesktopPlatform();
    return orvex::runApplication(platform, QApplication::arguments().mid(1));
}
