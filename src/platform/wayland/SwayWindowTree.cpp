/*
 * Answers WindowTree queries from the last GET_TREE reply kept in m_last, asking sway again when a
 * window is missing or the focused window is wanted. Every rectangle handed out passes through
 * m_toPixels first.
 */
#include "platform/wayland/SwayWindowTree.h"

namespace orvex::wayland {

SwayWindowTree::SwayWindowTree(SwayIpc ipc, std::function<QRect(const QRect &)> toPixels)
    : m_ipc(std::move(ipc)), m_toPixels(std::move(toPixels))
{}

bool SwayWindowTree::answers() const
{
    return m_ipc.request(SwayIpc::GetVersion).has_value();
}

void SwayWindowTree::refresh()
{
    const std::optional<QByteArray> reply = m_ipc.request(SwayIpc::GetTree);
    // A failed request empties the cache instead of keeping stale windows.
    m_last = reply ? parseSwayTree(*reply) : SwayWindows();
}

const SwayWindow *SwayWindowTree::find(NativeWindow w)
{
    // Looks in the cache, refreshes on a miss and looks once more; the pointer it returns stays
    // valid only until the next refresh.
    for (int pass = 0; pass < 2; ++pass) {
        for (const SwayWindow &s : m_last.windows)
            if (NativeWindow(s.id) == w)
                return &s;
        refresh();
    }
    return nullptr;
}

std::optional<NativeWindow> SwayWindowTree::activeWindow()
{
    refresh();
    if (!m_last.focused)
        return std::nullopt;
    return NativeWindow(m_last.focused->id);
}

std::optional<QRect> SwayWindowTree::windowRect(NativeWindow w)
{
    const SwayWindow *s = find(w);
    if (!s)
        return std::nullopt;
    return m_toPixels(s->frame);
}

QVector<WindowInfo> SwayWindowTree::windowTree(NativeWindow w)
{
    const SwayWindow *s = find(w);
    if (!s)
        return {};
    // The frame, then what the program draws inside it: the two parts a
    // user can pick in a window capture.
    QVector<WindowInfo> tree{{w, s->className, m_toPixels(s->frame)}};
    const QRect content = m_toPixels(s->content);
    // The content becomes a second entry only when it is non-empty and differs from the frame.
    if (content != tree.first().bounds && !content.isEmpty())
        tree.append({w, s->className, content});
    return tree;
}

QVector<QRect> swayWorkspaces(const SwayIpc &ipc)
{
    const std::optional<QByteArray> reply = ipc.request(SwayIpc::GetWorkspaces);
    return reply ? parseSwayWorkspaces(*reply) : QVector<QRect>();
}

} // namespace orvex::wayland
