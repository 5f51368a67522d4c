// Starts one program on the current X display and prints how long it took
// from launch to its window being mapped and to the first frame that shows
// content, and the program's peak memory:
//
//   firstframe [--hold SECONDS] [--timeout SECONDS] [--snapshot FILE.ppm] PROGRAM [ARGS...]
//   map_ms=212.4 frame_ms=236.9 maxrss_kb=41234 size=601x370
//
// A frame shows content when the window's pixels are no longer all of one
// colour: an unpainted window shows the root behind it (made one flat colour
// here) or its background pixel, and a cleared one a single fill, while every
// program measured draws more than one colour in its first real picture. Each
// top-level window is watched for drawing (DAMAGE, which reports drawing in
// subwindows too) from the moment it is created, so the window is looked at
// only when something was drawn in it: watching costs the measured program
// and the X server nothing between frames. After the first frame the program
// is left running for the hold time, so the peak memory covers it settling at
// rest, then it is ended. --snapshot saves the first frame as a PPM picture,
// to see what was counted. Run it on a display of its own: the first
// top-level window mapped is taken as the program's.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

namespace {

// A colour none of the programs draws with, so the root never passes for content.
constexpr unsigned long kRootColour = 0x5a2d82;
// Smaller windows are helpers (input method, clipboard, drag icons), not the program's window.
constexpr int kMinimumSide = 64;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

int ignoreXError(Display *, XErrorEvent *)
{
    // The window may go away or change between an event and a look at it.
    return 0;
}

void savePpm(XImage *image, const char *path)
{
    FILE *file = std::fopen(path, "wb");
    if (!file) {
        std::fprintf(stderr, "firstframe: cannot write %s\n", path);
        return;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {
                static_cast<unsigned char>((pixel & image->red_mask) >> 16),
                static_cast<unsigned char>((pixel & image->green_mask) >> 8),
                static_cast<unsigned char>(pixel & image->blue_mask)};
            std::fwrite(rgb, 1, 3, file);
        }
    std::fclose(file);
}

// True when the window can be read and its pixels are not all of one colour;
// that picture goes to `snapshot` when one is asked for.
bool showsContent(Display *display, Window window, int *width, int *height, const char *snapshot)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    *width = attributes.width;
    *height = attributes.height;
    XImage *image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool varied = false;
    if (image->bits_per_pixel == 32) {
        // The usual 24-bit screen, read straight from the rows.
        const unsigned long mask = image->red_mask | image->green_mask | image->blue_mask;
        const auto pixelAt = [&](int x, int y) {
            std::uint32_t pixel;
            std::memcpy(&pixel, image->data + y * image->bytes_per_line + x * 4, 4);
            return pixel & mask;
        };
        const std::uint32_t first = pixelAt(0, 0);
        for (int y = 0; y < image->height && !varied; ++y)
            for (int x = 0; x < image->width; ++x)
                if (pixelAt(x, y) != first) {
                    varied = true;
                    break;
                }
    } else {
        const unsigned long first = XGetPixel(image, 0, 0);
        for (int y = 0; y < image->height && !varied; ++y)
            for (int x = 0; x < image->width; ++x)
                if (XGetPixel(image, x, y) != first) {
                    varied = true;
                    break;
                }
    }
    if (varied && snapshot)
        savePpm(image, snapshot);
    XDestroyImage(image);
    return varied;
}

[[noreturn]] void fail(const char *message)
{
    std::fprintf(stderr, "firstframe: %s\n", message);
    std::exit(2);
}

void usage()
{
    std::fprintf(stderr,
                 "usage: firstframe [--hold SECONDS] [--timeout SECONDS] [--snapshot FILE.ppm]"
                 " PROGRAM [ARGS...]\n");
    std::exit(2);
}

// Ends the program, politely first, and returns its peak resident size in kB.
long endProgram(pid_t pid)
{
    kill(pid, SIGTERM);
    rusage usage{};
    int status = 0;
    const double deadline = nowMs() + 2000.0;
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            return usage.ru_maxrss;
        if (done < 0)
            fail("lost the program it started");
        if (nowMs() > deadline) {
            kill(pid, SIGKILL);
            if (wait4(pid, &status, 0, &usage) != pid)
                fail("lost the program it started");
            return usage.ru_maxrss;
        }
        usleep(5000);
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    double holdMs = 3000.0;
    double timeoutMs = 30000.0;
    const char *snapshot = nullptr;
    int first = 1;
    while (first < argc && std::strncmp(argv[first], "--", 2) == 0) {
        const std::string option = argv[first];
        if (first + 1 >= argc)
            usage();
        if (option == "--snapshot") {
            snapshot = argv[first + 1];
            first += 2;
            continue;
        }
        char *end = nullptr;
        const double seconds = std::strtod(argv[first + 1], &end);
        if (*end != '\0' || seconds < 0)
            usage();
        if (option == "--hold")
            holdMs = seconds * 1000.0;
        else if (option == "--timeout")
            timeoutMs = seconds * 1000.0;
        else
            usage();
        first += 2;
    }
    if (first >= argc)
        usage();

    Display *display = XOpenDisplay(nullptr);
    if (!display)
        fail("cannot open the X display (is DISPLAY set?)");
    XSetErrorHandler(ignoreXError);
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        fail("the X server has no DAMAGE extension");
    const Window root = DefaultRootWindow(display);
    XSetWindowBackground(display, root, kRootColour);
    XClearWindow(display, root);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }

    // The exec's outcome comes back through a pipe that closes on success.
    int execPipe[2];
    if (pipe(execPipe) != 0)
        fail("cannot make a pipe");
    const double launched = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        fail("cannot fork");
    if (pid == 0) {
        close(execPipe[0]);
        fcntl(execPipe[1], F_SETFD, FD_CLOEXEC);
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        const int error = errno;
        (void)!write(execPipe[1], &error, sizeof error);
        _exit(127);
    }
    close(execPipe[1]);
    int execError = 0;
    if (read(execPipe[0], &execError, sizeof execError) == sizeof execError) {
        std::fprintf(stderr, "firstframe: cannot start %s: %s\n", argv[first],
                     std::strerror(execError));
        return 2;
    }
    close(execPipe[0]);

    std::set<Window> watched;
    Window window = None;
    double mappedAt = -1, frameAt = -1;
    int width = 0, height = 0;
    const auto look = [&](double at) {
        if (window != None && frameAt < 0 && showsContent(display, window, &width, &height, snapshot))
            frameAt = at;
    };

    pollfd x{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        const double now = nowMs();
        if (frameAt >= 0 && now - frameAt >= holdMs)
            break;
        if (frameAt < 0 && now - launched >= timeoutMs) {
            endProgram(pid);
            fail(window == None ? "no window was mapped in time" : "the window showed no content in time");
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            fail("the program ended before its first frame and hold time were over");
        if (!XPending(display))
            poll(&x, 1, 20);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const double at = nowMs();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root
                && !event.xcreatewindow.override_redirect) {
                // Watched from its creation, so no drawing after its map is missed.
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                watched.insert(event.xcreatewindow.window);
            } else if (event.type == MapNotify && event.xmap.event == root && window == None
                       && !event.xmap.override_redirect) {
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(display, event.xmap.window, &attributes)
                    && attributes.width >= kMinimumSide && attributes.height >= kMinimumSide) {
                    window = event.xmap.window;
                    mappedAt = at;
                    if (!watched.count(window)) {
                        // Not seen created: watch it now and look at what it already shows.
                        XDamageCreate(display, window, XDamageReportNonEmpty);
                        look(at);
                    }
                }
            } else if (event.type == damageEvent + XDamageNotify) {
                const auto &damaged = reinterpret_cast<XDamageNotifyEvent &>(event);
                XDamageSubtract(display, damaged.damage, None, None);
                if (damaged.drawable == window)
                    look(at);
            }
        }
    }

    const long maxRss = endProgram(pid);
    std::printf("map_ms=%.1f frame_ms=%.1f maxrss_kb=%ld size=%dx%d\n", mappedAt - launched,
                frameAt - launched, maxRss, width, height);
    XCloseDisplay(display);
    return 0;
}
