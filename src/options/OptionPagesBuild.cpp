// Building the Options dialog's pages and its right column.
#include "options/OptionForm.h"

#include "options/OptionSamples.h"
#include "options/OptionSpinBox.h"
#include "widgets/EnterEscFocus.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace orvex {

namespace {

// Needs the page's vertical layout from addPage; each group is appended below the previous one.
QGroupBox *group(QWidget *page, const QString &title)
{
    auto *g = new QGroupBox(title, page);
    page->layout()->addWidget(g);
    return g;
}

// A group's controls one under the other.
QVBoxLayout *column(QGroupBox *g)
{
    // Installs the layout on the group itself, so each group gets only one column or row.
    return new QVBoxLayout(g);
}

QHBoxLayout *row(QGroupBox *g)
{
    return new QHBoxLayout(g);
}

// Groups stay at the top of their page unless something on it grows.
void finishPage(QWidget *page)
{
    // The cast relies on addPage having given every page a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    // A stretched item, such as the menu lists or the hot-key scroll area, already fills the page,
    // so no trailing stretch is added.
    for (int i = 0; i < layout->count(); ++i)
        if (layout->stretch(i) > 0)
            return;
    layout->addStretch(1);
}

} // namespace

// Registered in m_checks with the field it mirrors, so readControls and showControls handle it
// with no further code.
QCheckBox *TOptionForm::check(QWidget *parent, const char *name, const QString &caption, bool OptionControls::*field)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    m_checks.append({box, field});
    return box;
}

QSpinBox *TOptionForm::spin(QWidget *parent, const char *name, int low, int high, int OptionControls::*field)
{
    // A value typed outside the range is brought into it when the box loses
    // the focus; an empty box counts as its minimum.
    auto *box = new OptionSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(low, high);
    // Together with interpretText in Button1Click, this makes an out-of-range number typed by the
    // user come out at its nearest end.
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    box->setFixedWidth(px(64));
    // Registered with m_keys so it handles Enter and Esc in this box.
    m_keys->watch(box);
    // Registered in m_spins, so it is read and shown with the other bound boxes.
    m_spins.append({box, field});
    return box;
}

QLineEdit *TOptionForm::edit(QWidget *parent, const char *name, QString OptionControls::*field)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Registered in m_edits; Edit3 to Edit6 are then also written directly by the Screen button.
    m_edits.append({e, field});
    return e;
}

QToolButton *TOptionForm::button(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A minimum of 80 pixels at 96 pixels per inch keeps the captions aligned; callers connect the
    // click themselves, apart from colour buttons.
    b->setMinimumWidth(px(80));
    return b;
}

QToolButton *TOptionForm::colourButton(QWidget *parent, const char *name, const QString &caption, int which)
{
    QToolButton *b = button(parent, name, caption, QString());
    // which is captured by value, so each button opens its own kColourButtons entry and
    // m_lastColour slot.
    connect(b, &QToolButton::clicked, this, [this, which] { ColourButtonClick(which); });
    return b;
}

QWidget *TOptionForm::addPage(int index)
{
    // The stack index, the top-level item index and index stay equal because each call appends
    // exactly one of each; NavTreeChange and Button1Click rely on that.
    auto *page = new QWidget(Pages);
    page->setObjectName(QLatin1String(kOptionPages[index].page));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(px(8), px(4), px(8), px(4));
    layout->setSpacing(px(6));
    Pages->addWidget(page);
    auto *node = new QTreeWidgetItem(NavTree, QStringList(QLatin1String(kOptionPages[index].node)));
    node->setIcon(0, QIcon(QLatin1String(kOptionPages[index].icon)));
    return page;
}

void TOptionForm::buildPages()
{
    // The order here is the page order and must match kOptionPages, which names and labels each
    // page by the same index.
    void (TOptionForm::*const builders[kOptionPageCount])(QWidget *) = {
        &TOptionForm::buildCapturePage, &TOptionForm::buildRectanglePage,  &TOptionForm::buildSendPage,
        &TOptionForm::buildSavingPage,  &TOptionForm::buildDepositoryPage, &TOptionForm::buildMenusPage,
        &TOptionForm::buildEditorPage,  &TOptionForm::buildHotKeysPage,    &TOptionForm::buildFlipPage,
        &TOptionForm::buildMiscPage,
    };
    // A range loop rather than builders[i]: GCC's bounds check misreads an
    // index into an array of member function pointers.
    int index = 0;
    for (const auto builder : builders) {
        // addPage receives 0 to kOptionPageCount - 1 in step with the builders.
        QWidget *page = addPage(index++);
        (this->*builder)(page);
        // Runs after the builder, so it can see whether the builder stretched anything.
        finishPage(page);
    }
}

void TOptionForm::buildCapturePage(QWidget *page)
{
    QGroupBox *cursor = group(page, QStringLiteral("Cursor"));
    auto *cursorRow = row(cursor);
    CheckBox1 = check(cursor, "CheckBox1", QStringLiteral("Capture cursor"), &OptionControls::CheckBox1);
    SpeedButton1 = button(cursor, "SpeedButton1", QStringLiteral("Change..."), QString());
    cursorRow->addWidget(CheckBox1);
    cursorRow->addStretch(1);
    cursorRow->addWidget(SpeedButton1);
    // clicked is not emitted by setChecked, so showControls does not trigger this; it enables
    // SpeedButton1 itself.
    connect(CheckBox1, &QCheckBox::clicked, this, &TOptionForm::CheckBox1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TOptionForm::SpeedButton1Click);

    QGroupBox *delay = group(page, QStringLiteral("Delay (in seconds)"));
    // The delay runs from 0 to 60 seconds.
    CSpinDelay = spin(delay, "CSpinDelay", 0, 60, &OptionControls::CSpinDelay);
    row(delay)->addWidget(CSpinDelay, 0, Qt::AlignLeft);

    QGroupBox *sound = group(page, QStringLiteral("Sound"));
    CheckBox3 = check(sound, "CheckBox3", QStringLiteral("By capture"), &OptionControls::CheckBox3);
    column(sound)->addWidget(CheckBox3);

    QGroupBox *taskBar = group(page, QStringLiteral("TaskBar"));
    CheckBox5 = check(taskBar, "CheckBox5", QStringLiteral("Capture with the TaskBar"), &OptionControls::CheckBox5);
    column(taskBar)->addWidget(CheckBox5);
}

void TOptionForm::buildRectanglePage(QWidget *page)
{
    QGroupBox *frame = group(page, QStringLiteral("Rectangle"));
    auto *form = new QFormLayout(frame);
    // Frame sizes run from 1 to 6.
    CSpinEdit2 = spin(frame, "CSpinEdit2", 1, 6, &OptionControls::CSpinEdit2);
    ComboBox1 = new QComboBox(frame);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The combo's index is the frame style number that framePenStyle, frameSizeChanged and
    // frameStyleChanged take.
    for (const char *name : kFrameStyleNames)
        ComboBox1->addItem(QLatin1String(name));
    ComboBox1->setFixedWidth(px(120));
    form->addRow(QStringLiteral("Size:"), CSpinEdit2);
    form->addRow(QStringLiteral("Style:"), ComboBox1);
    // valueChanged fires on programmatic changes too, which is why showControls and
    // ComboBox1Change block it while they set the value.
    connect(CSpinEdit2, &QSpinBox::valueChanged, this, &TOptionForm::CSpinEdit2Change);
    // activated fires only on a user choice, so setting the index from CSpinEdit2Change does not
    // come back here.
    connect(ComboBox1, &QComboBox::activated, this, &TOptionForm::ComboBox1Change);

    QGroupBox *colour = group(page, QStringLiteral("Color"));
    auto *buttons = row(colour);
    // Button numbers 0 and 1 select the rectangle colour and the background colour entries of
    // kColourButtons.
    SpeedButton2 = colourButton(colour, "SpeedButton2", QStringLiteral("Rectangle"), 0);
    BSetColorBack = colourButton(colour, "BSetColorBack", QStringLiteral("Background"), 1);
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(BSetColorBack);
    buttons->addStretch(1);
}

void TOptionForm::buildSendPage(QWidget *page)
{
    QGroupBox *target = group(page, QStringLiteral("Target"));
    CheckTopWindow = check(target, "CheckTopWindow", QStringLiteral("Active window"), &OptionControls::CheckTopWindow);
    column(target)->addWidget(CheckTopWindow);

    QGroupBox *destination = group(page, QStringLiteral("Destination"));
    auto *form = new QFormLayout(destination);
    Edit1 = edit(destination, "Edit1", &OptionControls::Edit1);
    SpeedButton4 = button(destination, "SpeedButton4", QStringLiteral("..."), QStringLiteral("Set path"));
    // The minimum width is cleared so the "..." button stays narrow beside the stretching path
    // field.
    SpeedButton4->setMinimumWidth(0);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(Edit1, 1);
    pathRow->addWidget(SpeedButton4);
    form->addRow(QStringLiteral("Path:"), pathRow);
    Edit2 = edit(destination, "Edit2", &OptionControls::Edit2);
    form->addRow(QStringLiteral("File name:"), Edit2);
    connect(SpeedButton4, &QToolButton::clicked, this, &TOptionForm::SpeedButton4Click);

    QGroupBox *part = group(page, QStringLiteral("Selected rectangle"));
    auto *grid = new QGridLayout(part);
    const struct {
        const char *label;
        const char *name;
        QString OptionControls::*field;
        // Member pointer that stores each created edit into its named field of the dialog.
        QLineEdit *TOptionForm::*member;
    } edges[] = {{"Left:", "Edit3", &OptionControls::Edit3, &TOptionForm::Edit3},
                 {"Right:", "Edit4", &OptionControls::Edit4, &TOptionForm::Edit4},
                 {"Top:", "Edit5", &OptionControls::Edit5, &TOptionForm::Edit5},
                 {"Bottom:", "Edit6", &OptionControls::Edit6, &TOptionForm::Edit6}};
    // One validator, owned by the dialog, serves all four boxes; it accepts zero to four digits,
    // so an empty box is allowed here.
    const auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), this);
    for (int i = 0; i < 4; ++i) {
        QLineEdit *e = edit(part, edges[i].name, edges[i].field);
        e->setMaxLength(4);
        e->setValidator(digits);
        e->setFixedWidth(px(56));
        this->*edges[i].member = e;
        // i / 2 gives the row and (i % 2) * 2 the label column: Left at row 0 column 0, Right at
        // row 0 column 2, Top at row 1 column 0, Bottom at row 1 column 2; each edit sits one
        // column to the right of its label.
        grid->addWidget(new QLabel(QLatin1String(edges[i].label), part), i / 2, (i % 2) * 2);
        grid->addWidget(e, i / 2, (i % 2) * 2 + 1);
    }
    SpeedButton8 = button(part, "SpeedButton8", QStringLiteral("Screen"), QStringLiteral("The whole Screen"));
    // The Screen button spans both rows in column 4, and column 3 takes the spare width.
    grid->addWidget(SpeedButton8, 0, 4, 2, 1, Qt::AlignVCenter);
    grid->setColumnStretch(3, 1);
    connect(SpeedButton8, &QToolButton::clicked, this, &TOptionForm::SpeedButton8Click);
}

void TOptionForm::buildSavingPage(QWidget *page)
{
    QGroupBox *show = group(page, QStringLiteral("Show window always"));
    auto *shows = row(show);
    const struct {
        const char *name, *caption;
        bool OptionControls::*field;
        QCheckBox *TOptionForm::*member;
    } formats[] = {{"CheckBoxBMP", "BMP", &OptionControls::CheckBoxBMP, &TOptionForm::CheckBoxBMP},
                   {"CheckBoxJPG", "JPG", &OptionControls::CheckBoxJPG, &TOptionForm::CheckBoxJPG},
                   {"CheckBoxGIF", "GIF", &OptionControls::CheckBoxGIF, &TOptionForm::CheckBoxGIF},
                   {"CheckBoxPNG", "PNG", &OptionControls::CheckBoxPNG, &TOptionForm::CheckBoxPNG}};
    for (const auto &f : formats) {
        // Stored into the named member and registered in m_checks in the same step.
        this->*f.member = check(show, f.name, QLatin1String(f.caption), f.field);
        shows->addWidget(this->*f.member);
    }

    QGroupBox *quick = group(page, QStringLiteral("Quick saving"));
    CheckBox4 = check(quick, "CheckBox4", QStringLiteral("Activate"), &OptionControls::CheckBox4);
    column(quick)->addWidget(CheckBox4);

    QGroupBox *extension = group(page, QStringLiteral("Extension (by default)"));
    // A QButtonGroup is not a widget, so a lookup for a QWidget named FormatGroup finds this box
    // instead.
    extension->setObjectName(QStringLiteral("FormatGroup"));
    auto *radios = row(extension);
    FormatGroup = new QButtonGroup(extension);
    const char *const names[] = {"bmp", "jpg", "gif", "png"};
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QLatin1String(names[i]), extension);
        // Ids 0 to 3 are the values FormatGroup holds in OptionControls.
        FormatGroup->addButton(r, i);
        radios->addWidget(r);
    }
}

void TOptionForm::buildDepositoryPage(QWidget *page)
{
    QGroupBox *deposit = group(page, QStringLiteral("Screenshot depository"));
    CheckBoxDeposit = check(deposit, "CheckBoxDeposit", QStringLiteral("Activate Screenshot Depository"),
                            &OptionControls::CheckBoxDeposit);
    // The page's only group; finishPage adds a stretch below it.
    column(deposit)->addWidget(CheckBoxDeposit);
}

void TOptionForm::buildMenusPage(QWidget *page)
{
    // Created without a parent and added to the page's layout at the end.
    auto *lists = new QGridLayout;
    auto makeList = [&](const char *name, const QString &title, int col) {
        auto *list = new QListWidget(page);
        list->setObjectName(QLatin1String(name));
        lists->addWidget(new QLabel(title, page), 0, col);
        lists->addWidget(list, 1, col);
        return list;
    };
    CheckListBox1 = makeList("CheckListBox1", QStringLiteral("The General menu"), 0);
    CheckListBox2 = makeList("CheckListBox2", QStringLiteral("The Capture menu"), 1);
    for (const MenuListEntry &e : kGeneralMenuList) {
        auto *item = new QListWidgetItem(QLatin1String(e.text), CheckListBox1);
        // "Options" and "Exit" cannot be hidden: checked for good.
        item->setFlags(e.bit < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Only the General list starts checked; showControls sets every item from the snapshot in
        // any case.
        item->setCheckState(Qt::Checked);
    }
    for (const MenuListEntry &e : kCaptureMenuList) {
        auto *item = new QListWidgetItem(QLatin1String(e.text), CheckListBox2);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    }
    // Stretch 1 lets the lists fill the height and stops finishPage from adding its own stretch.
    static_cast<QVBoxLayout *>(page->layout())->addLayout(lists, 1);
}

void TOptionForm::buildEditorPage(QWidget *page)
{
    QGroupBox *text = group(page, QStringLiteral("Text"));
    auto *form = new QFormLayout(text);
    // The text field width runs from 10 to 400.
    CSpinEdit5 = spin(text, "CSpinEdit5", 10, 400, &OptionControls::CSpinEdit5);
    form->addRow(QStringLiteral("Width for text field:"), CSpinEdit5);

    QGroupBox *colour = group(page, QStringLiteral("Color"));
    auto *grid = new QGridLayout(colour);
    SpeedButton5 = colourButton(colour, "SpeedButton5", QStringLiteral("Line"), 2);
    // Given the pixels per inch so that it can scale its own drawing.
    Image2 = new OptionLineSample(colour, m_ppi);
    Image2->setObjectName(QStringLiteral("Image2"));
    SpeedButton6 = colourButton(colour, "SpeedButton6", QStringLiteral("Background"), 3);
    SpeedButton7 = colourButton(colour, "SpeedButton7", QStringLiteral("Border"), 4);
    Shape2 = new OptionTextSample(colour);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setFixedSize(px(68), px(44));
    grid->addWidget(SpeedButton5, 0, 0);
    grid->addWidget(Image2, 0, 1);
    grid->addWidget(SpeedButton6, 1, 0);
    // The text sample spans rows 1 and 2, beside both the Background and Border buttons.
    grid->addWidget(Shape2, 1, 1, 2, 1, Qt::AlignTop);
    grid->addWidget(SpeedButton7, 2, 0);
    grid->setColumnStretch(2, 1);

    QGroupBox *reading = group(page, QStringLiteral("Text recognition"));
    auto *readingForm = new QFormLayout(reading);
    ComboOcr = new QComboBox(reading);
    ComboOcr->setObjectName(QStringLiteral("ComboOcr"));
    // Typed for several languages at once ("eng+deu"); only names of data
    // files get through, never a path of one's choosing.
    ComboOcr->setEditable(true);
    // Typed text is never added to the list, which showControls refills from the host.
    ComboOcr->setInsertPolicy(QComboBox::NoInsert);
    // Example: "eng+deu" and "eng/x+deu" match, since each part is letters, digits or underscores
    // with an optional slash part; "../eng" fails at its first dot.
    ComboOcr->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9_]+(/[A-Za-z0-9_]*)?(\\+[A-Za-z0-9_]*(/[A-Za-z0-9_]*)?)*")),
        ComboOcr));
    ComboOcr->setMinimumWidth(px(120));
    readingForm->addRow(QStringLiteral("Text recognition language"), ComboOcr);
    LabelOcrHint = new QLabel(reading);
    LabelOcrHint->setObjectName(QStringLiteral("LabelOcrHint"));
    LabelOcrHint->setWordWrap(true);
    readingForm->addRow(LabelOcrHint);
    // Fires on every edit as well as on the refill, so the hint follows the text.
    connect(ComboOcr, &QComboBox::currentTextChanged, this, &TOptionForm::showOcrHint);
}

void TOptionForm::buildHotKeysPage(QWidget *page)
{
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget below hands it to the scroll area.
    auto *keys = new QGroupBox(QStringLiteral("Hot Keys"));
    auto *grid = new QGridLayout(keys);
    grid->setVerticalSpacing(px(2));
    grid->setContentsMargins(px(8), px(4), px(8), px(4));
    for (int i = 0; i < kHotKeyRowCount; ++i) {
        const HotKeyRowSpec &rowDef = kHotKeyRows[i];
        HotKeyRowWidgets &w = HotKeyRows[i];
        const int line = i * 2;
        grid->addWidget(new QLabel(QLatin1String(rowDef.label), keys), line, 0, 1, 4);
        auto box = [&](const char *name, const char *caption) {
            auto *b = new QCheckBox(QLatin1String(caption), keys);
            b->setObjectName(QLatin1String(name));
            return b;
        };
        w.alt = box(rowDef.alt, "Alt");
        w.ctrl = box(rowDef.ctrl, "Ctrl");
        w.shift = box(rowDef.shift, "Shift");
        w.combo = new QComboBox(keys);
        w.combo->setObjectName(QLatin1String(rowDef.combo));
        // The list of keys on offer depends on the row's printScreen flag.
        w.combo->addItems(hotKeyChoices(rowDef.printScreen));
        w.combo->setMaxVisibleItems(12);
        grid->addWidget(w.alt, line + 1, 0);
        grid->addWidget(w.ctrl, line + 1, 1);
        grid->addWidget(w.shift, line + 1, 2);
        grid->addWidget(w.combo, line + 1, 3);
        // The row is captured by value; activated fires only on a user choice, so setCurrentIndex
        // in showControls does not reach ComboHotKeyChange.
        connect(w.combo, &QComboBox::activated, this, [this, i](int index) { ComboHotKeyChange(i, index); });
    }
    grid->setColumnStretch(4, 1);
    HotKeysNote = new QLabel(keys);
    HotKeysNote->setObjectName(QStringLiteral("HotKeysNote"));
    HotKeysNote->setWordWrap(true);
    // The note sits below every row and spans all five columns, the spare fifth one included.
    grid->addWidget(HotKeysNote, kHotKeyRowCount * 2, 0, 1, 5);
    scroll->setWidget(keys);
    // Stretch 1 gives the scroll area the page's height, and finishPage then adds nothing.
    static_cast<QVBoxLayout *>(page->layout())->addWidget(scroll, 1);
}

void TOptionForm::buildFlipPage(QWidget *page)
{
    QGroupBox *flip = group(page, QStringLiteral("Flip"));
    // Named like FormatGroup's box, so a widget lookup for RFlip finds this box.
    flip->setObjectName(QStringLiteral("RFlip"));
    auto *radios = column(flip);
    RFlip = new QButtonGroup(flip);
    const char *const names[] = {"Normal", "Horizontal", "Vertical", "Horiz/Vert"};
    for (int i = 0; i < 4; ++i) {
        auto *r = new QRadioButton(QLatin1String(names[i]), flip);
        // Ids 0 to 3 are the flip values RFlip holds in OptionControls.
        RFlip->addButton(r, i);
        radios->addWidget(r);
    }
}

void TOptionForm::buildMiscPage(QWidget *page)
{
    // A doubled ampersand shows as a single one in a group box title.
    QGroupBox *undo = group(page, QStringLiteral("Undo && Redo"));
    auto *undoRow = row(undo);
    CheckUndo = check(undo, "CheckUndo", QStringLiteral("activate"), &OptionControls::CheckUndo);
    // Undo levels run from 1 to 100, matching the label beside the box.
    CSpinEdit3 = spin(undo, "CSpinEdit3", 1, 100, &OptionControls::CSpinEdit3);
    undoRow->addWidget(CheckUndo);
    undoRow->addSpacing(px(12));
    undoRow->addWidget(CSpinEdit3);
    undoRow->addWidget(new QLabel(QStringLiteral("levels (1 - 100)"), undo));
    undoRow->addStretch(1);

    QGroupBox *zoom = group(page, QStringLiteral("Zoom"));
    auto *zooms = column(zoom);
    CheckAccel1 = check(zoom, "CheckAccel1", QStringLiteral("disable for drawing"), &OptionControls::CheckAccel1);
    CheckAccel2 = check(zoom, "CheckAccel2", QStringLiteral("disable for moving"), &OptionControls::CheckAccel2);
    zooms->addWidget(CheckAccel1);
    zooms->addWidget(CheckAccel2);
}

QWidget *TOptionForm::buildRightColumn()
{
    auto *col = new QWidget(this);
    col->setObjectName(QStringLiteral("PrevOKCancel"));
    auto *layout = new QVBoxLayout(col);
    layout->setContentsMargins(px(8), px(4), 0, px(4));
    layout->setSpacing(px(8));

    // Given the pixels per inch so that it can size and scale the preview.
    Panel3 = new OptionPreviewPanel(col, m_ppi);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    layout->addWidget(Panel3, 0, Qt::AlignHCenter);

    auto *resetRow = new QHBoxLayout;
    SpeedButton9 = new QToolButton(col);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setToolTip(QStringLiteral("Reset by default"));
    SpeedButton9->setIcon(QIcon(QStringLiteral(":/options/reset.svg")));
    SpeedButton9->setIconSize(QSize(px(24), px(24)));
    SpeedButton9->setAutoRaise(false);
    connect(SpeedButton9, &QToolButton::clicked, this, &TOptionForm::SpeedButton9Click);
    // Made through check, so it is read and shown with the page controls although it lives in this
    // column.
    CheckBox7 = check(col, "CheckBox7", QStringLiteral("Save settings"), &OptionControls::CheckBox7);
    resetRow->addWidget(SpeedButton9);
    resetRow->addSpacing(px(6));
    resetRow->addWidget(CheckBox7, 1);
    layout->addLayout(resetRow);
    // Pushes OK and Cancel to the bottom of the column.
    layout->addStretch(1);

    Button1 = new QPushButton(QStringLiteral("OK"), col);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Makes Enter press OK wherever focus is not taken by another button.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), col);
    Button2->setObjectName(QStringLiteral("Button2"));
    layout->addWidget(Button1);
    layout->addWidget(Button2);
    connect(Button1, &QPushButton::clicked, this, &TOptionForm::Button1Click);
    // Cancel rejects without reading the controls.
    connect(Button2, &QPushButton::clicked, this, &TOptionForm::reject);
    // Tells m_keys which buttons Enter and Esc stand for.
    m_keys->setButtons(Button1, Button2);
    return col;
}

} // namespace orvex
