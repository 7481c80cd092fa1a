/*
 * Runs the Options dialog: the constructor lays out a navigation tree, a stack of pages and a
 * right column, all sized from the screen's pixels per inch. connectTo supplies the platform and
 * host, and execute shows the dialog modally over a copy of the targets. FormShow turns the
 * targets' values into one OptionControls snapshot and pushes it into the widgets. Handlers then
 * edit the widgets, or m_extra, which keeps the sample colours, cursor file and hot spot that no
 * widget holds. readControls gathers both back into a snapshot. OK either refuses it and points at
 * the page and control to correct, or commits it into the targets and records a plan that execute
 * applies once exec returns Accepted.
 */
#include "options/OptionForm.h"

#include "base/ScreenPpi.h"
#include "options/OptionChoosers.h"
#include "options/OptionPreview.h"
#include "options/OptionSamples.h"
#include "widgets/EnterEscFocus.h"

#include <QLabel>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace orvex {

namespace {

// The five colour buttons: the control each one colours and the settings
// field its colour dialog starts from on its first use.
struct ColourButtonSpec {
    // Points at the OptionControls colour that ColourButtonClick overwrites with the chosen
    // colour, which the samples then draw from.
    Colour OptionControls::*control;
    // Read only while this button's m_lastColour slot is still empty.
    Colour Settings::*field;
};
// Indexed by the which number each button is built with (0 to 4), and the same index picks the
// button's m_lastColour slot, so both orders must agree.
constexpr ColourButtonSpec kColourButtons[5] = {
    {&OptionControls::Shape1Pen, &Settings::FrameColor},             // SpeedButton2 "Rectangle"
    {&OptionControls::Panel3Colour, &Settings::BackgroundColor},     // BSetColorBack "Background"
    {&OptionControls::Image2Pen, &Settings::DefaultPenColor},        // SpeedButton5 "Line"
    {&OptionControls::Shape2Brush, &Settings::DefaultTextBackColor}, // SpeedButton6 "Background"
    {&OptionControls::Shape2Pen, &Settings::DefaultTextBorderColor}, // SpeedButton7 "Border"
};

// The line samples of showing and of resetting.
const QLine kShownLine(4, 10, 64, 10);
// SpeedButton9Click draws this one after showControls has drawn the shown line, so after a reset
// the sample is slightly shorter and higher.
const QLine kResetLine(4, 8, 61, 8);

// Sizes at 96 pixels per inch.
constexpr int kTreeWidth = 150;
// Every size goes through px: at 144 pixels per inch this page is 360 * 144 / 96 = 540 pixels
// wide.
constexpr int kPageWidth = 360;
constexpr int kColumnWidth = 170;
// With the vertical margins, this is the dialog's whole fixed height.
constexpr int kColumnHeight = 345;

} // namespace

// Members initialise in the header's order, so m_ppi is set before the body calls px; the default
// choosers stay until setChoosers replaces them.
TOptionForm::TOptionForm(QWidget *parent)
    : QDialog(parent), m_choosers(std::make_unique<QtOptionChoosers>()), m_ppi(screenPpi()),
      m_keys(new EnterEscFocus(this))
{
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(QStringLiteral("Options..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    NavTree = new QTreeWidget(this);
    NavTree->setObjectName(QStringLiteral("NavTree"));
    NavTree->setHeaderHidden(true);
    NavTree->setRootIsDecorated(false);
    NavTree->setIconSize(QSize(px(20), px(20)));
    Pages = new QStackedWidget(this);
    Pages->setFixedWidth(px(kPageWidth));
    // The tree's items are added here, so the tree can only be measured afterwards.
    buildPages();
    // The tree's width is given at 96 pixels per inch, but text does not grow
    // exactly with the scale (a desktop at 144 DPI draws its font wider than
    // half as wide again): the widest page name decides when it needs more.
    ensurePolished();
    NavTree->ensurePolished();
    // The call goes through the QAbstractItemView base, where sizeHintForColumn is public; being
    // virtual, it still answers with the tree's own measure.
    const int nameWidth = static_cast<const QAbstractItemView *>(NavTree)->sizeHintForColumn(0);
    // Example at 96 pixels per inch: a widest name of 160 pixels and a frame of 1 give 160 + 2 + 4
    // = 166, which beats 150.
    NavTree->setFixedWidth(std::max(px(kTreeWidth), nameWidth + 2 * NavTree->frameWidth() + px(4)));
    QWidget *column = buildRightColumn();
    column->setFixedWidth(px(kColumnWidth));
    // Connected only after the items exist; the last step of the constructor goes through this
    // handler to show the first page.
    connect(NavTree, &QTreeWidget::currentItemChanged, this, &TOptionForm::NavTreeChange);

    // The margins take what the width and height add to the parts: ten and
    // fifteen pixels at 96 pixels per inch.
    auto *root = new QHBoxLayout(this);
    root->setSpacing(0);
    root->setContentsMargins(px(5), px(7), px(5), px(8));
    root->addWidget(NavTree);
    root->addWidget(Pages);
    root->addWidget(column);
    // minimumWidth is the fixed width set above. At 96 pixels per inch with a 150-pixel tree this
    // is 10 + 150 + 170 + 360 = 690 by 15 + 345 = 360.
    setFixedSize(m_ppi * 10 / 96 + NavTree->minimumWidth() + px(kColumnWidth) + px(kPageWidth),
                 m_ppi * 15 / 96 + px(kColumnHeight));
    NavTree->setCurrentItem(NavTree->topLevelItem(0));
}

TOptionForm::~TOptionForm() = default;

void TOptionForm::connectTo(Platform &platform, OptionsHost &host)
{
    m_platform = &platform;
    m_host = &host;
    if (HotKeysNote) {
        // The note depends on the platform's capabilities, so it is filled here and not at build
        // time; an empty text hides the label.
        HotKeysNote->setText(hotKeysText(platform.capabilities));
        HotKeysNote->setVisible(!HotKeysNote->text().isEmpty());
    }
}

void TOptionForm::setChoosers(std::unique_ptr<OptionChoosers> choosers)
{
    m_choosers = std::move(choosers);
}

bool TOptionForm::execute(const OptionTargets &targets)
{
    Q_ASSERT(m_platform && m_host);
    // Where Q_ASSERT compiles to nothing, calling this without connectTo returns false and shows
    // nothing.
    if (!m_platform || !m_host)
        return false;
    // The handlers read and write this copy for one showing only; it is reset after exec.
    m_targets.emplace(targets);
    FormShow();
    // Centres on the primary screen; with no screen the window keeps its position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Returns once Button1Click calls accept, or once Cancel or the close button rejects.
    const bool ok = exec() == QDialog::Accepted;
    if (ok)
        applyOptions(*m_host, m_plan, m_targets->settings);
    m_targets.reset();
    return ok;
}

ScreenFacts TOptionForm::screenFacts() const
{
    ScreenFacts f;
    // Dereferences both pointers, so this needs connectTo; it is read at each call, so reset,
    // Screen and OK see the current screen.
    const QSize screen = m_platform->screen->screenSize();
    f.screenWidth = screen.width();
    f.screenHeight = screen.height();
    f.workAreaHeight = m_host->workAreaHeight();
    f.exeFolder = m_host->exeFolder();
    f.homeFolder = QDir::homePath();
    return f;
}

// ------------------------------------------------------------- controls

OptionControls TOptionForm::readControls() const
{
    // Starting from m_extra carries the fields no widget owns, such as the colours, cursor file,
    // hot spot and custom-cursor flag; the loops overwrite only the bound fields.
    OptionControls c = m_extra;
    for (const auto &b : m_checks)
        c.*b.field = b.widget->isChecked();
    for (const auto &b : m_spins)
        c.*b.field = b.widget->value();
    for (const auto &b : m_edits)
        c.*b.field = b.widget->text();
    c.ComboBox1 = ComboBox1->currentIndex();
    c.ComboOcr = ComboOcr->currentText().trimmed();
    // checkedId gives -1 when no radio is checked, which is what showControls leaves for an id it
    // has no button for.
    c.FormatGroup = FormatGroup->checkedId();
    c.RFlip = RFlip->checkedId();
    for (int i = 0; i < kGeneralMenuCount; ++i)
        c.CheckListBox1[i] = CheckListBox1->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < kCaptureMenuCount; ++i)
        c.CheckListBox2[i] = CheckListBox2->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < kHotKeyRowCount; ++i) {
        const HotKeyRowWidgets &w = HotKeyRows[i];
        // Only Alt's enabled state is read; the three boxes are always enabled together.
        c.HotKeyRows[i] = {w.combo->currentIndex(), w.alt->isChecked(), w.ctrl->isChecked(), w.shift->isChecked(),
                           w.alt->isEnabled()};
    }
    return c;
}

void TOptionForm::showControls(const OptionControls &c)
{
    // Without this, setting the size would run CSpinEdit2Change, which could change the style
    // before ComboBox1 receives its own value.
    const QSignalBlocker blockSize(CSpinEdit2);
    // Replaced first, because the sample drawing below reads its colours from it.
    m_extra = c;
    for (const auto &b : m_checks)
        b.widget->setChecked(c.*b.field);
    for (const auto &b : m_spins)
        b.widget->setValue(c.*b.field);
    for (const auto &b : m_edits)
        b.widget->setText(c.*b.field);
    Edit1->setToolTip(c.Edit1);
    ComboBox1->setCurrentIndex(c.ComboBox1);
    {
        // Kept silent while it is cleared and refilled, so showOcrHint runs once, after the text
        // is settled.
        const QSignalBlocker quiet(ComboOcr);
        ComboOcr->clear();
        if (m_host)
            ComboOcr->addItems(m_host->ocrLanguages());
        // On an editable combo a text that is not in the list still goes into the edit field.
        ComboOcr->setCurrentText(c.ComboOcr);
    }
    showOcrHint();
    // An id with no button, such as -1, leaves the group with nothing chosen; exclusivity is
    // dropped for a moment because an exclusive group will not uncheck its checked button.
    auto checkRadio = [](QButtonGroup *group, int id) {
        if (QAbstractButton *b = group->button(id)) {
            b->setChecked(true);
        } else if (QAbstractButton *checked = group->checkedButton()) {
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
    };
    checkRadio(FormatGroup, c.FormatGroup);
    checkRadio(RFlip, c.RFlip);
    for (int i = 0; i < kGeneralMenuCount; ++i)
        CheckListBox1->item(i)->setCheckState(c.CheckListBox1[i] ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < kCaptureMenuCount; ++i)
        CheckListBox2->item(i)->setCheckState(c.CheckListBox2[i] ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < kHotKeyRowCount; ++i) {
        const HotKeyRowWidgets &w = HotKeyRows[i];
        const HotKeyRowControls &r = c.HotKeyRows[i];
        w.combo->setCurrentIndex(r.keyIndex);
        w.alt->setChecked(r.alt);
        w.ctrl->setChecked(r.ctrl);
        w.shift->setChecked(r.shift);
        for (QCheckBox *b : {w.alt, w.ctrl, w.shift})
            b->setEnabled(r.modifiersEnabled);
    }
    // The Change button is usable only while cursor capture is on.
    SpeedButton1->setEnabled(c.CheckBox1);
    showFrameSample();
    Panel3->setBackground(c.Panel3Colour);
    showEditorSamples();
}

void TOptionForm::showFrameSample()
{
    // The colour comes from m_extra and the size and style from the widgets, so unsaved edits show
    // at once.
    Panel3->setFramePen(m_extra.Shape1Pen, CSpinEdit2->value(), framePenStyle(ComboBox1->currentIndex()));
}

void TOptionForm::showOcrHint()
{
    // With no host the hint is empty, and an empty hint hides the label.
    const QString hint = m_host ? m_host->ocrHint(ComboOcr->currentText().trimmed()) : QString();
    LabelOcrHint->setText(hint);
    LabelOcrHint->setVisible(!hint.isEmpty());
}

void TOptionForm::showEditorSamples()
{
    Shape2->setColours(m_extra.Shape2Brush, m_extra.Shape2Pen);
    Image2->drawLine(m_extra.Image2Pen, kShownLine);
}

void TOptionForm::useCurrentCursor(bool takeHotSpot)
{
    // Cleared first, so a platform with no current cursor leaves the preview without one.
    m_previewCursor.reset();
    if (const auto cursor = m_platform->cursor->currentCursor()) {
        m_previewCursor = iconFromArgb(cursor->image, cursor->hotSpot);
        // False keeps the hot spot that came from the values.
        if (takeHotSpot)
            m_extra.PreviewHotSpot = cursor->hotSpot;
    }
}

void TOptionForm::redrawPreview()
{
    const QImage picture = previewPicture(m_source.captureImage, m_source.pressPoint);
    // The cursor is drawn in only while Capture cursor is checked and a cursor image exists.
    if (CheckBox1->isChecked() && m_previewCursor)
        Panel3->setPicture(previewWithCursor(picture, *m_previewCursor, m_extra.PreviewHotSpot));
    else
        Panel3->setPicture(picture);
}

// ------------------------------------------------------------- handlers

void TOptionForm::FormShow()
{
    Settings &record = m_targets->settings;
    // A style the list does not have is stored as solid.
    normaliseFrameStyle(record);
    // The cursor file chosen in an earlier showing is passed through, since m_extra outlives each
    // showing.
    OptionControls c = controlsFromValues(OptionValues::from(*m_targets), m_extra.ChosenCursorFile);

    showControls(c);
    if (c.ChosenCustomCursor) {
        std::optional<IconImage> custom = loadCursorFile(record.CursorFile);
        if (custom) {
            m_previewCursor = std::move(custom);
            m_extra.ChosenCursorFile = record.CursorFile;
        } else {
            // A cursor file that no longer loads turns the custom cursor off
            // at once, in the record too.
            m_extra.ChosenCustomCursor = false;
            record.CustomCursor = false;
            useCurrentCursor(true);
        }
    } else {
        useCurrentCursor(false);
    }

    // The host supplies the image and selection shape; any other shape keeps the panel's previous
    // frame.
    m_source = m_host->previewSource();
    switch (m_source.shape) {
    case SelectionShape::Rectangle: Panel3->setFrameShape(OptionPreviewPanel::FrameShape::Rectangle); break;
    case SelectionShape::RoundRect: Panel3->setFrameShape(OptionPreviewPanel::FrameShape::RoundRect); break;
    case SelectionShape::Ellipse: Panel3->setFrameShape(OptionPreviewPanel::FrameShape::Ellipse); break;
    default: break;
    }
    redrawPreview();
    // Every showing opens on the first page.
    NavTree->setCurrentItem(NavTree->topLevelItem(0));
}

void TOptionForm::NavTreeChange()
{
    const int index = NavTree->indexOfTopLevelItem(NavTree->currentItem());
    // With no current item the index is -1, and the page shown stays as it is.
    if (index >= 0)
        Pages->setCurrentIndex(index);
}

void TOptionForm::CheckBox1Click()
{
    SpeedButton1->setEnabled(CheckBox1->isChecked());
    redrawPreview();
}

void TOptionForm::SpeedButton1Click()
{
    // An empty name means the chooser was cancelled.
    const QString file = m_choosers->chooseCursorFile(this);
    if (file.isEmpty())
        return;
    std::optional<IconImage> cursor = loadCursorFile(file);
    if (!cursor) {
        // The previous choice stays.
        m_host->showError(QStringLiteral("Corrupt file. Try another one."));
        return;
    }
    // The new file's own hot spot replaces the previous one.
    m_extra.ChosenCursorFile = file;
    m_extra.PreviewHotSpot = cursor->hotSpot;
    m_previewCursor = std::move(cursor);
    m_extra.ChosenCustomCursor = true;
    redrawPreview();
}

void TOptionForm::CSpinEdit2Change(int size)
{
    // The size box already holds the new size. frameSizeChanged may choose another style, and
    // setCurrentIndex does not emit activated, so ComboBox1Change does not run in return.
    const FrameSample s = frameSizeChanged({CSpinEdit2->value(), ComboBox1->currentIndex()}, size);
    ComboBox1->setCurrentIndex(s.style);
    showFrameSample();
}

void TOptionForm::ComboBox1Change(int style)
{
    const FrameSample s = frameStyleChanged({CSpinEdit2->value(), ComboBox1->currentIndex()}, style);
    {
        // Stops CSpinEdit2Change from running and choosing a style again.
        const QSignalBlocker block(CSpinEdit2);
        CSpinEdit2->setValue(s.size);
    }
    showFrameSample();
}

void TOptionForm::ComboHotKeyChange(int row, int index)
{
    // The combo already holds the new index; chooseHotKey adjusts the row's modifiers for that
    // key, and only the check boxes are written back.
    HotKeyRowControls r = readControls().HotKeyRows[row];
    chooseHotKey(kHotKeyRows[row], r, index);
    const HotKeyRowWidgets &w = HotKeyRows[row];
    w.alt->setChecked(r.alt);
    w.ctrl->setChecked(r.ctrl);
    w.shift->setChecked(r.shift);
    for (QCheckBox *b : {w.alt, w.ctrl, w.shift})
        b->setEnabled(r.modifiersEnabled);
}

void TOptionForm::ColourButtonClick(int which)
{
    const ColourButtonSpec &button = kColourButtons[which];
    // The first use starts from the stored setting; later uses, in this showing or the next, start
    // from the last colour chosen.
    const Colour start = m_lastColour[which] ? *m_lastColour[which] : m_targets->settings.*button.field;
    const std::optional<Colour> chosen = m_choosers->chooseColour(this, start);
    if (!chosen)
        return;
    m_lastColour[which] = *chosen;
    m_extra.*button.control = *chosen;
    // Any of the five colours may have changed, so every sample is redrawn from m_extra.
    showFrameSample();
    Panel3->setBackground(m_extra.Panel3Colour);
    showEditorSamples();
}

void TOptionForm::SpeedButton4Click()
{
    const QString folder = m_choosers->chooseFolder(this, QStringLiteral("Choose a folder"));
    if (!folder.isEmpty())
        Edit1->setText(folderWithSlash(folder));
}

void TOptionForm::SpeedButton8Click()
{
    // Only the four edge boxes are written back; the rest of c is thrown away.
    OptionControls c = readControls();
    fillScreenEdges(c, screenFacts());
    Edit3->setText(c.Edit3);
    Edit4->setText(c.Edit4);
    Edit5->setText(c.Edit5);
    Edit6->setText(c.Edit6);
}

void TOptionForm::SpeedButton9Click()
{
    OptionControls c = readControls();
    // resetControls fills c with the defaults for the current screen; the widgets are then
    // refreshed from it.
    resetControls(c, screenFacts());
    showControls(c);
    Image2->drawLine(m_extra.Image2Pen, kResetLine);
    Panel3->setFrameShape(OptionPreviewPanel::FrameShape::Rectangle);
    // The arrow head's values are reset at once, whatever ends the dialog.
    m_targets->settings.ArrowAngle = 30;
    m_targets->settings.ArrowLength = 14;
    // The preview goes back to the current cursor and takes its hot spot.
    useCurrentCursor(true);
    redrawPreview();
}

void TOptionForm::Button1Click()
{
    // A number still being typed counts as it would on leaving its box: an
    // empty box as the minimum, a value outside the range at its nearest end.
    for (const auto &b : m_spins)
        b.widget->interpretText();
    // Read only after every spin box has interpreted its text.
    const OptionControls controls = readControls();
    if (const std::optional<OkRefusal> refusal = refuseControls(controls, screenFacts())) {
        // Nothing is stored: the dialog stays open on the control to correct.
        NavTree->setCurrentItem(NavTree->topLevelItem(refusal->page));
        // The control is looked up by object name; if none is found, focus stays where it was but
        // the error is still shown.
        if (auto *control = findChild<QWidget *>(refusal->control)) {
            control->setFocus(Qt::OtherFocusReason);
            // The hot-key rows scroll on a small or scaled page.
            for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
                if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
                    scroll->ensureWidgetVisible(control);
                    break;
                }
        }
        m_host->showError(refusal->text);
        return;
    }
    // Copied before the commit so that the plan can compare old settings with new.
    const Settings before = m_targets->settings;
    OkOutcome out = commitControls(controls, OptionValues::from(*m_targets), screenFacts());
    // The quick-save folder last; one that cannot be made keeps the old
    // path, and OK still closes the dialog with everything else stored.
    if (m_host->createFolder(out.quickSavePath))
        out.values.settings.QuickSavePath = out.quickSavePath;
    else
        m_host->showError(QStringLiteral("Cannot create such ") + out.quickSavePath + QStringLiteral(" directory."));
    // Only the dialog's copy of the targets is written here; execute applies the plan once exec
    // has returned.
    out.values.storeInto(*m_targets);
    m_plan = planOptionsApply(before, out.values.settings);
    accept();
}

} // namespace orvex
