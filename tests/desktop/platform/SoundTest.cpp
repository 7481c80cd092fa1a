#include "platform/linux/CanberraSound.h"

#include <QFile>
#include <QTemporaryDir>

#include <canberra.h>
#include <gtest/gtest.h>

using namespace orvex;

// The desktop of these tests has a null ALSA device (~/.asoundrc), on which
// canberra plays for real but silently.
TEST(Sound, TheBundledCaptureSoundPlays)
{
    QFile res(":/capture.wav");
    ASSERT_TRUE(res.open(QIODevice::ReadOnly));
    const QByteArray wav = res.readAll();
    EXPECT_TRUE(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE");
    EXPECT_LT(wav.size(), 40 * 1024);

    CanberraSound sound;
    for (int i = 0; i < 3; ++i) {
        sound.playCapture();
        sound.waitUntilPlayed();
        // canberra decoded the file and a playback is under way.
        EXPECT_EQ(sound.lastResult(), CA_SUCCESS) << ca_strerror(sound.lastResult());
    }
    QFile played(sound.playedFile());
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    EXPECT_EQ(played.readAll(), wav);

    // Someone cleans the runtime folder: the file is provided again.
    ASSERT_TRUE(QFile::remove(sound.playedFile()));
    sound.playCapture();
    sound.waitUntilPlayed();
    EXPECT_EQ(sound.lastResult(), CA_SUCCESS) << ca_strerror(sound.lastResult());
}

TEST(Sound, AMissingSoundIsSilentlySkipped)
{
    QTemporaryDir dir;
    CanberraSound sound(dir.filePath("none.wav"));
    sound.playCapture();
    sound.waitUntilPlayed();
    EXPECT_NE(sound.lastResult(), CA_SUCCESS);

    // Not a sound at all: canberra refuses it, quietly.
    QFile junk(dir.filePath("junk.wav"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a wave file");
    junk.close();
    CanberraSound bad(junk.fileName());
    bad.playCapture();
    bad.waitUntilPlayed();
    EXPECT_LT(bad.lastResult(), 0);
}

// Plays are handed to a thread of the sound's own: several asked for at once
// (captures in quick succession) are all played, and one asked for just
// before the end is handed over before the sound object goes.
TEST(Sound, PlaysAskedForTogetherAndAtTheEndAreHandedOver)
{
    {
        CanberraSound sound;
        for (int i = 0; i < 5; ++i)
            sound.playCapture();
        sound.waitUntilPlayed();
        EXPECT_EQ(sound.lastResult(), CA_SUCCESS) << ca_strerror(sound.lastResult());
    }
    QTemporaryDir dir;
    QFile::copy(":/capture.wav", dir.filePath("capture.wav"));
    {
        CanberraSound last(dir.filePath("capture.wav"));
        last.playCapture();
    }                   // ends without waiting: no hang, no crash
    CanberraSound idle; // never played: nothing to end
}
