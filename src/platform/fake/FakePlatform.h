#pragma once

#include "base/Platform.h"
#include "platform/RegistryFile.h"

#include <QMap>
#include <QStringList>
#include <QVector>

namespace orvex {

// In-memory stand-ins for the desktop, for tests.  Each records what it was
// asked so that tests can check it.

class FakeRegistryKey : public RegistryKey {
public:
    bool exists = false;
    bool readable = true;
    bool writable = true;
    RegistryFile::Values values; // in writing order
    int createCalls = 0;

    bool openForRead() override { return exists && readable; }
    bool create() override
    {
        ++createCalls;
        exists = true;
        return true;
    }
    bool openForWrite() override { return exists && writable; }
    bool close() override { return true; }
    bool hasValues() const override { return !values.isEmpty(); }
    std::optional<std::uint32_t> readDword(const QString &name) const override;
    std::optional<QByteArray> readString(const QString &name) const override;
    void writeDword(const QString &name, std::uint32_t value) override;
    void writeString(const QString &name, const QByteArray &text) override;
    QStringList names() const;

private:
    RegistryFile::Value *find(const QString &name);
    const RegistryFile::Value *find(const QString &name) const;
};

class FakeScreenGrabber : public ScreenGrabber {
public:
    QImage screen; // the whole desktop, Format_RGB32
    QRect work;    // work area; the whole screen when null
    int bpp = 32;
    int grabCalls = 0;
    // When set, requested grabs wait for deliverGrabs(), as a desktop
    // portal's answer would.
    bool deferGrabs = false;
    QVector<QPair<QRect, GrabDelivery>> pendingGrabs;

    QSize screenSize() const override { return screen.size(); }
    QRect workArea() const override { return work.isNull() ? screen.rect() : work; }
    int bitsPerPixel() const override { return bpp; }
    QImage grab(const QRect &rect) override;
    void requestGrab(const QRect &rect, GrabDelivery deliver) override;
    // Delivers the waiting grabs (pictures taken now), oldest first.
    void deliverGrabs();
    // When set, every copy fails (a desktop that refused).
    bool refuse = false;
    // What setPointerInCopies was last told.
    std::optional<bool> pointerInCopies;
    void setPointerInCopies(bool on) override { pointerInCopies = on; }
};

class FakeWindowTree : public WindowTree {
public:
    std::optional<NativeWindow> active;
    std::optional<NativeWindow> taskbar;
    QMap<NativeWindow, QVector<WindowInfo>> trees; // first entry: the window itself

    std::optional<NativeWindow> activeWindow() override { return active; }
    std::optional<NativeWindow> taskbarWindow() override { return taskbar; }
    std::optional<QRect> windowRect(NativeWindow w) override;
    QVector<WindowInfo> windowTree(NativeWindow w) override { return trees.value(w); }
};

class FakeCursorSource : public CursorSource {
public:
    std::optional<CursorPicture> cursor;
    QPoint pos;
    std::optional<CursorPicture> currentCursor() override { return cursor; }
    QPoint position() override { return pos; }
};

class FakeHotKeys : public GlobalHotKeys {
    Q_OBJECT
public:
    struct Key {
        int key;
        unsigned modifiers;
    };
    QMap<int, Key> registered;
    QVector<QPair<int, unsigned>> refused; // combinations "held by another program"

    // Refuses the combinations in `refused` and, as the real platform does,
    // one that another id of ours holds already.
    bool registerKey(int id, int key, unsigned modifiers) override;
    void unregisterKey(int id) override { registered.remove(id); }
    bool isRegistered(int id) const override { return registered.contains(id); }
    void press(int id) { emit activated(id); }
};

class FakeSound : public Sound {
public:
    int plays = 0;
    void playCapture() override { ++plays; }
};

class FakeMailClient : public MailClient {
public:
    Result result = Result::Sent;
    QStringList subjects;
    QStringList bodies;
    QStringList attachments;
    QStringList stillReading; // attachments a composer is still reading
    Result send(const QString &subject, const QString &body, const QString &attachment) override
    {
        subjects << subject;
        bodies << body;
        attachments << attachment;
        return result;
    }
    bool mayStillRead(const QString &attachment) override { return stillReading.contains(attachment); }
};

class FakeWindowHints : public WindowHints {
public:
    QVector<quintptr> keptOffTaskbar; // every window asked for, in order
    void keepOffTaskbar(quintptr nativeWindow, bool) override { keptOffTaskbar << nativeWindow; }
    QVector<QPair<quintptr, bool>> aboveDocks; // every request, in order
    void keepAboveDocks(quintptr nativeWindow, bool, bool on) override { aboveDocks << qMakePair(nativeWindow, on); }
};

// A platform of fakes; the raw pointers stay valid while the Platform lives.
struct FakePlatform {
    FakeRegistryKey *registry;
    FakeScreenGrabber *screen;
    FakeWindowTree *windows;
    FakeCursorSource *cursor;
    FakeHotKeys *hotKeys;
    FakeSound *sound;
    FakeMailClient *mail;
    FakeWindowHints *windowHints;
    Platform platform;
};

FakePlatform makeFakePlatform();

} // namespace orvex
