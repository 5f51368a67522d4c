#pragma once

#include "game/gameevents.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// The game's events on the session bus: the game owns the name
// org.kestrava.Kestrava and sends each event as a signal of the interface
// org.kestrava.Game1 on /org/kestrava/Game, stamped with the monotonic clock
// in microseconds (docs/dbus-interface.md). Other programs, such as the
// coach, follow a game through it; the game answers what it is asked about
// its state and reads nothing else from the bus.
class GameBus : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kestrava.Game1")

public:
    // Follows the game's events from now on, off the bus: made before the
    // window, it knows the course and level the game starts in.
    explicit GameBus(GameEvents &events, QObject *parent = nullptr);

    // Puts the game on the session bus when there is one and the name is
    // free, answering for `window`; false otherwise, and then nothing about
    // the game changes.
    bool publish(QWidget &window);

    // Microseconds of the monotonic clock, the time base of every signal.
    static qulonglong timestamp();

public slots:
    // Where the game's window is on the screen, frame included: the coach
    // places itself beside it.
    Q_SCRIPTABLE QRect WindowGeometry() const;
    // The course and level the game is in now (the return value is the
    // course): a program that joins the game between two set-ups starts
    // from them.
    Q_SCRIPTABLE int CurrentCourse(int &level) const;

signals:
    Q_SCRIPTABLE void CourseSetUp(qulonglong timestamp, int course, int level);
    Q_SCRIPTABLE void GameStarted(qulonglong timestamp, int course, int level, int interval);
    Q_SCRIPTABLE void CharacterFell(qulonglong timestamp, uchar character, int column);
    Q_SCRIPTABLE void KeyJudged(qulonglong timestamp, int code, uchar falling, const QString &verdict);
    Q_SCRIPTABLE void CharacterLanded(qulonglong timestamp, int tick);
    Q_SCRIPTABLE void GameEnded(qulonglong timestamp, int score, int misses, const QString &end);
    Q_SCRIPTABLE void RankingEntryMade(qulonglong timestamp, const QString &file, int rank);

private:
    QPointer<QWidget> m_window;
    int m_course = 0;
    int m_level = 0;
};
