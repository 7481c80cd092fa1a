/*
 * Builds the vertical tool bar and the history bar from two tables whose pointer-to-member columns
 * store each new button in the panel's fields. Buttons with an editor tool join one exclusive
 * group keyed by that tool's enum value. check() puts one of them down without a click, while
 * press() clicks as the user would and so sends toolButtonClicked. Rows without a tool button
 * start disabled, except zoom, and are wired to their own signals. The history bar wires each
 * button straight to the signal named in its row.
 */
#include "editor/toolbox/ToolButtonPanel.h"

#include "editor/toolbox/ToolboxButton.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QToolButton>

#include <optional>

namespace orvex {

namespace {

// The tool bar's buttons, top to bottom.  A button without a tool button of
// the toolbox rules is not in the tool group: the zoom button opens and
// closes its window whatever the tool, the eye dropper and Clear rectangle
// are enabled by the state.
struct ToolButtonRow {
    QToolButton *TToolButtonPanel::*button;
    const char *name;
    const char *hint;
    const char *picture;
    bool checkable;
    // Set only for buttons that join the exclusive tool group; its value becomes the group id.
    std::optional<EditorTool> tool;
    // Set only for buttons that start enabled and report toolButtonClicked when clicked.
    std::optional<ToolButton> toolButton;
};
const ToolButtonRow kToolButtons[] = {
    {&TToolButtonPanel::ButZoom, "ButZoom", "Zoom", "zoom", true, std::nullopt, std::nullopt},
    {&TToolButtonPanel::ButSelRect, "ButSelRect", "Select shape", "select", true, EditorTool::Select,
     ToolButton::SelRect},
    {&TToolButtonPanel::ButPen, "ButPen", "Pencil", "pencil", true, EditorTool::Pencil, ToolButton::Pen},
    {&TToolButtonPanel::ButFigure, "ButFigure", "Lines, arrows, rectangles, ellipses", "figure", true,
     EditorTool::Figure, ToolButton::Figure},
    {&TToolButtonPanel::ButErase, "ButErase", "Erase", "erase", true, EditorTool::Erase, ToolButton::Erase},
    {&TToolButtonPanel::ButStamp, "ButStamp", "Stamp", "stamp", true, EditorTool::Stamp, ToolButton::Stamp},
    {&TToolButtonPanel::ButText, "ButText", "Text", "text", true, EditorTool::Text, ToolButton::Text},
    {&TToolButtonPanel::ButPicture, "ButPicture", "Picture", "picture", true, EditorTool::Picture, ToolButton::Picture},
    {&TToolButtonPanel::ButGoody, "ButGoody", "Goodies", "goodies", true, EditorTool::Goodies, ToolButton::Goody},
    {&TToolButtonPanel::ButPipi, "ButPipi", "Eye dropper", "dropper", true, std::nullopt, std::nullopt},
    // Usable only while a part is selected.
    {&TToolButtonPanel::ButClear, "ButClear", "Clear rectangle", "clear", false, std::nullopt, std::nullopt},
};

} // namespace

TToolButtonPanel::TToolButtonPanel(QWidget *parent, int ppi) : QFrame(parent)
{
    setObjectName(QStringLiteral("CoolBar1"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    auto *coolLayout = new QVBoxLayout(this);
    const int m = toolboxPx(ppi, 1);
    coolLayout->setContentsMargins(m, m, m, m);
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    coolLayout->addWidget(ToolBar1);
    // The stretch under the tool bar keeps the buttons packed at the top.
    coolLayout->addStretch(1);
    auto *toolLayout = new QVBoxLayout(ToolBar1);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(0);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (const ToolButtonRow &row : kToolButtons) {
        QToolButton *b = makeToolboxButton(ToolBar1, row.name, QString::fromLatin1(row.hint), row.picture,
                                           row.checkable, QSize(toolboxPx(ppi, 24), toolboxPx(ppi, 23)), ppi);
        this->*row.button = b;
        toolLayout->addWidget(b);
        if (row.tool)
            m_group->addButton(b, static_cast<int>(*row.tool));
        // Zoom, the eye dropper and Clear rectangle have no tool button and start disabled here;
        // zoom is enabled again below.
        b->setEnabled(row.toolButton.has_value());
        if (row.toolButton)
            connect(b, &QToolButton::clicked, this, [this, tb = *row.toolButton] { emit toolButtonClicked(tb); });
    }
    connect(ButClear, &QToolButton::clicked, this, &TToolButtonPanel::clearRectangleClicked);
    // Zoom works whatever the tool, so it is enabled after the loop even though its row has no
    // tool button.
    ButZoom->setEnabled(true);
    connect(ButZoom, &QToolButton::clicked, this, &TToolButtonPanel::zoomClicked);
    connect(ButPipi, &QToolButton::clicked, this, &TToolButtonPanel::eyeDropperClicked);
}

void TToolButtonPanel::check(EditorTool tool)
{
    // In the exclusive group this unchecks the previous tool and emits no clicked(); a tool with
    // no button is ignored.
    if (QAbstractButton *button = m_group->button(static_cast<int>(tool)))
        button->setChecked(true);
}

void TToolButtonPanel::press(ToolButton button)
{
    // Clicks each row whose tool button matches, since an empty optional never equals a value.
    // click() toggles the button and emits clicked(), so toolButtonClicked follows; on a disabled
    // button it does nothing.
    for (const ToolButtonRow &row : kToolButtons)
        if (row.toolButton == button)
            (this->*row.button)->click();
}

void TToolButtonPanel::showEyeDropper(bool enabled, bool on)
{
    ButPipi->setEnabled(enabled);
    // The eye dropper is outside the tool group, so checking it here unchecks no tool.
    ButPipi->setChecked(on);
}

namespace {

struct HistoryButtonRow {
    QToolButton *THistoryBar::*button;
    const char *name;
    const char *hint;
    const char *picture;
    // The bar's own signal that this button's clicked() is forwarded to.
    void (THistoryBar::*signal)();
    // The starting enabled state: Clear All starts enabled, while Undo and Redo start disabled.
    bool enabled;
};
const HistoryButtonRow kHistoryButtons[] = {
    {&THistoryBar::ButClearAll, "ButClearAll", "Clear All", "clearall", &THistoryBar::clearAllClicked, true},
    {&THistoryBar::ButUndo, "ButUndo", "Undo", "undo", &THistoryBar::undoClicked, false},
    {&THistoryBar::ButRedo, "ButRedo", "Redo", "redo", &THistoryBar::redoClicked, false},
};

} // namespace

THistoryBar::THistoryBar(QWidget *parent, int ppi) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBar2"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const HistoryButtonRow &row : kHistoryButtons) {
        QToolButton *b = makeToolboxButton(this, row.name, QString::fromLatin1(row.hint), row.picture, false,
                                           QSize(toolboxPx(ppi, 24), toolboxPx(ppi, 23)), ppi);
        this->*row.button = b;
        layout->addWidget(b);
        // The stretch after Clear All keeps it at the left and pushes Undo and Redo to the right
        // end.
        if (row.button == &THistoryBar::ButClearAll)
            layout->addStretch(1);
        b->setEnabled(row.enabled);
        // Connecting clicked(bool) to a signal that takes no arguments forwards the click and
        // drops the bool.
        connect(b, &QToolButton::clicked, this, row.signal);
    }
}

} // namespace orvex
