#include "coach/kanalesson.h"

#include "game/keymapping.h"

#include <algorithm>
#include <utility>

namespace {

// Key positions in the order they are learned (evdev code, with Shift); the
// kana come from the game's own reading of those keys.
constexpr std::pair<int, bool> kPositions[] = {
    // Home row, left little finger to right little finger: ﾁ ﾄ ｼ ﾊ ｷ ｸ ﾏ ﾉ ﾘ ﾚ ｹ
    {30, false}, {31, false}, {32, false}, {33, false}, {34, false}, {35, false},
    {36, false}, {37, false}, {38, false}, {39, false}, {40, false},
    // The row above, index fingers first: ｽ ﾅ ｶ ﾝ ｲ ﾆ ﾃ ﾗ ﾀ ｾ
    {19, false}, {22, false}, {20, false}, {21, false}, {18, false}, {23, false},
    {17, false}, {24, false}, {16, false}, {25, false},
    // The row below: ﾋ ﾓ ｺ ﾐ ｿ ﾈ ｻ ﾙ ﾂ ﾒ ﾛ, and ﾑ beside the home row's end
    {47, false}, {50, false}, {48, false}, {49, false}, {46, false}, {51, false},
    {45, false}, {52, false}, {44, false}, {53, false}, {89, false}, {43, false},
    // The number row: ｳ ﾔ ｴ ｵ ｱ ﾕ ﾌ ﾖ ﾇ ﾜ ﾎ ﾍ ｰ
    {5, false}, {8, false}, {6, false}, {7, false}, {4, false}, {9, false},
    {3, false}, {10, false}, {2, false}, {11, false}, {12, false}, {13, false},
    {124, false},
    // With Shift: ｧ ｨ ｩ ｪ ｫ ｬ ｭ ｮ ｯ ｦ
    {4, true}, {18, true}, {5, true}, {6, true}, {7, true}, {8, true},
    {9, true}, {10, true}, {44, true}, {11, true},
};

// How much more often than a kana typed well a kana is asked: for all of its
// attempts missed, for a time twice the target's or slower, and for each
// attempt it still lacks of its twenty. The last pulls a kana the draw has
// left behind up to the others quickly, so no single kana holds up the next
// lesson.
constexpr double kMissWeight = 4.0;
constexpr double kSlowWeight = 2.0;
constexpr double kMissingAttemptWeight = 1.0;

}  // namespace

const QList<quint8> &lessonOrder()
{
    static const QList<quint8> order = [] {
        QList<quint8> bytes;
        for (const auto &[evdev, shift] : kPositions)
            bytes << kanaAtKeyPosition(evdev, shift);
        return bytes;
    }();
    return order;
}

KanaLesson::KanaLesson(int targetCpm) : m_targetCpm(std::max(1, targetCpm)) {}

QList<quint8> KanaLesson::learned() const
{
    return lessonOrder().mid(0, m_learnedCount);
}

void KanaLesson::setLearnedCount(int count)
{
    m_learnedCount = std::clamp(count, FIRST_LESSON_SIZE, int(lessonOrder().size()));
}

void KanaLesson::setTargetCpm(int cpm)
{
    m_targetCpm = std::max(1, cpm);
}

const KanaLesson::Window &KanaLesson::windowOf(quint8 kana) const
{
    return m_windows[kana];
}

KanaFigures KanaLesson::figures(quint8 kana) const
{
    const Window &window = windowOf(kana);
    KanaFigures figures;
    figures.attempts = window.count;
    qint64 hitMs = 0;
    for (int i = 0; i < window.count; ++i) {
        const KanaAttempt &attempt = window.attempts[std::size_t(i)];
        if (attempt.hit) {
            ++figures.hits;
            hitMs += std::max(1, attempt.ms);
        }
    }
    if (figures.attempts > 0)
        figures.accuracy = 100.0 * figures.hits / figures.attempts;
    if (figures.hits > 0)
        figures.charactersPerMinute = 60000.0 * figures.hits / double(hitMs);
    return figures;
}

bool KanaLesson::typedWell(quint8 kana) const
{
    const KanaFigures typed = figures(kana);
    return typed.attempts == LESSON_WINDOW && typed.hits >= LESSON_HITS_NEEDED
        && typed.charactersPerMinute >= m_targetCpm;
}

bool KanaLesson::readyForMore() const
{
    const QList<quint8> taken = learned();
    return std::all_of(taken.cbegin(), taken.cend(), [this](quint8 kana) { return typedWell(kana); });
}

double KanaLesson::weight(quint8 kana) const
{
    const KanaFigures typed = figures(kana);
    double weight = 1.0 + kMissingAttemptWeight * (LESSON_WINDOW - typed.attempts);
    if (typed.attempts > 0)
        weight += kMissWeight * (typed.attempts - typed.hits) / typed.attempts;
    if (typed.hits > 0) {
        const double slowness = m_targetCpm / typed.charactersPerMinute - 1.0;
        weight += kSlowWeight * std::clamp(slowness, 0.0, 1.0);
    }
    return weight;
}

quint8 KanaLesson::next(double uniform)
{
    QList<quint8> candidates = learned();
    if (candidates.size() > 1)
        candidates.removeAll(m_lastAsked);
    QList<double> weights;
    double total = 0;
    for (quint8 kana : std::as_const(candidates)) {
        weights << weight(kana);
        total += weights.constLast();
    }
    double point = std::clamp(uniform, 0.0, 1.0) * total;
    quint8 chosen = candidates.constLast();
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        if (point < weights[i]) {
            chosen = candidates[i];
            break;
        }
        point -= weights[i];
    }
    m_lastAsked = chosen;
    return chosen;
}

void KanaLesson::restore(quint8 kana, KanaAttempt attempt)
{
    Window &window = m_windows[kana];
    window.newest = (window.newest + 1) % LESSON_WINDOW;
    window.attempts[std::size_t(window.newest)] = attempt;
    window.count = std::min(window.count + 1, LESSON_WINDOW);
}

std::optional<quint8> KanaLesson::record(quint8 kana, KanaAttempt attempt)
{
    restore(kana, attempt);
    // Only a right key takes a kana in: a slip that happens to fill a
    // window of 19 right in 20 should not be what brings the reward.
    if (!attempt.hit || m_learnedCount >= lessonOrder().size() || !readyForMore())
        return std::nullopt;
    ++m_learnedCount;
    return lessonOrder()[m_learnedCount - 1];
}
