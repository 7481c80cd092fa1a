#pragma once

#include "base/Platform.h"
#include "document/IconFile.h"
#include "options/OptionControls.h"
#include "options/OptionsApply.h"
#include "options/OptionsHost.h"

#include <QDialog>
#include <QVector>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace orvex {

class OptionLineSample;
class OptionChoosers;
class OptionPreviewPanel;
class OptionTextSample;
class EnterEscFocus;

// "Options...": every setting on ten pages.  It lives for the whole run
// (the chosen cursor file and the colour buttons' last colours are
// remembered between showings) and edits copies; OK stores them and hands
// them to the apply step.
class TOptionForm : public QDialog {
    Q_OBJECT
public:
    // The dialog is made at start with the other windows; the platform and
    // the host it works with are given once they exist.
    explicit TOptionForm(QWidget *parent = nullptr);
    ~TOptionForm() override;
    void connectTo(Platform &platform, OptionsHost &host);

    // Shows the dialog modally over the targets.  On OK the new values are
    // stored into them and applied through the host; true then.  Needs
    // connectTo first.
    bool execute(const OptionTargets &targets);

    // Common dialogs; the dialog keeps the ones it is given.
    void setChoosers(std::unique_ptr<OptionChoosers> choosers);

    // The controls' state, as OK would read it.
    OptionControls readControls() const;

    // The pixels per inch the dialog was sized for.
    int ppi() const { return m_ppi; }

    // Controls, named as the rest of the program and the tests know them.
    QTreeWidget *NavTree;
    QStackedWidget *Pages;
    QCheckBox *CheckBox1, *CheckBox3, *CheckBox5, *CheckTopWindow, *CheckBoxBMP, *CheckBoxJPG, *CheckBoxGIF,
        *CheckBoxPNG, *CheckBox4, *CheckBoxDeposit, *CheckUndo, *CheckAccel1, *CheckAccel2, *CheckBox7;
    QSpinBox *CSpinDelay, *CSpinEdit2, *CSpinEdit3, *CSpinEdit5;
    QComboBox *ComboBox1;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    QButtonGroup *FormatGroup, *RFlip;
    QListWidget *CheckListBox1, *CheckListBox2;
    QToolButton *SpeedButton1, *SpeedButton2, *BSetColorBack, *SpeedButton4, *SpeedButton5, *SpeedButton6,
        *SpeedButton7, *SpeedButton8, *SpeedButton9;
    OptionPreviewPanel *Panel3;
    OptionLineSample *Image2;
    OptionTextSample *Shape2;
    QPushButton *Button1, *Button2;
    struct HotKeyRowWidgets {
        QCheckBox *alt, *ctrl, *shift;
        QComboBox *combo;
    };
    // The language text is read in, and what to install when it cannot be.
    QComboBox *ComboOcr = nullptr;
    QLabel *LabelOcrHint = nullptr;
    // What the keys do on this desktop.
    QLabel *HotKeysNote = nullptr;
    HotKeyRowWidgets HotKeyRows[kHotKeyRowCount];

private:
    // Building (OptionPagesBuild.cpp).
    void buildPages();
    QWidget *addPage(int index);
    void buildCapturePage(QWidget *page);
    void buildRectanglePage(QWidget *page);
    void buildSendPage(QWidget *page);
    void buildSavingPage(QWidget *page);
    void buildDepositoryPage(QWidget *page);
    void buildMenusPage(QWidget *page);
    void buildEditorPage(QWidget *page);
    void buildHotKeysPage(QWidget *page);
    void buildFlipPage(QWidget *page);
    void buildMiscPage(QWidget *page);
    QWidget *buildRightColumn();
    QCheckBox *check(QWidget *parent, const char *name, const QString &caption, bool OptionControls::*field);
    QSpinBox *spin(QWidget *parent, const char *name, int low, int high, int OptionControls::*field);
    QLineEdit *edit(QWidget *parent, const char *name, QString OptionControls::*field);
    QToolButton *colourButton(QWidget *parent, const char *name, const QString &caption, int which);
    QToolButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint);
    int px(int at96) const { return at96 * m_ppi / 96; }

    // Handlers.
    void FormShow();
    void NavTreeChange();
    void CheckBox1Click();
    void SpeedButton1Click();
    void CSpinEdit2Change(int size);
    void ComboBox1Change(int style);
    void ComboHotKeyChange(int row, int index);
    void ColourButtonClick(int which);
    void SpeedButton4Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void Button1Click();

    void showControls(const OptionControls &c);
    void showFrameSample();
    void showEditorSamples();
    void showOcrHint();
    void redrawPreview();
    void useCurrentCursor(bool takeHotSpot);
    ScreenFacts screenFacts() const;

    Platform *m_platform = nullptr;
    OptionsHost *m_host = nullptr;
    std::unique_ptr<OptionChoosers> m_choosers;
    int m_ppi;
    EnterEscFocus *m_keys; // Enter and Esc in the spin boxes

    std::optional<OptionTargets> m_targets;
    OptionsApplyPlan m_plan;
    OptionsPreviewSource m_source;

    // What the controls do not hold themselves: the samples' colours and the
    // cursor chosen for the preview.
    OptionControls m_extra;
    std::optional<IconImage> m_previewCursor;
    // The colour each colour button chose last in this run.
    std::optional<Colour> m_lastColour[5];

    template <typename W, typename T>
    struct Binding {
        W *widget;
        T OptionControls::*field;
    };
    QVector<Binding<QCheckBox, bool>> m_checks;
    QVector<Binding<QSpinBox, int>> m_spins;
    QVector<Binding<QLineEdit, QString>> m_edits;
};

} // namespace orvex
