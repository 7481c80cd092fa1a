#include "app/SecondStarts.h"

namespace orvex {

QString secondStartBusyText()
{
    return QStringLiteral("Tessaly is busy: a capture, a send or a dialog is open. Finish it and try again.");
}

QString secondStartUndoneText()
{
    return QStringLiteral("The capture was undone before it was finished.");
}

SecondStarts::SecondStarts(SingleInstance &instance, Hooks hooks, QObject *parent)
    : QObject(parent), m_instance(instance), m_hooks(std::move(hooks))
{
    connect(&m_instance, &SingleInstance::commandLineArrived, this, &SecondStarts::arrived);
    // A capture can be undone, a dialog cancelled, without the command line
    // hearing of it; the second start must not wait for ever.
    m_watch.setInterval(250);
    connect(&m_watch, &QTimer::timeout, this, &SecondStarts::watch);
}

void SecondStarts::begin()
{
    m_begun = true;
    if (std::optional<Early> early = std::exchange(m_early, std::nullopt))
        arrived(early->request, early->arguments, early->workingDirectory);
}

void SecondStarts::arrived(quint64 request, const QStringList &arguments, const QString &workingDirectory)
{
    if (!m_begun) {
        if (m_early)
            m_instance.answer(request, 1, secondStartBusyText());
        else
            m_early = Early{request, arguments, workingDirectory};
        return;
    }
    // A start without switches carries out no command line here either (it
    // would set every switch's setting to "absent").
    if (arguments.isEmpty()) {
        m_instance.answer(request, 0, QString());
        if (m_hooks.showRunning)
            m_hooks.showRunning();
        return;
    }
    // Only to learn which command it starts; the run parses it again.
    const CommandLineAction action = parseCommandLine(arguments, CommandLineEnvironment{}).action;
    if (m_current || (action != CommandLineAction::None && !m_hooks.mayRun(action))) {
        m_instance.answer(request, 1, secondStartBusyText());
        return;
    }
    m_current = request;
    m_watch.start();
    m_hooks.run(arguments, workingDirectory, [this, request](int status) { finished(request, status); });
}

void SecondStarts::finished(quint64 request, int status)
{
    if (m_current != request)
        return;
    m_current.reset();
    m_watch.stop();
    m_instance.answer(request, status, status == 0 ? QString() : QStringLiteral("The command did not succeed."));
}

void SecondStarts::watch()
{
    if (!m_current || !m_hooks.idle())
        return;
    const quint64 request = *m_current;
    m_current.reset();
    m_watch.stop();
    m_hooks.abandon();
    m_instance.answer(request, 1, secondStartUndoneText());
}

} // namespace orvex
