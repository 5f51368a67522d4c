// Floods a running game with WindowGeometry calls on the session bus and
// prints the game's resident memory before, at the peak, once every call is
// answered, and a few seconds later:
//   build/bench/kestrava-busflood GAME_PID [CALLS [OUTSTANDING]]
// OUTSTANDING calls are kept on their way at once; 0 sends them all without
// waiting for an answer (the replies are still read and dropped); -1 sends
// them all from a connection that never reads its socket, as a caller that
// never takes its replies would (through libdbus itself: it writes on send
// and reads only when asked to).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <functional>

#include <dlfcn.h>

namespace {

const QString kService = QStringLiteral("org.kestrava.Kestrava");
const QString kPath = QStringLiteral("/org/kestrava/Game");
const QString kInterface = QStringLiteral("org.kestrava.Game1");

long residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A file of /proc has no size: read it whole rather than to its "end".
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Sends `calls` WindowGeometry calls on a private libdbus connection that is
// never read, and keeps it open until the process ends; false when libdbus
// or the bus is not to be had.
bool floodWithoutReading(int calls)
{
    void *lib = dlopen("libdbus-1.so.3", RTLD_NOW);
    if (!lib)
        return false;
    using Open = void *(*)(const char *, void *);
    using Register = int (*)(void *, void *);
    using NewCall = void *(*)(const char *, const char *, const char *, const char *);
    using Send = int (*)(void *, void *, unsigned *);
    using Unref = void (*)(void *);
    const auto open = reinterpret_cast<Open>(dlsym(lib, "dbus_connection_open_private"));
    const auto registerOnBus = reinterpret_cast<Register>(dlsym(lib, "dbus_bus_register"));
    const auto newCall = reinterpret_cast<NewCall>(dlsym(lib, "dbus_message_new_method_call"));
    const auto send = reinterpret_cast<Send>(dlsym(lib, "dbus_connection_send"));
    const auto unref = reinterpret_cast<Unref>(dlsym(lib, "dbus_message_unref"));
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    void *connection = open && !address.isEmpty() ? open(address.constData(), nullptr) : nullptr;
    if (!connection || !registerOnBus(connection, nullptr))
        return false;
    for (int i = 0; i < calls; ++i) {
        void *call = newCall("org.kestrava.Kestrava", "/org/kestrava/Game", "org.kestrava.Game1", "WindowGeometry");
        send(connection, call, nullptr);
        unref(call);
    }
    return true;
}

QDBusMessage geometryCall()
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("WindowGeometry"));
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kestrava-busflood GAME_PID [CALLS [OUTSTANDING]]\n");
        return 2;
    }
    const qint64 pid = args[1].toLongLong();
    const int calls = args.value(2, QStringLiteral("200000")).toInt();
    const int outstanding = args.value(3, QStringLiteral("1000")).toInt();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    const long before = residentKiB(pid);
    // Sampled on a thread of its own: the sending below may keep this one busy.
    std::atomic<long> peak{before};
    std::atomic<bool> sampling{true};
    std::thread sampler([&] {
        while (sampling) {
            peak = std::max(peak.load(), residentKiB(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    QElapsedTimer clock;
    clock.start();
    int sent = 0;
    int answered = 0;
    int errors = 0;
    if (outstanding < 0) {
        if (!floodWithoutReading(calls)) {
            std::fprintf(stderr, "no libdbus connection of its own\n");
            return 1;
        }
        sent = calls;
    } else if (outstanding == 0) {
        for (; sent < calls; ++sent)
            bus.send(geometryCall());
    } else {
        std::function<void()> sendMore = [&] {
            while (sent < calls && sent - answered < outstanding) {
                ++sent;
                auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(geometryCall(), 120'000));
                QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&](QDBusPendingCallWatcher *w) {
                    ++answered;
                    errors += w->isError();
                    w->deleteLater();
                    sendMore();
                    if (answered == calls)
                        app.quit();
                });
            }
        };
        sendMore();
        app.exec();
    }
    // Every call before this one is answered when this one is: the game
    // answers in order.
    const QDBusMessage last = bus.call(geometryCall(), QDBus::Block, 600'000);
    const double seconds = clock.elapsed() / 1000.0;
    sampling = false;
    sampler.join();
    const long answeredRss = residentKiB(pid);
    peak = std::max(peak.load(), answeredRss);
    QThread::sleep(3);
    QCoreApplication::processEvents();
    const long later = residentKiB(pid);
    std::printf("calls %d outstanding %d errors %d last %s in %.1f s\n", calls, outstanding, errors,
                last.type() == QDBusMessage::ReplyMessage ? "answered" : qPrintable(last.errorName()), seconds);
    std::printf("game RSS KiB: before %ld peak %ld answered %ld 3 s later %ld (+%ld)\n", before, peak.load(),
                answeredRss, later, later - before);
    return 0;
}
