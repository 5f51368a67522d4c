/*
 * Runs parec as a child process whose raw output a reader thread takes from a pipe, while the test
 * thread asks for what has arrived. start() sets up pipe, child and thread in that order, and
 * read() fills m_samples and refines m_firstSample under m_mutex. The const methods take the same
 * lock for each look, so they may be called during recording. heardSpan() stands apart and
 * measures a plain vector of samples.
 */
#include "support/audio/monitorrecording.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

std::optional<HeardSpan> heardSpan(const std::vector<short> &samples, std::size_t from)
{
    const auto loud = [](short s) { return std::abs(int(s)) > HEARD_THRESHOLD; };
    std::size_t begin = from;
    while (begin < samples.size() && !loud(samples[begin]))
        ++begin;
    if (begin == samples.size())
        return std::nullopt;
    std::size_t end = samples.size();
    // Needs no bounds check: the sample at begin is loud, so the loop stops there at the latest.
    while (!loud(samples[end - 1]))
        --end;
    std::size_t stalled = 0, quiet = 0;
    for (std::size_t at = begin; at < end; ++at) {
        if (!loud(samples[at])) {
            ++quiet;
            continue;
        }
        // A quiet run counts whole or not at all: runs of 50 and 100 samples add 0 and 100 to
        // stalled. No run is left over, since the last sample of the span is loud.
        if (quiet >= STALL_SAMPLES)
            stalled += quiet;
        quiet = 0;
    }
    return HeardSpan{begin, end, stalled};
}

MonitorRecording::~MonitorRecording()
{
    stop();
}

bool MonitorRecording::start(const QString &server, const QString &source, QString *error)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        *error = QStringLiteral("no pipe for parec");
        return false;
    }
    // Arguments are made before the fork: the child may only exec.
    const QByteArray serverArg = "--server=" + server.toLocal8Bit();
    const QByteArray deviceArg = "--device=" + source.toLocal8Bit();
    const QByteArray rateArg = "--rate=" + QByteArray::number(RATE);
    const char *argv[] = {"parec", serverArg.constData(), deviceArg.constData(), "--raw",
                          "--format=s16le", "--channels=1", rateArg.constData(),
                          "--latency-msec=5", nullptr};
    m_pid = ::fork();
    // dup2() clears close-on-exec on the copy, so parec keeps its standard output while both
    // original pipe ends close at the exec. The death signal survives the exec too.
    if (m_pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::execvp("parec", const_cast<char **>(argv));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The parent has given up its write end by now; while it held one, the reader would never see
    // the pipe end.
    if (m_pid < 0) {
        ::close(pipeEnds[0]);
        *error = QStringLiteral("cannot start parec");
        return false;
    }
    m_fd = pipeEnds[0];
    m_reader = std::thread([this] { read(m_fd); });

    const QDeadlineTimer deadline(10000);
    while (sampleCount() == 0) {
        if (deadline.hasExpired() || ::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            *error = QStringLiteral("parec records nothing from %1").arg(source);
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

void MonitorRecording::stop()
{
    // The order matters: the reader leaves read() when the pipe ends, so parec goes first, then
    // the thread is joined, and the descriptor is closed once nobody reads it. Resetting m_pid and
    // m_fd lets the destructor call this again after an explicit stop.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    if (m_reader.joinable())
        m_reader.join();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void MonitorRecording::read(int fd)
{
    QByteArray pending;  // bytes of a sample split between two reads
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return;
        // Taken before the lock, so a caller copying the samples cannot make the piece look later
        // than it was.
        const Clock::time_point arrived = Clock::now();
        pending.append(buffer, qsizetype(got));
        // Of 4095 bytes, 4094 are decoded and the last waits for its other half.
        const qsizetype whole = pending.size() / 2 * 2;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (qsizetype at = 0; at < whole; at += 2)
            m_samples.push_back(short(quint8(pending[at]) | (quint8(pending[at + 1]) << 8)));
        pending.remove(0, whole);
        // The count includes this piece: 44100 samples held at 1.2 s put the first at 0.2 s, and
        // 88200 held at 2.1 s then move it to 0.1 s.
        const Clock::time_point first = arrived
            - std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(double(m_samples.size()) / RATE));
        if (!m_firstSample || first < *m_firstSample)
            m_firstSample = first;
    }
}

std::size_t MonitorRecording::sampleCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples.size();
}

std::vector<short> MonitorRecording::samples() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples;
}

MonitorRecording::Clock::time_point MonitorRecording::timeOf(std::size_t sample) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firstSample.value_or(Clock::time_point())
        + std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(sample) / RATE));
}

bool MonitorRecording::waitUntilRecorded(Clock::time_point moment) const
{
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        const std::size_t count = sampleCount();
        // Without a sample timeOf() may count from the clock's epoch, hence the check of count.
        // timeOf(count) is the moment just after the last sample held.
        if (count > 0 && timeOf(count) >= moment)
            return true;
        QThread::msleep(5);
    }
    return false;
}
