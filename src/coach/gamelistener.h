#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QRect>

#include <optional>

// The game as the coach hears it on the session bus (docs/dbus-interface.md):
// the game's signals, passed on as they arrive, and whether a game is there.
// Whenever a game appears (already running when the coach starts, started
// later, or back after a restart) it asks the game for its course and level.
class GameListener : public QObject
{
    Q_OBJECT

public:
    explicit GameListener(const QDBusConnection &bus, QObject *parent = nullptr);

    bool connected() const { return m_bus.isConnected(); }
    bool gameRunning() const;
    // The game's window on the screen, if it tells.
    std::optional<QRect> gameWindow() const;

signals:
    void courseSetUp(qulonglong timestamp, int course, int level);
    void gameStarted(qulonglong timestamp, int course, int level, int interval);
    void characterFell(qulonglong timestamp, int character, int column);
    void keyJudged(qulonglong timestamp, int code, int falling, const QString &verdict);
    void characterLanded(qulonglong timestamp, int tick);
    void gameEnded(qulonglong timestamp, int score, int misses, const QString &end);
    // The game took its name on the bus.
    void gameAppeared();
    // The game's answer when asked for its course and level.
    void courseTold(int course, int level);

private slots:
    void askCourse();
    void onCourseSetUp(qulonglong timestamp, int course, int level);
    void onGameStarted(qulonglong timestamp, int course, int level, int interval);
    void onCharacterFell(qulonglong timestamp, uchar character, int column);
    void onKeyJudged(qulonglong timestamp, int code, uchar falling, const QString &verdict);
    void onCharacterLanded(qulonglong timestamp, int tick);
    void onGameEnded(qulonglong timestamp, int score, int misses, const QString &end);

private:
    QDBusConnection m_bus;
};
