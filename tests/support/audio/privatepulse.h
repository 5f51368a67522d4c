#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A PulseAudio server of one test's own: a null sink, reachable only through
// a socket in a private directory, so the real sound path can be heard (by
// recording the sink's monitor) on a machine without a sound card or a
// session, as root too. The server dies with the process that started it.
class PrivatePulse
{
public:
    PrivatePulse() = default;
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse &) = delete;
    PrivatePulse &operator=(const PrivatePulse &) = delete;

    // Starts the server and returns once it answers; on failure says why.
    bool start(QString *error);
    // Ends the server the way a crash would, without warning its clients.
    void kill();
    // Stops the server where it is, as a hung one would be, and lets it go on.
    void freeze();
    void thaw();

    // What clients are given to reach it: PULSE_SERVER, and the monitor to record.
    QString address() const;
    static QString monitorSource();

    // Points this process's SDL and PulseAudio clients at this server only.
    void becomeDefaultForThisProcess() const;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
};

// Points this process's SDL and PulseAudio clients at a server that does not
// exist: as on a machine with no audio at all.
void useNoAudioServer();
