#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace orvex {

// One program per desktop session on desktops without global hot keys: a
// key binding of the desktop starts the program again with switches (for
// example /c), and that second start hands them to the running program
// instead of becoming a second tray program.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SingleInstance() override = default;

    struct HandOver {
        bool handedOver = false; // another instance ran the command line
        int status = 0;          // its exit status for this start
        QString message;         // why it failed, for standard error
    };
    // Before the program starts: when another instance runs in this
    // session, hands it the arguments and waits until it has carried them
    // out.  Otherwise this start becomes the instance that later starts hand
    // over to, unless `stays` is false (a start that ends by itself only
    // looks for a running instance).
    virtual HandOver handOverOrClaim(const QStringList &arguments, const QString &workingDirectory, bool stays) = 0;

    // The end of a command line that was handed over: the second start ends
    // with this status.
    virtual void answer(quint64 request, int status, const QString &message) = 0;

signals:
    // A second start's command line, to be run like one's own.
    void commandLineArrived(quint64 request, const QStringList &arguments, const QString &workingDirectory);
};

} // namespace orvex
