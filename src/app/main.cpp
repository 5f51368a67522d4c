#include "app/accessibility.h"
#include "app/afterfirstframe.h"
#include "app/fonts.h"
#include "app/frmmain.h"
#include "app/gamestyle.h"
#include "app/gamewiring.h"
#include "app/globals.h"
#include "platform/qtdialogs.h"
#include "platform/qttimeport.h"
#include "sound/sdlsound.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        // Read as the PNG it is: guessing the format would load every image
        // plug-in first.
        QImageReader reader(QStringLiteral(":/icons/kestrava-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// The X11 platform plug-in that QApplication is about to load, when it will
// be that one: loaded on a thread meanwhile, it costs QApplication nothing.
// Empty on other displays, or when Qt is told to look for plug-ins elsewhere.
QByteArray x11PlatformPlugin()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((!platform.isEmpty() && platform != "xcb") || qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_PLUGIN_PATH"))
        return {};
    return QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                             + QStringLiteral("/platforms/libqxcb.so"));
}

const char kUsage[] =
    "Usage: kestrava\n"
    "The typing game Kestrava. It reads and writes its rankings (HSA_LV1.DAT ...)\n"
    "and plays its sounds (SHOOT.WAV, CRASH.WAV) in the folder it is started in;\n"
    "kestrava-launcher starts it in the player's own folder.\n"
    "The game takes no options of its own: any other argument is left to Qt\n"
    "(-platform and the like) or ignored, and the game starts as usual.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n";

// The two questions every program answers, answered before anything needs a
// display: the exit status when one was asked (the first one on the line),
// nothing when the game is to start.
std::optional<int> answerHelpOrVersion(int argc, char *argv[])
{
    const auto answer = [](const char *text) {
        // A closed or full standard output is said, not passed over.
        if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
            std::perror("kestrava: standard output");
            return 1;
        }
        return 0;
    };
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0)
            return answer(kUsage);
        if (std::strcmp(arg, "--version") == 0)
            return answer("kestrava " KESTRAVA_VERSION "\n");
    }
    return std::nullopt;
}

// Sets a variable Qt reads, unless the player set it already.
void defaultEnvironment(const char *name, const char *value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (const auto status = answerHelpOrVersion(argc, argv))
        return *status;
    // Two of Qt's choices, made for this game; set before any thread starts,
    // as the environment is not thread-safe.
    // The play field sends a few small rectangles to the X server a second.
    // Through shared memory, Qt waits for the server before it draws again
    // into pixels the server may still be reading: a round trip for every
    // draw and every erase of the falling character, a third of the game's
    // CPU in play. Sent in the request itself, a rectangle that small costs
    // less than the wait. (Qt takes the variable set to anything as "off".)
    defaultEnvironment("QT_XCB_NO_MITSHM", "1");
    // The game matches no text by pattern itself; Qt's open-file dialog does, a
    // few file names against its filters. Compiled to machine code, those
    // patterns keep about 0.2 MB more resident and save no time worth it.
    defaultEnvironment("QT_ENABLE_REGEXP_JIT", "0");
    // Loading the platform plug-in and reading the font configuration are a
    // few milliseconds of work each, and connecting to the display is mostly
    // waiting for it: do all three at once. QApplication finds the plug-in
    // loaded, and Qt's own call to FcInit finds the configuration read.
    std::thread platform([plugin = x11PlatformPlugin()] {
        if (!plugin.isEmpty())
            dlopen(plugin.constData(), RTLD_LAZY | RTLD_LOCAL);
    });
    std::thread fontConfig([] { FcInit(); });
    QApplication app(argc, argv);
    fontConfig.join();
    platform.join();
    // Qt's font list and the faces the window draws with are found meanwhile
    // too, while the main thread sets the window up; it waits for them only
    // if it needs a font before they are found.
    std::thread faces([] {
        latinFont(12);
        japaneseFont(12);
    });
    // Every text of the game is Japanese, so are the numbers, sizes and dates
    // in what Qt shows for it (the open-file dialog's columns), whatever the
    // desktop's language.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QApplication::setApplicationName(QString::fromLatin1(APP_TITLE));
    QApplication::setDesktopFileName(QStringLiteral("org.kestrava.Kestrava"));
    // One look on every desktop: the window's colours and fixed layout are its own.
    QApplication::setStyle(new GameStyle);

    QtDialogs dialogs;
    QtTimePort time;
    SdlSound sound;
    GameEvents events;
    wireGameEvents(events);
    frmMain window(events, dialogs, time, sound);
    dialogs.setParent(&window);
    faces.join();
    window.show();
    // Six sizes of icon take longer to decode and hand to the X server than
    // the whole window takes to draw; window managers take an icon set on a
    // window that is already shown.
    runAfterFirstFrame(window, [&app, &window] {
        QApplication::setWindowIcon(applicationIcon());
        // A screen reader reads the window once it is up; nothing of this
        // is drawn.
        describeForScreenReaders(window);
        // The game speaks Japanese on every desktop, and so do the buttons of
        // its standard boxes (キャンセル), none of which can open before the
        // window is up. Without the translation they stay English.
        auto *qtTranslation = new QTranslator(&app);
        if (qtTranslation->load(QStringLiteral("qtbase_ja"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(qtTranslation);
    });
    publishGameEventsAfterFirstFrame(events, window);
    return QApplication::exec();
}
