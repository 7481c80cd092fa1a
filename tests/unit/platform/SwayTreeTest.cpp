#include "platform/wayland/SwayTree.h"

#include <gtest/gtest.h>

using namespace orvex::wayland;

namespace {

// Trimmed from a real reply of sway 1.7: a tiled window with a title bar,
// a floating one, a window on a hidden workspace and one in the scratchpad.
const char kTree[] = R"({
 "id": 1, "type": "root", "rect": {"x":0,"y":0,"width":1600,"height":900},
 "nodes": [
  {"id": 2, "type": "output", "name": "__i3", "nodes": [
    {"id": 3, "type": "workspace", "name": "__i3_scratch", "floating_nodes": [
      {"id": 40, "type": "floating_con", "pid": 99, "app_id": "scratch",
       "rect": {"x":0,"y":0,"width":10,"height":10}}]}]},
  {"id": 4, "type": "output", "name": "HEADLESS-1", "nodes": [
    {"id": 5, "type": "workspace", "name": "1", "visible": true,
     "nodes": [
      {"id": 6, "type": "con", "name": "Editor", "app_id": "editor", "pid": 123, "focused": true,
       "rect": {"x":0,"y":25,"width":800,"height":852},
       "window_rect": {"x":2,"y":0,"width":796,"height":850},
       "deco_rect": {"x":0,"y":0,"width":800,"height":25}},
      {"id": 7, "type": "con", "layout": "splitv", "nodes": [
        {"id": 8, "type": "con", "name": "xterm", "app_id": null, "pid": 124,
         "window_properties": {"class": "XTerm"},
         "rect": {"x":800,"y":25,"width":800,"height":852},
         "window_rect": {"x":2,"y":0,"width":796,"height":850},
         "deco_rect": {"x":0,"y":0,"width":800,"height":25}}]}],
     "floating_nodes": [
      {"id": 9, "type": "floating_con", "name": "Dialog", "app_id": "dialog", "pid": 125,
       "rect": {"x":632,"y":268,"width":335,"height":342},
       "window_rect": {"x":2,"y":0,"width":331,"height":340},
       "deco_rect": {"x":632,"y":243,"width":335,"height":25}}]},
    {"id": 10, "type": "workspace", "name": "2", "visible": false, "nodes": [
      {"id": 11, "type": "con", "app_id": "hidden", "pid": 126, "rect": {"x":0,"y":0,"width":5,"height":5}}]}]}]
})";

} // namespace

TEST(SwayTree, ViewsOnVisibleWorkspacesWithFrameAndContent)
{
    const SwayWindows w = parseSwayTree(kTree);
    ASSERT_EQ(w.windows.size(), 3) << "split containers, hidden workspaces and the scratchpad are left out";
    ASSERT_TRUE(w.focused);
    EXPECT_EQ(w.focused->id, 6);
    EXPECT_EQ(w.focused->className, QStringLiteral("editor"));
    EXPECT_EQ(w.focused->pid, 123);
    // The title bar above the node's rectangle belongs to the frame.
    EXPECT_EQ(w.focused->frame, QRect(0, 0, 800, 877));
    // The content is relative to the node.
    EXPECT_EQ(w.focused->content, QRect(2, 25, 796, 850));
    // An Xwayland window's class stands in for the app_id.
    EXPECT_EQ(w.windows[1].className, QStringLiteral("XTerm"));
    // A floating window's title bar is given in absolute coordinates; only
    // its height counts.
    EXPECT_EQ(w.windows[2].frame, QRect(632, 243, 335, 367));
    EXPECT_EQ(w.windows[2].content, QRect(634, 268, 331, 340));
}

TEST(SwayTree, RepliesThatAreNotATreeGiveNothing)
{
    for (const char *reply : {"", "not json", "[1,2,3]", "{\"nodes\": 5}", "{\"nodes\": [1, \"x\", null]}"}) {
        const SwayWindows w = parseSwayTree(reply);
        EXPECT_TRUE(w.windows.isEmpty()) << reply;
        EXPECT_FALSE(w.focused) << reply;
    }
}

TEST(SwayTree, NestingIsBounded)
{
    // A reply nested far deeper than any real tree is read only so far.
    QByteArray deep;
    for (int i = 0; i < 500; ++i)
        deep += R"({"type":"con","pid":1,"focused":true,"rect":{"x":0,"y":0,"width":1,"height":1},"nodes":[)";
    deep += "{}";
    for (int i = 0; i < 500; ++i)
        deep += "]}";
    const SwayWindows w = parseSwayTree(deep);
    EXPECT_LE(w.windows.size(), 65);
}

TEST(SwayTree, WorkspacesOnTheScreenGiveTheWorkArea)
{
    const char reply[] = R"([
      {"name":"1","visible":true,"rect":{"x":0,"y":0,"width":1600,"height":877}},
      {"name":"2","visible":false,"rect":{"x":0,"y":0,"width":1600,"height":877}},
      {"name":"3","visible":true,"rect":{"x":1600,"y":30,"width":1280,"height":994}}])";
    const QVector<QRect> spaces = parseSwayWorkspaces(reply);
    EXPECT_EQ(spaces, (QVector<QRect>{QRect(0, 0, 1600, 877), QRect(1600, 30, 1280, 994)}));
    EXPECT_TRUE(parseSwayWorkspaces("{}").isEmpty());
}
