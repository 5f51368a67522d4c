// Kestrava Coach: a keyboard guide and the player's progress, beside the game.

#include "coach/coachinstance.h"
#include "coach/coachlog.h"
#include "coach/coachwindow.h"
#include "coach/gamelistener.h"
#include "coach/history.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QFileInfo>
#include <QIcon>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>

namespace {

void nameTheProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("kestrava"));
    QCoreApplication::setApplicationName(QStringLiteral("kestrava-coach"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRAVA_VERSION));
}

struct CoachOptions
{
    QCommandLineOption keyboard{QStringLiteral("keyboard"), QStringLiteral("The keyboard to show: jis or us."),
                                QStringLiteral("jis|us")};
    QCommandLineOption noGame{QStringLiteral("no-game"),
                              QStringLiteral("Do not start the game when it is not running.")};
    QCommandLineOption practice{QStringLiteral("practice"),
                                QStringLiteral("Open on the kana lessons (練習), without starting the game.")};

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(
            QStringLiteral("Kestrava Coach: a keyboard guide and the player's progress"));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(keyboard);
        parser.addOption(noGame);
        parser.addOption(practice);
    }
};

// Help and version are text on standard output: they are answered before
// the window system is asked for anything, so they work without a display.
// Everything else waits for QApplication, which takes its own options
// (-display, -platform) out of the command line first.
void answerTextOptions(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    nameTheProgram();
    QCommandLineParser parser;
    const CoachOptions options;
    options.addTo(parser);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))
        || parser.isSet(QStringLiteral("version")))
        parser.process(core);  // prints and exits with status 0
}

// The game as the player starts it: through the launcher beside the coach,
// which makes the player's folder, puts the sounds there and runs the game in it.
bool startGame()
{
    const QString launcher = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrava-launcher");
    if (!QFileInfo(launcher).isExecutable())
        return false;
    return QProcess::startDetached(launcher, {});
}

void bringToFront(QWidget &window)
{
    window.showNormal();
    window.raise();
    window.activateWindow();
}

}  // namespace

int main(int argc, char *argv[])
{
    answerTextOptions(argc, argv);
    QApplication app(argc, argv);
    nameTheProgram();
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrava コーチ"));
    QApplication::setDesktopFileName(QStringLiteral("org.kestrava.Coach"));

    QCommandLineParser parser;
    const CoachOptions options;
    options.addTo(parser);
    parser.process(app);

    // One coach to a session: a second start brings the first to the front.
    CoachInstance instance(QDBusConnection::sessionBus());
    if (!instance.claim()) {
        QString error;
        if (!instance.activateTheFirst(&error)) {
            std::fprintf(stderr, "kestrava-coach: another coach is running and did not answer: %s\n",
                         qPrintable(error));
            return 1;
        }
        std::fprintf(stderr, "kestrava-coach: the coach is already running; brought it to the front\n");
        return 0;
    }

    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kestrava-coach-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    QString board = parser.isSet(options.keyboard)
                        ? parser.value(options.keyboard).toLower()
                        : QSettings().value(QStringLiteral("keyboard"), QStringLiteral("jis")).toString();
    if (board != QLatin1String("jis") && board != QLatin1String("us")) {
        qWarning("kestrava-coach: unknown keyboard '%s': showing the JIS keyboard (choose jis or us)",
                 qPrintable(board));
        board = QStringLiteral("jis");
    }

    GameListener listener(QDBusConnection::sessionBus());
    CoachWindow window(listener, std::make_unique<History>(History::defaultPath()),
                       board == QLatin1String("us") ? Board::Us : Board::Jis);
    QObject::connect(&instance, &CoachInstance::activated, &window, [&window] { bringToFront(window); });
    if (!listener.connected())
        window.statusBar()->showMessage(QStringLiteral("セッションバスがないので、ゲームの様子がわかりません。"));
    const bool practice = parser.isSet(options.practice);
    if (practice)
        window.showPractice();
    window.show();

    if (listener.gameRunning()) {
        QTimer::singleShot(0, &window, &CoachWindow::placeBesideGame);
    } else if (listener.connected() && !parser.isSet(options.noGame) && !practice) {
        qCDebug(lcCoach, "starting the game");
        if (!startGame())
            window.statusBar()->showMessage(QStringLiteral("ゲーム (kestrava-launcher) を起動できませんでした。"));
    }
    return QApplication::exec();
}
