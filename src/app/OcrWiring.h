#pragma once

#include "app/CommandState.h"
#include "base/Command.h"
#include "base/Settings.h"
#include "document/CaptureSession.h"
#include "ocr/ProposalOverlay.h"
#include "ocr/SensitiveText.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QWidget;

namespace orvex {

class CaptureViewController;
class OcrController;
class TrayMenus;

// "Copy text" and "Find and redact sensitive text" over the capture view:
// the reading runs beside the GUI with its progress in the toolbox and Esc
// to stop it; what it found goes to the clipboard (with a tray message) or
// is proposed as frames over the view until Enter or Esc.
class OcrWiring : public QObject {
    Q_OBJECT
public:
    struct Parts {
        Settings &settings;
        CaptureSession &session;
        CaptureViewController &view;
        TrayMenus &menus;
        // The enabled states follow the reading and the proposals.
        std::function<void()> commandsChanged;
    };
    explicit OcrWiring(const Parts &parts, QObject *parent = nullptr);
    ~OcrWiring() override;

    void registerCommands(CommandRegistry &commands);
    OcrController &controller() const { return *m_ocr; }

    // Whether the settings' language can be read; the hint says what to
    // install when not.
    bool ready() const;
    QString hint() const;
    bool reading() const;
    bool proposalsOpen() const { return !m_overlay.isNull(); }
    ProposalOverlay *overlay() const { return m_overlay.data(); }
    // Its share of what the enabled states depend on.
    void addInputs(CommandInputs &in) const;

    void CopyTextClick();
    void FindSensitiveTextClick();

    // How the messages reach the user (an information box, the tray's
    // message); tests replace them.
    std::function<void(const QString &)> inform;
    std::function<void(const QString &)> trayMessage;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool settlesProposals(QWidget *receiver, const QKeyEvent *key) const;

private:
    void settleView();
    void readingChanged(bool busy);
    void showProposals(const QVector<SensitiveProposal> &proposals);
    void proposalsClosed();
    void updateHints();

    Parts m_parts;
    std::unique_ptr<OcrController> m_ocr;
    QPointer<ProposalOverlay> m_overlay;
};

} // namespace orvex
