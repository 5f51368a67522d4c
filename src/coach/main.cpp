// Kestrava Coach: a keyboard guide and the player's progress, beside the game.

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

namespace {

// The game as the player starts it: through the launcher beside the coach,
// which makes the player's folder, puts the sounds there and runs the game in it.
bool startGame()
{
    const QString launcher = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrava-launcher");
    if (!QFileInfo(launcher).isExecutable())
        return false;
    return QProcess::startDetached(launcher, {});
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("kestrava"));
    QApplication::setApplicationName(QStringLiteral("kestrava-coach"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrava コーチ"));
    QApplication::setDesktopFileName(QStringLiteral("org.kestrava.Coach"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kestrava-coach-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kestrava Coach: a keyboard guide and the player's progress"));
    parser.addHelpOption();
    const QCommandLineOption keyboard(QStringLiteral("keyboard"),
                                      QStringLiteral("The keyboard to show: jis or us."),
                                      QStringLiteral("jis|us"));
    const QCommandLineOption noGame(QStringLiteral("no-game"),
                                    QStringLiteral("Do not start the game when it is not running."));
    parser.addOption(keyboard);
    parser.addOption(noGame);
    parser.process(app);

    QString board = parser.isSet(keyboard) ? parser.value(keyboard).toLower()
                                           : QSettings().value(QStringLiteral("keyboard"), QStringLiteral("jis")).toString();
    if (board != QLatin1String("jis") && board != QLatin1String("us")) {
        qWarning("kestrava-coach: unknown keyboard '%s': showing the JIS keyboard (choose jis or us)",
                 qPrintable(board));
        board = QStringLiteral("jis");
    }

    GameListener listener(QDBusConnection::sessionBus());
    CoachWindow window(listener, std::make_unique<History>(History::defaultPath()),
                       board == QLatin1String("us") ? Board::Us : Board::Jis);
    if (!listener.connected())
        window.statusBar()->showMessage(QStringLiteral("セッションバスがないので、ゲームの様子がわかりません。"));
    window.show();

    if (listener.gameRunning()) {
        QTimer::singleShot(0, &window, &CoachWindow::placeBesideGame);
    } else if (listener.connected() && !parser.isSet(noGame)) {
        qCDebug(lcCoach, "starting the game");
        if (!startGame())
            window.statusBar()->showMessage(QStringLiteral("ゲーム (kestrava-launcher) を起動できませんでした。"));
    }
    return QApplication::exec();
}
