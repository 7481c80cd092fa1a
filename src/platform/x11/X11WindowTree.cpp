/*
 * Answers questions about X windows for the platform-neutral window tree by querying the server
 * over a shared XConnection. activeWindow reads the root's _NET_ACTIVE_WINDOW and walks up to the
 * root's direct child; taskbarWindow searches the stack for a strut or dock type; windowRect and
 * windowTree measure windows in root coordinates. windowTree lists the window and then its visible
 * descendants depth first, through the recursive appendChildren. Most methods send all requests
 * before reading any reply, so the server's round trips overlap. A null or closed connection makes
 * each public method except topLevelOf return nothing.
 */
#include "platform/x11/X11WindowTree.h"

#include <cstring>

namespace orvex {

using x11::Reply;

namespace {

// Returns the second string of a WM_CLASS reply, or empty for a missing reply, a non-8-bit format
// or a value without a first NUL.
QString classPart(const xcb_get_property_reply_t *r)
{
    // WM_CLASS is "instance\0class\0".
    if (!r || r->format != 8)
        return {};
    const char *data = static_cast<const char *>(xcb_get_property_value(r));
    const int len = xcb_get_property_value_length(r);
    // The first NUL ends the instance name; without one there is no class part.
    const void *nul = std::memchr(data, 0, std::size_t(len));
    if (!nul)
        return {};
    const char *cls = static_cast<const char *>(nul) + 1;
    // Bytes left after that NUL; a value like "xterm\0" leaves 0 and gives an empty class.
    const int rest = int(data + len - cls);
    if (rest <= 0)
        return {};
    const void *end = std::memchr(cls, 0, std::size_t(rest));
    // For "xterm\0XTerm\0" this gives "XTerm"; a class part without its closing NUL takes the
    // remaining bytes.
    return QString::fromLatin1(cls, end ? int(static_cast<const char *>(end) - cls) : rest);
}

// Bounds both the upward walk in topLevelOf and the recursion in appendChildren, so a deep or
// looping tree cannot run on.
constexpr int kMaxWindowDepth = 64;

} // namespace

X11WindowTree::X11WindowTree(std::shared_ptr<x11::XConnection> x) : m_x(std::move(x)) {}

// Climbs parent links until the parent is the root, giving the root's direct child, which is the
// window manager's frame when there is one; a failed query, the root itself, or more than
// kMaxWindowDepth steps gives nothing.
std::optional<NativeWindow> X11WindowTree::topLevelOf(xcb_window_t w)
{
    xcb_connection_t *c = m_x->get();
    const xcb_window_t root = m_x->root();
    for (int i = 0; i < kMaxWindowDepth && w != XCB_WINDOW_NONE && w != root; ++i) {
        Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
        if (!t)
            return std::nullopt;
        if (t->parent == root)
            return w;
        w = t->parent;
    }
    return std::nullopt;
}

std::optional<NativeWindow> X11WindowTree::activeWindow()
{
    if (!m_x || !m_x->usable())
        return std::nullopt;
    // Only the first item is fetched; the property holds a single window.
    const std::vector<std::uint32_t> active = m_x->property32(m_x->root(), m_x->atom("_NET_ACTIVE_WINDOW"),
                                                              XCB_ATOM_WINDOW, 1);
    // Zero or the root means no window is active.
    if (active.empty() || active[0] == XCB_WINDOW_NONE || active[0] == m_x->root())
        return std::nullopt;
    return topLevelOf(active[0]);
}

// Returns the top-level window holding the first dock found, searching at most three levels deep
// and topmost first within each level.
std::optional<NativeWindow> X11WindowTree::taskbarWindow()
{
    if (!m_x || !m_x->usable())
        return std::nullopt;
    xcb_connection_t *c = m_x->get();
    const xcb_window_t root = m_x->root();
    const xcb_atom_t strut = m_x->atom("_NET_WM_STRUT");
    const xcb_atom_t strutPartial = m_x->atom("_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t type = m_x->atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = m_x->atom("_NET_WM_WINDOW_TYPE_DOCK");

    // The root's children come from the server in stacking order, bottom first.
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return std::nullopt;

    // Docks are either top-level themselves or sit a few levels inside a
    // frame of the window manager (icewm's taskbar: frame, taskbar frame,
    // taskbar; it is not listed among the clients).  Search the top-levels
    // from the top of the stack downwards, a level at a time.
    struct Candidate {
        xcb_window_t window;
        xcb_window_t topLevel;
    };
    std::vector<Candidate> level;
    {
        const xcb_window_t *kids = xcb_query_tree_children(tree.get());
        const int n = xcb_query_tree_children_length(tree.get());
        std::vector<xcb_get_window_attributes_cookie_t> attrs;
        for (int i = 0; i < n; ++i)
            attrs.push_back(xcb_get_window_attributes(c, kids[i]));
        // Walking backwards puts the topmost viewable top-level first in `level`, so the first
        // dock found is the highest one.
        for (int i = n - 1; i >= 0; --i) {
            Reply<xcb_get_window_attributes_reply_t> a(
                xcb_get_window_attributes_reply(c, attrs[std::size_t(i)], nullptr));
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
                level.push_back({kids[i], kids[i]});
        }
    }

    // True when a 32-bit property has any non-zero item; an all-zero strut reserves no screen edge
    // and does not count.
    auto nonZero = [](const xcb_get_property_reply_t *r) {
        if (!r || r->format != 32)
            return false;
        const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(r));
        const int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n; ++i)
            if (v[i])
                return true;
        return false;
    };

    // Each pass sends every request for the whole level, then reads the replies in the same order,
    // and gathers the children that form the next level.
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        struct Pending {
            xcb_get_property_cookie_t strut, partial, type;
            xcb_query_tree_cookie_t tree;
        };
        std::vector<Pending> pending;
        pending.reserve(level.size());
        // 4 and 12 are the item counts of the two strut properties; up to 16 window-type atoms are
        // read.
        for (const Candidate &w : level)
            pending.push_back({xcb_get_property(c, 0, w.window, strut, XCB_ATOM_CARDINAL, 0, 4),
                               xcb_get_property(c, 0, w.window, strutPartial, XCB_ATOM_CARDINAL, 0, 12),
                               xcb_get_property(c, 0, w.window, type, XCB_ATOM_ATOM, 0, 16),
                               xcb_query_tree(c, w.window)});
        std::optional<NativeWindow> found;
        std::vector<Candidate> next;
        for (std::size_t i = 0; i < level.size(); ++i) {
            Reply<xcb_get_property_reply_t> s(xcb_get_property_reply(c, pending[i].strut, nullptr));
            Reply<xcb_get_property_reply_t> p(xcb_get_property_reply(c, pending[i].partial, nullptr));
            Reply<xcb_get_property_reply_t> t(xcb_get_property_reply(c, pending[i].type, nullptr));
            Reply<xcb_query_tree_reply_t> q(xcb_query_tree_reply(c, pending[i].tree, nullptr));
            // A strut on either property marks a dock before the window type is checked.
            bool isDock = nonZero(s.get()) || nonZero(p.get());
            // If _NET_WM_WINDOW_TYPE_DOCK could not be interned, the type never matches and only
            // struts count.
            if (!isDock && t && t->format == 32) {
                const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(t.get()));
                const int n = xcb_get_property_value_length(t.get()) / 4;
                for (int k = 0; k < n; ++k)
                    isDock = isDock || (dock != XCB_ATOM_NONE && atoms[k] == dock);
            }
            // Candidates are in top-first order, so the first match is kept; the remaining replies
            // are still read so that no cookie is left unread.
            if (isDock && !found)
                found = level[i].topLevel;
            if (q) {
                const xcb_window_t *kids = xcb_query_tree_children(q.get());
                const int n = xcb_query_tree_children_length(q.get());
                // Children are queued topmost first and inherit their top-level, so a dock found
                // deep inside a frame reports the frame.
                for (int k = n - 1; k >= 0; --k)
                    next.push_back({kids[k], level[i].topLevel});
            }
        }
        if (found)
            return found;
        // A dock found at a shallower level always wins over deeper ones.
        level = std::move(next);
    }
    return std::nullopt;
}

// Gives the outer rectangle, border included, in root coordinates; nothing for a null window or
// when either request fails.
std::optional<QRect> X11WindowTree::windowRect(NativeWindow w)
{
    if (!m_x || !m_x->usable() || w == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_connection_t *c = m_x->get();
    auto gc = xcb_get_geometry(c, w);
    auto tc = xcb_translate_coordinates(c, w, m_x->root(), 0, 0);
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, gc, nullptr));
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(c, tc, nullptr));
    if (!g || !t)
        return std::nullopt;
    // The translated point is the inside corner; the outer bounds include
    // the border.
    const int bw = g->border_width;
    // With border 2, inside corner (100, 50) and size 300 x 200 this gives (98, 48, 304, 204).
    return QRect(t->dst_x - bw, t->dst_y - bw, g->width + 2 * bw, g->height + 2 * bw);
}

// Empty when the window cannot be measured; that check also ensures the connection exists before
// it is used below.
QVector<WindowInfo> X11WindowTree::windowTree(NativeWindow w)
{
    QVector<WindowInfo> out;
    const std::optional<QRect> bounds = windowRect(w);
    if (!bounds)
        return out;
    xcb_connection_t *c = m_x->get();
    // 64 items of a format-8 read are 256 bytes, enough for a class name.
    auto cc = xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
    auto gc = xcb_get_geometry(c, w);
    Reply<xcb_get_property_reply_t> cls(xcb_get_property_reply(c, cc, nullptr));
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, gc, nullptr));
    out.push_back({w, classPart(cls.get()), *bounds});
    // A failed geometry reply is treated as no border; the children are clipped to the window's
    // inside.
    const int bw = g ? g->border_width : 0;
    const QRect inner = bounds->adjusted(bw, bw, -bw, -bw);
    appendChildren(w, inner.topLeft(), inner, out, 1);
    return out;
}

// Depth first, so that for any point the last listed window containing it is
// the one on top: a window's descendants come right after it and before its
// higher siblings.
void X11WindowTree::appendChildren(xcb_window_t parent, QPoint origin, const QRect &clip, QVector<WindowInfo> &out,
                                   int depth)
{
    // Depth 1 is the direct children of the window passed to windowTree.
    if (depth > kMaxWindowDepth)
        return;
    xcb_connection_t *c = m_x->get();
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
    if (!tree)
        return;
    const xcb_window_t *kids = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());

    struct Pending {
        xcb_get_window_attributes_cookie_t attrs;
        xcb_get_geometry_cookie_t geometry;
        xcb_get_property_cookie_t cls;
    };
    std::vector<Pending> pending;
    pending.reserve(std::size_t(n));
    // Three requests per child are queued before any reply is read; pending[i] belongs to kids[i].
    for (int i = 0; i < n; ++i)
        pending.push_back({xcb_get_window_attributes(c, kids[i]), xcb_get_geometry(c, kids[i]),
                           xcb_get_property(c, 0, kids[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64)});

    struct Child {
        xcb_window_t window;
        QString className;
        QRect outer;
        int border;
    };
    std::vector<Child> visible;
    for (int i = 0; i < n; ++i) {
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, pending[std::size_t(i)].attrs, nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, pending[std::size_t(i)].geometry, nullptr));
        Reply<xcb_get_property_reply_t> cls(xcb_get_property_reply(c, pending[std::size_t(i)].cls, nullptr));
        // Unmapped, hidden-by-parent and input-only children are dropped along with their whole
        // subtree.
        if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        const int bw = g->border_width;
        // g->x and g->y are the child's outer corner relative to the parent's inside, so adding
        // `origin` (the parent's inside corner in root coordinates) gives root coordinates.
        visible.push_back({kids[i], classPart(cls.get()),
                           QRect(origin.x() + g->x, origin.y() + g->y, g->width + 2 * bw, g->height + 2 * bw), bw});
    }
    // Bottom-first stacking order, so higher siblings come later in `out`.
    for (const Child &child : visible) {
        // A child entirely outside what its ancestors show is skipped together with its
        // descendants.
        const QRect shown = child.outer & clip;
        if (shown.isEmpty())
            continue;
        out.push_back({child.window, child.className, shown});
        const QRect inner = child.outer.adjusted(child.border, child.border, -child.border, -child.border);
        // Grandchildren are clipped to both this child's inside and the clip so far.
        appendChildren(child.window, inner.topLeft(), inner & clip, out, depth + 1);
    }
}

} // namespace orvex
