/*
 * Runs pulseaudio as a child process with a null sink and a Unix socket in a temporary directory.
 * start() launches it and then asks with pactl until it answers, so clients can connect once it
 * returns true. address() and monitorSource() give the names that match the modules loaded there,
 * and becomeDefaultForThisProcess() puts the address into the environment. freeze(), thaw() and
 * kill() act on the running process by signals.
 */
#include "support/audio/privatepulse.h"

#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

const char kSinkName[] = "kestrava_test";

}  // namespace

PrivatePulse::~PrivatePulse()
{
    // A frozen server does not act on the request to terminate until it is thawed, so the wait
    // runs out and kill() ends it, which works on a stopped process too. This happens before m_dir
    // is destroyed and removes the directory.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(3000))
            kill();
    }
}

bool PrivatePulse::start(QString *error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no private directory: %1").arg(m_dir.errorString());
        return false;
    }
    // Every path the server would write to lies in the private directory, and
    // it looks for no session bus: under a desktop it would start one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME",
                             "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
        env.insert(QString::fromLatin1(name), m_dir.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("PULSE_SERVER"));
    m_server.setProcessEnvironment(env);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.setStandardOutputFile(QProcess::nullDevice());
    // Should the test be killed, the server goes with it.
    m_server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // As root PulseAudio runs only with --system=no spelt out, and warns; it
    // must not daemonise (it would outlive the test) nor load the machine's
    // default modules (they look for sound cards).
    m_server.start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("--daemonize=no"), QStringLiteral("--system=no"),
                    QStringLiteral("--use-pid-file=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                    QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-level=error"),
                    QStringLiteral("--log-target=stderr"), QStringLiteral("-n"),
                    QStringLiteral("--load=module-null-sink sink_name=%1 rate=44100 channels=2")
                        .arg(QString::fromLatin1(kSinkName)),
                    QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1")
                        .arg(m_dir.filePath(QStringLiteral("native")))});
    // Started means only that the program was executed; its socket may not be there yet, hence the
    // polling below.
    if (!m_server.waitForStarted(5000)) {
        *error = QStringLiteral("pulseaudio does not start: %1").arg(m_server.errorString());
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_server.state() == QProcess::NotRunning) {
            *error = QStringLiteral("pulseaudio stopped at once (exit code %1)").arg(m_server.exitCode());
            return false;
        }
        QProcess ask;
        ask.setProcessEnvironment(env);
        ask.setStandardOutputFile(QProcess::nullDevice());
        ask.setStandardErrorFile(QProcess::nullDevice());
        ask.start(QStringLiteral("pactl"), {QStringLiteral("--server=%1").arg(address()),
                                            QStringLiteral("info")});
        // Exit code 0 means the server answered. A pactl still waiting after 2 s is killed when
        // ask goes out of scope, and the next round starts a fresh one.
        if (ask.waitForFinished(2000) && ask.exitStatus() == QProcess::NormalExit
            && ask.exitCode() == 0)
            return true;
        QThread::msleep(20);
    }
    *error = QStringLiteral("pulseaudio did not answer within 10 s");
    return false;
}

void PrivatePulse::freeze()
{
    // processId() is 0 when nothing runs, and kill() with 0 would stop the test's own process
    // group.
    if (m_server.processId() > 0)
        ::kill(pid_t(m_server.processId()), SIGSTOP);
}

void PrivatePulse::thaw()
{
    if (m_server.processId() > 0)
        ::kill(pid_t(m_server.processId()), SIGCONT);
}

void PrivatePulse::kill()
{
    // Waiting reaps the process, so state() says NotRunning afterwards and the destructor has
    // nothing left to end.
    m_server.kill();
    m_server.waitForFinished(3000);
}

QString PrivatePulse::address() const
{
    return QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("native"));
}

QString PrivatePulse::monitorSource()
{
    // PulseAudio names a sink's monitor after the sink with ".monitor" added, so this follows the
    // sink_name given in start().
    return QString::fromLatin1(kSinkName) + QStringLiteral(".monitor");
}

void PrivatePulse::becomeDefaultForThisProcess() const
{
    // Call this before SDL opens its audio, as the variables are read then; a connection already
    // made stays where it is.
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    qputenv("PULSE_SERVER", address().toLocal8Bit());
    // No cookie is needed (anonymous access); keep clients off the real one.
    qputenv("PULSE_COOKIE", m_dir.filePath(QStringLiteral("cookie")).toLocal8Bit());
}

void useNoAudioServer()
{
    // Naming the driver keeps SDL from falling back on another one, which might find a real sound
    // card.
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    qputenv("PULSE_SERVER", "unix:/nonexistent/kestrava-no-audio-server");
}
