#pragma once

#include <QList>

#include <array>
#include <optional>

// The coach's kana lessons: the learner types one kana at a time, with no
// clock against them, starting with the home row and taking in one kana more
// whenever every kana taken in so far is typed accurately and fast enough.
// Which kana comes next is drawn from those taken in, more often the ones
// the learner misses or is slow at. Everything here is decided from the
// attempts it is told of; the page that asks and the history that keeps
// them are elsewhere.

// The 56 kana of the game's katakana course in the order they are learned:
// the home row, then the row above from the index fingers outwards, the row
// below, the number row, and last the small kana and ｦ, typed with Shift.
const QList<quint8> &lessonOrder();
// The first lesson: the home row, ﾁ ﾄ ｼ ﾊ ｷ ｸ ﾏ ﾉ ﾘ ﾚ ｹ.
constexpr int FIRST_LESSON_SIZE = 11;

// A kana is typed well enough once its last WINDOW attempts were at least
// 95 % hits (19 of 20) at the target speed or faster.
constexpr int LESSON_WINDOW = 20;
constexpr int LESSON_HITS_NEEDED = 19;
constexpr int DEFAULT_TARGET_CPM = 120;

struct KanaAttempt
{
    bool hit = false;
    int ms = 0;  // from the kana being asked, or the key before, to this key
};

// How one kana is typed over its last attempts.
struct KanaFigures
{
    int attempts = 0;      // in the window, at most LESSON_WINDOW
    int hits = 0;
    double accuracy = 0;   // percent of the attempts; 0 without any
    double charactersPerMinute = 0;  // from the hits' times; 0 without any
};

class KanaLesson
{
public:
    explicit KanaLesson(int targetCpm = DEFAULT_TARGET_CPM);

    // The kana taken in, in the order they were.
    QList<quint8> learned() const;
    int learnedCount() const { return m_learnedCount; }
    // A count kept from an earlier session (at least the first lesson, at
    // most all 56).
    void setLearnedCount(int count);

    int targetCpm() const { return m_targetCpm; }
    void setTargetCpm(int cpm);

    // The next kana to ask, drawn with `uniform` (in [0, 1)) from those taken
    // in: never the one just asked while there are others, more often one
    // with misses, one slower than the target, or one with few attempts yet.
    quint8 next(double uniform);

    // Keeps one attempt at `kana`. Returns the kana taken in because of it,
    // if this attempt was a hit that brought every kana up to the mark.
    std::optional<quint8> record(quint8 kana, KanaAttempt attempt);
    // Keeps an attempt of an earlier session, taking nothing in.
    void restore(quint8 kana, KanaAttempt attempt);

    KanaFigures figures(quint8 kana) const;
    // Whether every kana taken in is typed well enough for the next.
    bool readyForMore() const;
    // The weight `next` gives a kana taken in (for the coach to show which
    // it drills).
    double weight(quint8 kana) const;

private:
    struct Window
    {
        std::array<KanaAttempt, LESSON_WINDOW> attempts{};
        int count = 0;  // how many of them are filled
        int newest = -1;
    };
    const Window &windowOf(quint8 kana) const;
    bool typedWell(quint8 kana) const;

    int m_targetCpm;
    int m_learnedCount = FIRST_LESSON_SIZE;
    quint8 m_lastAsked = 0;
    std::array<Window, 256> m_windows{};
};
