#pragma once

// Another game holding a ranking's lock: a child process that opens what the
// lock is taken on (a lock file or a folder), locks it the way the game does
// and keeps it until it ends by itself or is killed, as a game that dies. One
// that ends by itself may first write a ranking of its own, as a window that
// enters a game does. The child makes only system calls, safe after a fork
// of a Qt program.

#include <QByteArray>

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

class LockHolder
{
public:
    // Holds the lock at `where` for `holdMs` milliseconds, then writes
    // `bytes` over the file `file` (when named) and lets go; or holds it until
    // killed when `holdMs` is negative. held() says whether the child has it.
    LockHolder(const QByteArray &where, int holdMs, const QByteArray &file = QByteArray(),
               const QByteArray &bytes = QByteArray())
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            const int fd = ::open(where.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "h", 1);
            if (holdMs >= 0) {
                const timespec hold{holdMs / 1000, long(holdMs % 1000) * 1000000L};
                ::nanosleep(&hold, nullptr);
                const int out = file.isEmpty() ? -1 : ::open(file.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
                if (out >= 0 && ::write(out, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size()))
                    ::_exit(2);
                ::_exit(0);
            }
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        m_held = m_pid > 0 && ::read(ready[0], &answer, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder() { kill(); }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool held() const { return m_held; }

    // Ends the child at once, as a game that is killed.
    void kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};
