#include "document/EditHistory.h"

#include <gtest/gtest.h>

using namespace orvex;

namespace {

QImage picture(int n)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(0xFF000000u | quint32(n));
    return img;
}

int valueOf(const QImage &img)
{
    return int(img.pixel(0, 0) & 0xFFFFFF);
}

// A capture with `changes` changes after it; the picture holds its number.
struct Session {
    EditHistory history;
    QImage capture = picture(0);

    Session(int depth, int changes) : history(depth, true)
    {
        history.addFirstSnapshot(capture);
        for (int i = 1; i <= changes; ++i)
            change(i);
    }
    void change(int n)
    {
        capture.fill(0xFF000000u | quint32(n)); // drawn in place, as the tools do
        history.PushHistory(capture);
    }
};

} // namespace

TEST(EditHistory, DepthTenAfterTwelveChanges)
{
    Session s(10, 12);
    EXPECT_EQ(s.history.undoCount(), 11);
    int undos = 0;
    while (s.history.undoEnabled()) {
        ASSERT_TRUE(s.history.Undo(s.capture));
        ++undos;
        EXPECT_EQ(valueOf(s.capture), 12 - undos);
    }
    EXPECT_EQ(undos, 10);
    EXPECT_EQ(valueOf(s.capture), 2); // the oldest kept picture
    EXPECT_EQ(s.history.redoCount(), 10);
}

TEST(EditHistory, DepthOneKeepsTheLastTwoPictures)
{
    Session s(1, 2);
    ASSERT_EQ(s.history.undoCount(), 2);
    EXPECT_EQ(valueOf(s.history.UndoHistory()[0]), 1);
    EXPECT_EQ(valueOf(s.history.UndoHistory()[1]), 2);
    EXPECT_TRUE(s.history.Undo(s.capture));
    EXPECT_EQ(valueOf(s.capture), 1);
    EXPECT_FALSE(s.history.undoEnabled());
    // Undo with one snapshot changes nothing.
    EXPECT_FALSE(s.history.Undo(s.capture));
    EXPECT_EQ(s.history.undoCount(), 1);
    EXPECT_EQ(s.history.redoCount(), 1);
    EXPECT_EQ(valueOf(s.capture), 1);
}

TEST(EditHistory, NewChangeAfterUndoEmptiesRedo)
{
    Session s(10, 3);
    s.history.Undo(s.capture);
    ASSERT_TRUE(s.history.redoEnabled());
    s.change(7);
    EXPECT_EQ(s.history.redoCount(), 0);
    EXPECT_FALSE(s.history.redoEnabled());
    EXPECT_FALSE(s.history.Redo(s.capture));
    EXPECT_EQ(valueOf(s.capture), 7);
    EXPECT_EQ(s.history.undoCount(), 4); // 0, 1, 2, 7
}

TEST(EditHistory, UndoTwiceRedoTwiceReturnsTheSamePicture)
{
    Session s(10, 3);
    const QImage before = s.capture.copy();
    s.history.Undo(s.capture);
    s.history.Undo(s.capture);
    EXPECT_EQ(valueOf(s.capture), 1);
    // Newest undone first: 2, then 3.
    ASSERT_TRUE(s.history.Redo(s.capture));
    EXPECT_EQ(valueOf(s.capture), 2);
    ASSERT_TRUE(s.history.Redo(s.capture));
    EXPECT_EQ(s.capture, before);
    EXPECT_FALSE(s.history.redoEnabled());
    EXPECT_EQ(s.history.undoCount(), 4);
}

TEST(EditHistory, SnapshotsMoveWithoutCopiesAndStayIndependent)
{
    Session s(10, 2);
    const qint64 held = s.history.memoryBytes();
    s.history.Undo(s.capture);
    s.history.Redo(s.capture);
    EXPECT_EQ(s.history.memoryBytes(), held); // moved between the lists, not copied
    EXPECT_EQ(valueOf(s.capture), 2);
    // Drawing on the picture leaves the snapshot alone.
    s.capture.fill(0xFF0000FFu);
    EXPECT_EQ(valueOf(s.history.UndoHistory().back()), 2);
    // A pushed snapshot does not follow later drawing either.
    s.history.PushHistory(s.capture);
    s.capture.fill(0xFF00FF00u);
    EXPECT_EQ(valueOf(s.history.UndoHistory().back()), 0xFF);
    // Four snapshots after the drawing: 0, 1, 2, 0xFF.
    const std::deque<QImage> all = s.history.UndoHistory();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(valueOf(all[0]), 0);
    EXPECT_EQ(valueOf(all[1]), 1);
    EXPECT_EQ(valueOf(all[2]), 2);
    EXPECT_EQ(valueOf(all[3]), 0xFF);
}

// A change that leaves the picture as it was records nothing, however often
// it comes (Clear All pressed again and again), so that it pushes no real
// change out of the history and keeps what can be redone.
TEST(EditHistory, AnUnchangedPictureRecordsNothing)
{
    Session s(10, 1);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        s.capture.fill(0xFF000000u); // the capture again
        EXPECT_EQ(s.history.PushHistory(s.capture), i == 0);
    }
    EXPECT_EQ(s.history.undoCount(), 3); // 0, 1, 0
    ASSERT_TRUE(s.history.Undo(s.capture));
    EXPECT_EQ(valueOf(s.capture), 1) << "the real change comes back with one Undo";

    // Drawn again in place with the same colour, or not touched at all: no
    // snapshot, and the undone picture can still be redone.
    s.capture.fill(0xFF000001u);
    EXPECT_FALSE(s.history.PushHistory(s.capture));
    EXPECT_FALSE(s.history.PushHistory(s.capture));
    EXPECT_EQ(s.history.redoCount(), 1);
    ASSERT_TRUE(s.history.Redo(s.capture));
    EXPECT_EQ(valueOf(s.capture), 0);

    // One pixel is a change.
    s.capture.setPixel(7, 5, 0xFF123456u);
    EXPECT_TRUE(s.history.PushHistory(s.capture));
    EXPECT_EQ(s.history.undoCount(), 4);
}

TEST(EditHistory, FirstSnapshotAndInactiveUndo)
{
    EditHistory h(10, false);
    QImage cap = picture(5);
    h.addFirstSnapshot(cap);
    EXPECT_EQ(h.undoCount(), 1);
    EXPECT_FALSE(h.PushHistory(cap));
    EXPECT_EQ(h.undoCount(), 1);
    EXPECT_FALSE(h.undoEnabledOnShow());
    EXPECT_FALSE(h.undoEnabled());
}

TEST(EditHistory, OptionsResetRules)
{
    // Depth changed: everything goes, the current picture stays.
    Session s(10, 3);
    s.history.Undo(s.capture);
    EXPECT_TRUE(s.history.applyOptions(true, 5, &s.capture));
    EXPECT_EQ(s.history.undoCount(), 1);
    EXPECT_EQ(s.history.redoCount(), 0);
    EXPECT_EQ(valueOf(s.history.UndoHistory()[0]), 2);
    EXPECT_EQ(s.history.depth(), 5);
    EXPECT_FALSE(s.history.undoEnabled());

    // Same settings: nothing happens.
    Session t(10, 3);
    EXPECT_FALSE(t.history.applyOptions(true, 10, &t.capture));
    EXPECT_EQ(t.history.undoCount(), 4);

    // Undo switched off, even with the same depth.
    EXPECT_TRUE(t.history.applyOptions(false, 10, &t.capture));
    EXPECT_EQ(t.history.undoCount(), 1);
    EXPECT_FALSE(t.history.active());

    // Outside a desktop capture nothing is kept for the next one.
    EXPECT_TRUE(t.history.applyOptions(true, 20, nullptr));
    EXPECT_EQ(t.history.undoCount(), 0);

    t.history.addFirstSnapshot(picture(9));
    t.history.clear();
    EXPECT_EQ(t.history.undoCount(), 0);
    EXPECT_EQ(t.history.redoCount(), 0);
}
