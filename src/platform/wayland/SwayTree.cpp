/*
 * Reads sway's JSON replies into plain structures. parseSwayTree walks the tree from the root,
 * passing down whether the current workspace is shown, so every view below a hidden workspace or
 * the scratchpad is skipped. Each view that counts becomes a SwayWindow, and a focused one is also
 * kept apart. The walk stops below kMaxDepth levels and once kMaxWindows windows are collected.
 * parseSwayWorkspaces keeps the non-empty rectangles of the visible workspaces.
 */
#include "platform/wayland/SwayTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvex::wayland {

namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxWindows = 4096;

// Missing keys read as 0, so an absent or malformed rectangle becomes an empty QRect at the
// origin.
QRect rectOf(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    return QRect(o.value(QLatin1String("x")).toInt(), o.value(QLatin1String("y")).toInt(),
                 o.value(QLatin1String("width")).toInt(), o.value(QLatin1String("height")).toInt());
}

// A view is a tiled or floating container with a positive pid or an app_id key.
bool isView(const QJsonObject &node)
{
    const QString type = node.value(QLatin1String("type")).toString();
    if (type != QLatin1String("con") && type != QLatin1String("floating_con"))
        return false;
    // Containers that only split the space have children and no program.
    return node.value(QLatin1String("pid")).toInteger() > 0 || node.contains(QLatin1String("app_id"));
}

SwayWindow windowOf(const QJsonObject &node)
{
    SwayWindow w;
    w.id = node.value(QLatin1String("id")).toInteger();
    w.title = node.value(QLatin1String("name")).toString();
    w.className = node.value(QLatin1String("app_id")).toString();
    if (w.className.isEmpty())
        w.className =
            node.value(QLatin1String("window_properties")).toObject().value(QLatin1String("class")).toString();
    w.pid = node.value(QLatin1String("pid")).toInteger();
    w.focused = node.value(QLatin1String("focused")).toBool();
    const QRect rect = rectOf(node.value(QLatin1String("rect")));
    // The title bar sits above the node's rectangle, which leaves it out.
    const int title = std::max(0, rectOf(node.value(QLatin1String("deco_rect"))).height());
    // Example: rect y=100 height 500 with a deco_rect 20 high gives a frame from y=80, 520 high.
    w.frame = rect.adjusted(0, -title, 0, 0);
    const QRect inner = rectOf(node.value(QLatin1String("window_rect")));
    // window_rect is relative to rect: rect at (10,50) and window_rect at (2,0) put the content at
    // (12,50); with no window_rect the content is the whole rect.
    w.content = inner.isEmpty() ? rect : inner.translated(rect.topLeft());
    return w;
}

void walk(const QJsonObject &node, int depth, bool visible, SwayWindows &out)
{
    // The count is checked on entry and at most one window is added per call, so the list never
    // exceeds kMaxWindows.
    if (depth > kMaxDepth || out.windows.size() >= kMaxWindows)
        return;
    const QString type = node.value(QLatin1String("type")).toString();
    // Visibility is decided anew at each workspace; nodes above any workspace (root, outputs) keep
    // the initial true, and a workspace without a visible key counts as shown.
    if (type == QLatin1String("workspace")) {
        // Hidden workspaces and the scratchpad are not on the screen.
        visible = node.value(QLatin1String("visible")).toBool(true) &&
                  node.value(QLatin1String("name")).toString() != QLatin1String("__i3_scratch");
    }
    if (isView(node) && visible) {
        SwayWindow w = windowOf(node);
        // When several views claim focus, the last one visited wins.
        if (w.focused)
            out.focused = w;
        out.windows.append(std::move(w));
    }
    // Tiled and floating children are both walked; a missing key gives an empty array.
    for (const char *key : {"nodes", "floating_nodes"}) {
        const QJsonArray children = node.value(QLatin1String(key)).toArray();
        for (const QJsonValue &c : children)
            walk(c.toObject(), depth + 1, visible, out);
    }
}

} // namespace

SwayWindows parseSwayTree(const QByteArray &json)
{
    SwayWindows out;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // Invalid JSON gives a null document, which is not an object, so the result is empty.
    if (!doc.isObject())
        return out;
    walk(doc.object(), 0, true, out);
    return out;
}

QVector<QRect> parseSwayWorkspaces(const QByteArray &json)
{
    QVector<QRect> out;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isArray())
        return out;
    for (const QJsonValue &v : doc.array()) {
        const QJsonObject ws = v.toObject();
        // Here a workspace without a visible key counts as hidden, unlike in walk.
        if (ws.value(QLatin1String("visible")).toBool()) {
            const QRect r = rectOf(ws.value(QLatin1String("rect")));
            if (!r.isEmpty())
                out.append(r);
        }
    }
    return out;
}

} // namespace orvex::wayland
