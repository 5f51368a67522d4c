#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

// A session bus of the test's own: a dbus-daemon started for it and ended
// with it, so nothing of the desktop's bus is seen or touched.
class PrivateSessionBus
{
public:
    ~PrivateSessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // Starts the daemon and returns its address; empty when it did not start.
    QString start()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted())
            return {};
        const QDeadlineTimer deadline(10'000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired())
            m_daemon.waitForReadyRead(100);
        return QString::fromUtf8(m_daemon.readLine().trimmed());
    }

private:
    QProcess m_daemon;
};
