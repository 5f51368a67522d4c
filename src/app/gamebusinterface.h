#pragma once

#include <QMutex>
#include <QObject>
#include <QRect>

// The object /org/kestrava/Game with the interface org.kestrava.Game1, as
// the bus sees it (docs/dbus-interface.md). It answers on a thread of its own
// from what the window's thread last told it, so a caller is answered at
// once however busy the window is, and a flood of calls does not pile up
// waiting for the window. GameBus has its signals emitted on that thread too,
// in the order the game does things.
class GameBusInterface : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kestrava.Game1")

public:
    void setWindowGeometry(const QRect &geometry);
    void setCourse(int course, int level);

public slots:
    // Where the game's window is on the screen, frame included: the coach
    // places itself clear of it.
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
    mutable QMutex m_mutex;
    QRect m_geometry;
    int m_course = 0;
    int m_level = 0;
};
