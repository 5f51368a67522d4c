#pragma once

#include <QList>
#include <QString>

#include <optional>

// One game as the coach follows it on the bus, and what it shows after it.

// A character the player missed, and what was typed instead, most often first.
struct MissedCharacter
{
    quint8 byte = 0;
    int misses = 0;
    QList<std::pair<int, int>> typedInstead;  // code, times
};

// A miss as the history keeps it: the falling byte, the code typed, how often.
struct MissCount
{
    quint8 falling = 0;
    int typed = 0;
    int count = 0;
    bool operator==(const MissCount &other) const
    {
        return falling == other.falling && typed == other.typed && count == other.count;
    }
};

struct GameSummary
{
    int course = 0;
    int level = 0;
    int score = 0;
    int hits = 0;
    int misses = 0;
    QString end;         // "landed" or "tenth-miss", as the game says
    // The game's length: from its start to the last key or the landing.
    qint64 playingMs = 0;
    // The typing time: from the first character's appearance to the last key
    // judged a hit or a miss; 0 for a game without one, and for the games an
    // older coach kept, which did not measure it.
    qint64 typingMs = 0;
    QList<MissCount> missCounts;
    // Which game this was, the same for every listener: the machine's boot
    // and the game's start on the monotonic clock. Empty and 0 for games an
    // older coach kept.
    QString bootId;
    qulonglong startedUs = 0;

    // Hits among the judged keys, in percent; the ignored space bar does not
    // count. None for a game without any key.
    std::optional<double> accuracy() const;
    // Hits per minute of typing time, as typing tutors count it: the last
    // character's fall after the last key is not typing. None without a hit.
    std::optional<double> charactersPerMinute() const;
    // The characters missed, most misses first (ties by byte).
    QList<MissedCharacter> mostMissed() const;
};

// Whether `a` is the better game to beat than `b`: the higher score (the
// game's own, one point a hit), then the surer, then the faster. A game
// without accuracy or speed is behind any with one.
bool betterGame(const GameSummary &a, const GameSummary &b);

// Collects the events of one game. A game whose start the coach did not see
// (it was started before the coach) gives no summary.
class GameRecord
{
public:
    void start(qulonglong timestamp, int course, int level);
    void fell(qulonglong timestamp);
    void judged(qulonglong timestamp, int code, int falling, const QString &verdict);
    void landed(qulonglong timestamp);
    // The summary of the game that ended, if its start was seen.
    std::optional<GameSummary> end(int score, int misses, const QString &end);
    // The running game's figures after its last judged key, measured as its
    // summary will be; its score and end are not known before it ends.
    std::optional<GameSummary> soFar() const;

    bool running() const { return m_running; }
    int course() const { return m_summary.course; }
    int level() const { return m_summary.level; }

private:
    qint64 typingMs() const;

    bool m_running = false;
    qulonglong m_started = 0;
    qulonglong m_last = 0;
    std::optional<qulonglong> m_firstFell;
    std::optional<qulonglong> m_lastJudged;
    GameSummary m_summary;
};

// This boot of the machine as the kernel names it; empty where it does not.
QString machineBootId();

// What a code the game judged shows as: the character, or the key's name.
QString typedText(int course, int code);
// A course character's byte as text.
QString characterText(quint8 byte);
// A code as the key that typed it: the alphabet course folds every code with
// AND 0x5F, which makes its digits 16 to 25; they are the digits again here.
int unfoldedCode(int course, int code);
