/*
 * Implements the fake desktop services that tests drive directly. The registry fake keeps values
 * in one list searched case-insensitively and rewrites a value in place, so its position stays.
 * The screen fake crops its painted desktop picture, either at once or queued until deliverGrabs.
 * The hotkey fake refuses listed combinations and ones another id holds. makeFakePlatform builds
 * each fake, keeps a raw pointer for the test, then moves ownership into the Platform, so the
 * pointers last as long as that Platform.
 */
#include "platform/fake/FakePlatform.h"

#include <QPainter>

#include <utility>

namespace orvex {

RegistryFile::Value *FakeRegistryKey::find(const QString &name)
{
    for (auto &e : values)
        if (e.first.compare(name, Qt::CaseInsensitive) == 0)
            return &e.second;
    return nullptr;
}

const RegistryFile::Value *FakeRegistryKey::find(const QString &name) const
{
    // The const lookup reuses the non-const one and hands back the result only as a pointer to
    // const.
    return const_cast<FakeRegistryKey *>(this)->find(name);
}

std::optional<std::uint32_t> FakeRegistryKey::readDword(const QString &name) const
{
    const auto *v = find(name);
    if (!v || !v->isDword)
        return std::nullopt;
    return v->dword;
}

std::optional<QByteArray> FakeRegistryKey::readString(const QString &name) const
{
    const auto *v = find(name);
    if (!v || v->isDword)
        return std::nullopt;
    return v->text;
}

void FakeRegistryKey::writeDword(const QString &name, std::uint32_t value)
{
    RegistryFile::Value v;
    v.isDword = true;
    v.dword = value;
    // Unlike RegistryFile, writes apply at once with no open-for-writing check, and a rewrite
    // keeps the name's first spelling and position.
    if (auto *e = find(name))
        *e = v;
    else
        values.append({name, v});
}

void FakeRegistryKey::writeString(const QString &name, const QByteArray &text)
{
    RegistryFile::Value v;
    // The text is stored as given, newlines included.
    v.text = text;
    if (auto *e = find(name))
        *e = v;
    else
        values.append({name, v});
}

QStringList FakeRegistryKey::names() const
{
    QStringList out;
    for (const auto &e : values)
        out << e.first;
    return out;
}

void FakeScreenGrabber::requestGrab(const QRect &rect, GrabDelivery deliver)
{
    if (!deferGrabs) {
        deliver(grab(rect));
        return;
    }
    pendingGrabs.append({rect, std::move(deliver)});
}

void FakeScreenGrabber::deliverGrabs()
{
    // The queue is emptied before delivering, so a callback that requests another grab queues it
    // for the next deliverGrabs rather than this loop.
    const auto pending = std::exchange(pendingGrabs, {});
    for (const auto &p : pending)
        p.second(grab(p.first));
}

QImage FakeScreenGrabber::grab(const QRect &rect)
{
    // Counted even when refusing, so tests can see refused attempts.
    ++grabCalls;
    if (refuse)
        return {};
    QImage out(rect.size(), QImage::Format_RGB32);
    // Parts of rect beyond the fake screen get no pixels from it and stay black.
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), screen, rect);
    return out;
}

std::optional<QRect> FakeWindowTree::windowRect(NativeWindow w)
{
    auto it = trees.find(w);
    // An unknown window or an empty tree gives no rectangle; otherwise the first entry's bounds,
    // the window itself.
    if (it == trees.end() || it->isEmpty())
        return std::nullopt;
    return it->first().bounds;
}

bool FakeHotKeys::registerKey(int id, int key, unsigned modifiers)
{
    // The id's old key is dropped first, so re-registering an id with its current combination does
    // not clash with itself; on refusal the id stays unregistered.
    registered.remove(id);
    for (const auto &r : refused)
        if (r.first == key && r.second == modifiers)
            return false;
    for (const Key &held : registered)
        if (held.key == key && held.modifiers == modifiers)
            return false;
    registered.insert(id, {key, modifiers});
    return true;
}

FakePlatform makeFakePlatform()
{
    FakePlatform f;
    auto registry = std::make_unique<FakeRegistryKey>();
    auto screen = std::make_unique<FakeScreenGrabber>();
    auto windows = std::make_unique<FakeWindowTree>();
    auto cursor = std::make_unique<FakeCursorSource>();
    auto hotKeys = std::make_unique<FakeHotKeys>();
    auto sound = std::make_unique<FakeSound>();
    auto mail = std::make_unique<FakeMailClient>();
    auto windowHints = std::make_unique<FakeWindowHints>();
    // Raw pointers are taken before the moves below; the moves transfer ownership only, so the
    // objects stay where they are.
    f.registry = registry.get();
    f.screen = screen.get();
    f.windows = windows.get();
    f.cursor = cursor.get();
    f.hotKeys = hotKeys.get();
    f.sound = sound.get();
    f.mail = mail.get();
    f.windowHints = windowHints.get();
    // The 800x600 desktop is filled with one colour, so grabs return something before a test
    // paints its own picture.
    screen->screen = QImage(800, 600, QImage::Format_RGB32);
    screen->screen.fill(0x336699);
    f.platform.registry = std::move(registry);
    f.platform.screen = std::move(screen);
    f.platform.windows = std::move(windows);
    f.platform.cursor = std::move(cursor);
    f.platform.hotKeys = std::move(hotKeys);
    f.platform.sound = std::move(sound);
    f.platform.mail = std::move(mail);
    f.platform.windowHints = std::move(windowHints);
    return f;
}

} // namespace orvex
