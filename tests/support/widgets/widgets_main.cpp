/*
 * Runs every widget test under one QApplication, after choosing the Qt platform and a runtime
 * folder from the environment.
 */
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

// Widget tests need a QApplication; the offscreen platform keeps them
// independent of any display.
int main(int argc, char **argv)
{
    // A QT_QPA_PLATFORM already set wins; otherwise xcb when a DISPLAY is set, else offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()
                                   ? QByteArray(qgetenv("DISPLAY").isEmpty() ? "offscreen" : "xcb")
                                   : qgetenv("QT_QPA_PLATFORM"));
    // A missing runtime folder is replaced by an owner-only one under the temporary path, set
    // before QApplication starts.
    if (qgetenv("XDG_RUNTIME_DIR").isEmpty() || !QDir(qgetenv("XDG_RUNTIME_DIR")).exists()) {
        QByteArray dir = QDir::tempPath().toLocal8Bit() + "/orvex-widgets-runtime";
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QFile::setPermissions(QString::fromLocal8Bit(dir),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
