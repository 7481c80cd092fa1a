// bench_effects: applies one image effect to a PNG, as the editor does, and
// writes the result; with --time N it also prints the median time of the
// effect alone (no decoding or encoding) over N runs, as wall-clock time and
// as CPU time of all threads.
//
//   bench_effects IN.png OUT.png|- EFFECT ARGS... [--rect L,T,R,B]
//                 [--shape rect|roundrect|ellipse] [--time N]
//
// EFFECT and ARGS as the dialogs store them:
//   gamma P          track bar position 0..48 (gamma (P + 2) / 10)
//   grey | inverse
//   rgb R G B        offsets as the RGB dialog shows them (-255..255); each
//                    is taken at the nearest track-bar position
//   hls H L S        offsets as the HLS dialog shows them (hue -150..150,
//                    lightness and saturation -1..1), nearest position
//   alpha P COLOUR   position 0..42 and a colour (name, #rrggbb or r,g,b)
//   relief laplas|90|135|270   sharpness 1|2|3   smooth 1|2|gauss
//   resample W H     the whole picture scaled to W x H (no selection)
// Without --rect the effect covers the whole picture; with it, it goes
// through the editor's apply frame on that Selection rectangle (Right and
// Bottom as the selection holds them) and shape.
#include "effects/AlphaBlend.h"
#include "effects/ApplyToSelection.h"
#include "effects/GammaTransform.h"
#include "effects/HlsShift.h"
#include "effects/Kernel3x3.h"
#include "effects/ResampleBSpline.h"
#include "effects/RgbShift.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

using namespace orvex;

namespace {

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "bench_effects: %s\n", qPrintable(message));
    std::exit(2);
}

int toInt(const QString &s, int lo, int hi, const char *what)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || v < lo || v > hi)
        fail(QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"").arg(what).arg(lo).arg(hi).arg(s));
    return v;
}

double toDouble(const QString &s, const char *what)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        fail(QStringLiteral("%1 must be a number, not \"%2\"").arg(what, s));
    return v;
}

// The track-bar position whose offset is nearest to `value`; ties go to the
// position nearer the default.
int nearestPosition(double value, int maxPosition, int defaultPosition, const std::function<double(int)> &table)
{
    int best = defaultPosition;
    for (int p = 0; p <= maxPosition; ++p) {
        const double d = std::abs(table(p) - value), bd = std::abs(table(best) - value);
        if (d < bd || (d == bd && std::abs(p - defaultPosition) < std::abs(best - defaultPosition)))
            best = p;
    }
    if (table(best) != value)
        std::fprintf(stderr, "bench_effects: offset %g taken as %g (position %d)\n", value, table(best), best);
    return best;
}

QRgb toColour(const QString &s)
{
    const QStringList parts = s.split(',');
    if (parts.size() == 3)
        return qRgb(toInt(parts[0], 0, 255, "red"), toInt(parts[1], 0, 255, "green"), toInt(parts[2], 0, 255, "blue"));
    const QColor c = QColor::fromString(s);
    if (!c.isValid())
        fail(QStringLiteral("unknown colour \"%1\"").arg(s));
    return c.rgb();
}

int kernelItem(KernelFamily family, QString caption)
{
    caption = caption.toLower().remove(QChar(0x00B0));
    const QStringList names = family == KernelFamily::Relief      ? QStringList{"laplas", "90", "135", "270"}
                              : family == KernelFamily::Sharpness ? QStringList{"1", "2", "3"}
                                                                  : QStringList{"1", "2", "gauss"};
    const int i = int(names.indexOf(caption));
    if (i < 0)
        fail(QStringLiteral("choose one of: %1").arg(names.join(' ')));
    return i;
}

QImage readPng(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        fail(QStringLiteral("%1 is not a regular file").arg(path));
    if (info.size() > (qint64(512) << 20))
        fail(QStringLiteral("%1 is larger than 512 MB").arg(path));
    QImageReader reader(path);
    reader.setAllocationLimit(1024); // MB of decoded pixels
    QImage img = reader.read();
    if (img.isNull())
        fail(QStringLiteral("cannot read %1: %2").arg(path, reader.errorString()));
    return img;
}

// CPU time of the whole process (every thread), in milliseconds.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    std::optional<QRect> rect;
    SelectionShape shape = SelectionShape::Rectangle;
    int runs = 0;
    QStringList pos;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == "--rect" || a == "--shape" || a == "--time") && i + 1 >= args.size())
            fail(a + " needs a value");
        if (a == "--rect") {
            const QStringList v = args[++i].split(',');
            if (v.size() != 4)
                fail("--rect takes L,T,R,B");
            const int l = toInt(v[0], 0, 1 << 20, "left"), t = toInt(v[1], 0, 1 << 20, "top");
            const int r = toInt(v[2], l, 1 << 20, "right"), b = toInt(v[3], t, 1 << 20, "bottom");
            rect = QRect(QPoint(l, t), QPoint(r, b));
        } else if (a == "--shape") {
            const QString s = args[++i];
            shape = s == "rect"        ? SelectionShape::Rectangle
                    : s == "roundrect" ? SelectionShape::RoundRect
                    : s == "ellipse"   ? SelectionShape::Ellipse
                                       : (fail("--shape is rect, roundrect or ellipse"), SelectionShape::None);
        } else if (a == "--time") {
            runs = toInt(args[++i], 1, 10000, "--time");
        } else {
            pos << a;
        }
    }
    if (pos.size() < 3)
        fail("usage: bench_effects IN.png OUT.png|- EFFECT ARGS... [--rect L,T,R,B] [--shape rect|roundrect|ellipse] "
             "[--time N]");
    const QString in = pos[0], out = pos[1], name = pos[2].toLower();
    const QStringList p = pos.mid(3);
    auto need = [&](int n) {
        if (p.size() != n)
            fail(QStringLiteral("%1 takes %2 argument(s)").arg(name).arg(n));
    };

    EffectTransform t;
    std::optional<QSize> resample;
    if (name == "gamma") {
        need(1);
        t = EffectTransform::gamma(toInt(p[0], 0, kGammaPositionMax, "gamma position"));
    } else if (name == "grey" || name == "gray") {
        need(0);
        t = EffectTransform::grey();
    } else if (name == "inverse") {
        need(0);
        t = EffectTransform::inverse();
    } else if (name == "rgb") {
        need(3);
        int q[3];
        for (int i = 0; i < 3; ++i)
            q[i] = nearestPosition(toDouble(p[i], "an RGB offset"), kRgbPositionMax, kRgbPositionDefault,
                                   [](int x) { return double(RgbShiftTable(x)); });
        t = EffectTransform::rgb(q[0], q[1], q[2]);
    } else if (name == "hls") {
        need(3);
        t = EffectTransform::hls(
            nearestPosition(toDouble(p[0], "the hue offset"), kHuePositionMax, kHuePositionDefault, HueShiftTable),
            nearestPosition(toDouble(p[1], "the lightness offset"), kLightnessPositionMax, kLightnessPositionDefault,
                            LightnessShiftTable),
            nearestPosition(toDouble(p[2], "the saturation offset"), kSaturationPositionMax, kSaturationPositionDefault,
                            SaturationShiftTable));
    } else if (name == "alpha") {
        need(2);
        t = EffectTransform::colorBlend(toInt(p[0], 0, kBlendPositionMax, "alpha position"), toColour(p[1]));
    } else if (name == "relief" || name == "sharpness" || name == "smooth") {
        need(1);
        const KernelFamily f = name == "relief"      ? KernelFamily::Relief
                               : name == "sharpness" ? KernelFamily::Sharpness
                                                     : KernelFamily::Smooth;
        const int item = kernelItem(f, p[0]);
        t = f == KernelFamily::Relief      ? EffectTransform::relief(item)
            : f == KernelFamily::Sharpness ? EffectTransform::sharpness(item)
                                           : EffectTransform::smooth(item);
    } else if (name == "resample") {
        need(2);
        resample = QSize(toInt(p[0], 1, 1 << 15, "width"), toInt(p[1], 1, 1 << 15, "height"));
    } else {
        fail(QStringLiteral("unknown effect \"%1\"").arg(name));
    }

    const QImage source = readPng(in);
    QImage result;
    std::vector<double> times, cpuTimes;
    const int total = std::max(runs, 1);
    for (int run = 0; run < total; ++run) {
        QImage img;
        std::chrono::steady_clock::time_point start;
        double cpuStart = 0;
        if (resample) {
            const QImage src = source.convertToFormat(QImage::Format_BGR888);
            img = QImage(*resample, QImage::Format_BGR888);
            start = std::chrono::steady_clock::now();
            cpuStart = cpuMs();
            ResampleBSpline(img, src);
        } else if (rect) {
            img = source.convertToFormat(QImage::Format_RGB32);
            Selection sel;
            sel.Shape = shape;
            sel.setRect(rect->left(), rect->top(), rect->right(), rect->bottom());
            sel.PartSelected = true;
            start = std::chrono::steady_clock::now();
            cpuStart = cpuMs();
            const EffectOutcome o = ApplyToSelection(img, sel, t);
            if (!o.applied)
                fail(o.message);
        } else {
            img = source.convertToFormat(QImage::Format_RGB32);
            img.detach(); // a private copy before the clock starts
            start = std::chrono::steady_clock::now();
            cpuStart = cpuMs();
            runTransform(img, t);
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpuTimes.push_back(cpuMs() - cpuStart);
        if (run == 0)
            result = img;
    }
    if (runs > 0)
        std::printf("%s: %.2f ms wall, %.2f ms cpu, median of %d (%dx%d)\n", qPrintable(name), median(times),
                    median(cpuTimes), runs, result.width(), result.height());
    if (out != "-" && !result.save(out, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}
