/*
 * Shared test support for the Options dialog. RecordingHost logs each request the dialog makes of
 * the program as one text line in calls, and logs error texts in errors. ScriptedChoosers answers
 * the colour, file and folder dialogs from queues. Fixture builds a fake 1600x900 screen, a
 * settings record and a TOptionForm wired to both. A test seeds Fixture's record or queues, calls
 * run with steps that execute inside the dialog's modal loop, then inspects settings, flip,
 * output, calls and errors.
 */
#pragma once

// What the Options dialog's widget tests share: a host that records what the
// dialog asks of the program, scripted common dialogs, and a fixture that
// opens the dialog over a settings record on the fake platform.

#include "options/OptionChoosers.h"
#include "options/OptionForm.h"
#include "options/OptionSamples.h"

#include "app/HotKeyController.h"
#include "app/HotKeyText.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

namespace orvex::test {

// Records what the dialog asks of the rest of the program.  Hot keys are
// replaced on the fake platform by the program's own hot-key controller.
class RecordingHost : public OptionsHost {
public:
    // The controller gets a state callback returning a default CommandState and a command callback
    // that ignores commands. Replaced hot keys therefore register on the fake platform without
    // running anything.
    RecordingHost(Settings &settings, Platform &platform)
        : m_keys(
              platform, settings, [] { return CommandState(); }, [](Command) {})
    {}

    // One line per host request, in call order. Tests compare exact strings such as "history 0 10
    // reset" or filter them by prefix.
    QStringList calls;
    QStringList errors;
    // Handed back by previewSource. Tests set its shape or captureImage before run to seed the
    // dialog's preview.
    OptionsPreviewSource preview;

    QString exeFolder() const override { return QStringLiteral("/home/user/Pictures/"); }
    int workAreaHeight() const override { return 874; }
    OptionsPreviewSource previewSource() const override { return preview; }
    bool createFolder(const QString &path) override
    {
        calls << "createFolder " + path;
        // The request is logged before the folder is made, so a failed mkpath still leaves the
        // call. The return value tells the dialog whether the folder now exists.
        return QDir().mkpath(path);
    }
    void showError(const QString &text) override { errors << text; }
    void setHistoryOptions(bool undoOn, int levels, bool reset) override
    {
        // undoOn prints as 1 or 0, and " reset" is added only when asked. For example, undo off at
        // depth 10 with reset gives "history 0 10 reset".
        calls << QStringLiteral("history %1 %2%3").arg(undoOn).arg(levels).arg(reset ? " reset" : "");
    }
    void replaceHotKeys(const QVector<int> &changed) override
    {
        // Lists each changed hot-key number after the name, e.g. "replaceHotKeys 4 5 6", then lets
        // the real controller re-register them on the fake platform.
        QString call = QStringLiteral("replaceHotKeys");
        for (int n : changed)
            call += QStringLiteral(" %1").arg(n);
        calls << call;
        m_keys.replaceHotKeys(changed);
    }
    void applyMenus() override { calls << "applyMenus"; }
    void setTextFieldWidth(int width) override { calls << QStringLiteral("setTextFieldWidth %1").arg(width); }
    void focusTextField() override { calls << "focusTextField"; }
    void setFramePen(Colour colour, int width, int style) override
    {
        // The colour prints as six hex digits padded with zeros, so 0x0000FF with width 2 and
        // style 0 gives "setFramePen 0000ff 2 0".
        calls << QStringLiteral("setFramePen %1 %2 %3").arg(colour, 6, 16, QLatin1Char('0')).arg(width).arg(style);
    }
    void setBackgroundColour(Colour colour) override
    {
        calls << QStringLiteral("setBackgroundColour %1").arg(colour, 6, 16, QLatin1Char('0'));
    }
    void loadCaptureCursor(const QString &file) override { calls << "loadCaptureCursor " + file; }
    // English and German are installed.
    QStringList ocrLanguages() const override { return {QStringLiteral("deu"), QStringLiteral("eng")}; }
    QString ocrHint(const QString &language) const override
    {
        // Checks each "+"-joined part and reports the first that is not installed. A trailing "+"
        // makes an empty part, so "eng+" yields "missing " with nothing after it. An empty result
        // means every part is installed.
        for (const QString &part : language.split(QLatin1Char('+')))
            if (!ocrLanguages().contains(part))
                return QStringLiteral("missing ") + part;
        return {};
    }

private:
    HotKeyController m_keys;
};

// Answers the common dialogs from queues and remembers how they were asked.
class ScriptedChoosers : public OptionChoosers {
public:
    // Each request takes the front answer. An empty queue answers as a cancel: no colour, or an
    // empty file or folder name.
    std::deque<std::optional<Colour>> colours;
    std::deque<QString> files;
    std::deque<QString> folders;
    // The start colour of every colour request, in order, showing what each button offered first.
    QVector<Colour> colourStarts;
    QStringList folderTitles;

    std::optional<Colour> chooseColour(QWidget *, Colour start) override
    {
        colourStarts << start;
        return pop(colours, std::optional<Colour>());
    }
    QString chooseCursorFile(QWidget *) override { return pop(files, QString()); }
    QString chooseFolder(QWidget *, const QString &title) override
    {
        folderTitles << title;
        return pop(folders, QString());
    }

private:
    template <typename T>
    static T pop(std::deque<T> &queue, T none)
    {
        if (queue.empty())
            return none;
        T v = queue.front();
        queue.pop_front();
        return v;
    }
};

// A .cur file holding one PNG image with its hot spot.
inline QByteArray cursorFile(int size, QPoint hotSpot, QRgb colour)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(colour);
    // The picture is stored as PNG bytes, which a CUR entry accepts in place of a bitmap.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    QByteArray f;
    auto le16 = [&](int v) { f.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto le32 = [&](quint32 v) { le16(int(v & 0xFFFF)), le16(int(v >> 16)); };
    // The 6-byte CUR header: reserved 0, type 2 for a cursor, and one image.
    le16(0), le16(2), le16(1);
    // Directory entry: width and height as one byte each, then a zero colour count and a zero
    // reserved byte.
    f.append(char(size)).append(char(size)).append(char(0)).append(char(0));
    // In a cursor entry, these two 16-bit fields hold the hot spot rather than planes and bit
    // depth.
    le16(hotSpot.x()), le16(hotSpot.y());
    // The image's byte count, then its offset: 6 header bytes plus one 16-byte entry put the PNG
    // at 22.
    le32(quint32(png.size())), le32(22);
    return f + png;
}

struct Fixture {
    // Members are built in declaration order, so fp and settings exist before host hands both to
    // its hot-key controller.
    FakePlatform fp = makeFakePlatform();
    Settings settings;
    // The flip choice passed to execute together with settings and output. Tests set it before run
    // and read it afterwards.
    int flip = 0;
    OutputOptions output;
    RecordingHost host{settings, fp.platform};
    // The form takes ownership through setChoosers. This pointer stays so tests can fill the
    // queues and read what was asked.
    ScriptedChoosers *choosers = new ScriptedChoosers;
    TOptionForm form;
    QTemporaryDir temp;

    Fixture()
    {
        // The work area stops at 874, the height the host also reports, so tests can tell
        // full-screen edges from work-area edges.
        fp.screen->screen = QImage(1600, 900, QImage::Format_RGB32);
        fp.screen->screen.fill(Qt::darkGray);
        fp.screen->work = QRect(0, 0, 1600, 874);
        QImage arrow(12, 12, QImage::Format_ARGB32_Premultiplied);
        arrow.fill(qRgb(0, 0, 255));
        // A blue 12x12 cursor with hot spot (3, 5). Preview tests locate it by subtracting the hot
        // spot from the point where it is drawn.
        fp.cursor->cursor = CursorPicture{arrow, QPoint(3, 5)};
        // An existing folder inside the temporary directory, so storing the record's own path
        // succeeds.
        settings.QuickSavePath = temp.path() + "/shots/";
        QDir().mkpath(settings.QuickSavePath);
        settings.PartRight = 1600;
        settings.PartBottom = 874;
        form.connectTo(fp.platform, host);
        form.setChoosers(std::unique_ptr<OptionChoosers>(choosers));
        // Registers the main window's hot keys first, as the program does, so a changed key
        // replaces an existing registration.
        for (const HotKeyRegistration &r : mainWindowHotKeys(settings))
            fp.hotKeys->registerKey(r.id, r.key, r.modifiers);
    }

    // Opens the dialog, runs `steps` in it, then ends it with OK or Cancel.
    bool run(const std::function<void(TOptionForm &)> &steps, bool ok)
    {
        // Queued with zero delay, so it runs once execute's modal loop is processing events.
        // Capturing by reference works because execute blocks until the click ends the dialog.
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &form);
            steps(form);
            // Button1 is OK and Button2 is Cancel. The click ends execute, whose result run
            // returns.
            QTest::mouseClick(ok ? form.Button1 : form.Button2, Qt::LeftButton);
        });
        return form.execute({settings, flip, output});
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // Writes into the temporary directory and returns the full path, for use in settings
        // fields and chooser queues.
        QFile f(temp.path() + "/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
};

// Picks an entry of a drop-down list with the keyboard, as a user would.
inline void choose(QComboBox *combo, int index)
{
    combo->setFocus();
    // Starts from the first entry and steps down index times, so each step goes through keyboard
    // handling. The assert fails if the list did not land on index.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), index);
}

inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Selects and deletes the old text, then types key by key, so any validator sees each
    // character and can refuse it.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline const TOptionForm::HotKeyRowWidgets &row(TOptionForm &f, int hotKey)
{
    // Maps a hot-key number to its row position through kHotKeyRows. Throws std::logic_error when
    // no row has that number.
    for (int i = 0; i < kHotKeyRowCount; ++i)
        if (kHotKeyRows[i].hotKey == hotKey)
            return f.HotKeyRows[i];
    throw std::logic_error("no such row");
}

} // namespace orvex::test
