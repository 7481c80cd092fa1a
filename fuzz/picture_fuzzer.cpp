#include "ReaderFuzzBodies.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

// Qt finds its GIF reader among its plugins, which wants an application
// object.  The image readers' warnings about each broken input would drown
// the fuzzer's own output.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    orvex::fuzz::pictureLoader(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
