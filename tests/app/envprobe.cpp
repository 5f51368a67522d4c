// Preloaded into the real game (LD_PRELOAD) to read its environment from the
// inside: the environment a process changes for itself shows nowhere outside
// it, /proc/PID/environ keeping what it was started with. On SIGTERM it
// writes NAME=VALUE, or NAME unset, for every name listed (comma-separated)
// in KESTRAVA_ENV_PROBE_NAMES into the file KESTRAVA_ENV_PROBE_OUT, and ends
// the process.

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Plain storage only: a constructor of this library may run before the
// library's own objects are built.
int g_out = -1;
char g_names[1024];

void writeAll(const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(g_out, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

// By the time the test sends the signal the window is up and nothing changes
// the environment any more, so reading it here races with nothing.
void report(int)
{
    for (char *name = std::strtok(g_names, ","); name; name = std::strtok(nullptr, ",")) {
        writeAll(name);
        if (const char *value = std::getenv(name)) {
            writeAll("=");
            writeAll(value);
        } else {
            writeAll(" unset");
        }
        writeAll("\n");
    }
    ::close(g_out);
    ::_exit(0);
}

__attribute__((constructor)) void installProbe()
{
    const char *out = std::getenv("KESTRAVA_ENV_PROBE_OUT");
    const char *names = std::getenv("KESTRAVA_ENV_PROBE_NAMES");
    if (!out || !names)
        return;
    g_out = ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (g_out < 0)
        return;
    std::strncpy(g_names, names, sizeof g_names - 1);
    struct sigaction action = {};
    action.sa_handler = report;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace
