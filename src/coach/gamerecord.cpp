/*
 * Turns the events of one game into a summary and works out the figures shown from it. GameRecord
 * is fed start first, then fell, judged and landed, and end closes the game and returns the
 * summary; events outside a running game are ignored. Timestamps are in microseconds and the
 * lengths derived from them in milliseconds. The remaining functions turn judged codes and
 * Shift_JIS bytes into text.
 */
#include "coach/gamerecord.h"

#include "course/courses.h"
#include "text/shiftjis.h"

#include <QFile>
#include <QMap>

#include <algorithm>

std::optional<double> GameSummary::accuracy() const
{
    const int judged = hits + misses;
    if (judged <= 0)
        return std::nullopt;
    // With 45 hits and 5 misses this is 100.0 * 45 / 50 = 90.0; the floating constant comes first
    // so that the division is not done in integers.
    return 100.0 * hits / judged;
}

std::optional<double> GameSummary::charactersPerMinute() const
{
    if (hits <= 0 || typingMs <= 0)
        return std::nullopt;
    // There are 60000 ms in a minute, so 120 hits in 90000 ms make 80 per minute.
    return hits * 60000.0 / double(typingMs);
}

QList<MissedCharacter> GameSummary::mostMissed() const
{
    // The map is ordered by byte and the sorts below are stable, so characters with equal misses
    // stay in byte order, and codes typed equally often keep their order in missCounts.
    QMap<quint8, MissedCharacter> byCharacter;
    for (const MissCount &miss : missCounts) {
        MissedCharacter &character = byCharacter[miss.falling];
        character.byte = miss.falling;
        character.misses += miss.count;
        character.typedInstead << std::make_pair(miss.typed, miss.count);
    }
    QList<MissedCharacter> list = byCharacter.values();
    for (MissedCharacter &character : list)
        std::stable_sort(character.typedInstead.begin(), character.typedInstead.end(),
                         [](const auto &a, const auto &b) { return a.second > b.second; });
    std::stable_sort(list.begin(), list.end(), [](const MissedCharacter &a, const MissedCharacter &b) {
        return a.misses > b.misses;
    });
    return list;
}

bool betterGame(const GameSummary &a, const GameSummary &b)
{
    if (a.score != b.score)
        return a.score > b.score;
    // An empty optional compares as less than any value, which puts a game without accuracy, or
    // below without speed, behind one that has it. Two games equal in all three give false either
    // way round.
    if (a.accuracy() != b.accuracy())
        return a.accuracy() > b.accuracy();
    return a.charactersPerMinute() > b.charactersPerMinute();
}

// Everything from the game before is wiped, so a start that comes while a game is running drops
// that game without a summary.
void GameRecord::start(qulonglong timestamp, int course, int level)
{
    m_running = true;
    m_started = m_last = timestamp;
    m_firstFell.reset();
    m_lastJudged.reset();
    m_summary = GameSummary();
    m_summary.course = course;
    m_summary.level = level;
    m_summary.bootId = machineBootId();
    m_summary.startedUs = timestamp;
}

void GameRecord::fell(qulonglong timestamp)
{
    if (m_running && !m_firstFell)
        m_firstFell = timestamp;
}

void GameRecord::judged(qulonglong timestamp, int code, int falling, const QString &verdict)
{
    if (!m_running)
        return;
    // Any verdict moves the game's last moment on, but only a hit or a miss moves m_lastJudged,
    // from which the typing time is taken. Taking the larger value keeps both from going back if
    // events arrive out of order.
    m_last = std::max(m_last, timestamp);
    const bool hit = verdict == QLatin1String("hit");
    const bool miss = verdict == QLatin1String("miss");
    if (hit || miss)
        m_lastJudged = std::max(m_lastJudged.value_or(0), timestamp);
    if (hit) {
        ++m_summary.hits;
    } else if (miss) {
        ++m_summary.misses;
        const quint8 byte = quint8(falling);
        // Each pair of falling byte and typed code has one entry, so the same mistake made three
        // times is one MissCount with count 3.
        auto found = std::find_if(m_summary.missCounts.begin(), m_summary.missCounts.end(),
                                  [&](const MissCount &m) { return m.falling == byte && m.typed == code; });
        if (found != m_summary.missCounts.end())
            ++found->count;
        else
            m_summary.missCounts << MissCount{byte, code, 1};
    }
}

void GameRecord::landed(qulonglong timestamp)
{
    if (m_running)
        m_last = std::max(m_last, timestamp);
}

std::optional<GameSummary> GameRecord::end(int score, int misses, const QString &end)
{
    if (!m_running)
        return std::nullopt;
    // A second end without a new start finds no running game and returns nothing. The summary
    // itself stays, so course() and level() still answer.
    m_running = false;
    m_summary.score = score;
    // The game's own count wins should a signal have been lost on the way.
    m_summary.misses = misses;
    m_summary.end = end;
    m_summary.playingMs = qint64((m_last - m_started) / 1000);
    m_summary.typingMs = typingMs();
    return m_summary;
}

std::optional<GameSummary> GameRecord::soFar() const
{
    if (!m_running)
        return std::nullopt;
    // The figures go into a copy, so asking during a game changes nothing in the record.
    GameSummary figures = m_summary;
    figures.typingMs = typingMs();
    return figures;
}

qint64 GameRecord::typingMs() const
{
    const qulonglong typingFrom = m_firstFell.value_or(m_started);
    // A first fall at 2000000 and a last judged key at 62500000 give 60500 ms. The comparison
    // comes before the subtraction because the unsigned difference would wrap round to a huge
    // number if the key were the earlier one.
    return m_lastJudged && *m_lastJudged > typingFrom ? qint64((*m_lastJudged - typingFrom) / 1000) : 0;
}

QString machineBootId()
{
    // Read on the first call and kept for the life of the process, an empty result included.
    static const QString id = [] {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(file.read(64).trimmed());
    }();
    return id;
}

int unfoldedCode(int course, int code)
{
    // The digits fold to 16 to 25, and setting 0x20 brings them back: '1' is 49, folded 17, and 17
    // | 0x20 is 49. Other courses do not fold, so there these codes stay control codes.
    if (course == COURSE_A && code >= ('0' & 0x5F) && code <= ('9' & 0x5F))
        return code | 0x20;
    return code;
}

QString characterText(quint8 byte)
{
    return fromShiftJis(QByteArray(1, char(byte)));
}

QString typedText(int course, int code)
{
    // This comes before the tests below, or a digit of the alphabet course would show as a control
    // key such as ^Q.
    code = unfoldedCode(course, code);
    switch (code) {
    case 0: return QStringLiteral("Space");
    case 8: return QStringLiteral("BS");
    case 9: return QStringLiteral("Tab");
    case 13: return QStringLiteral("Enter");
    case 27: return QStringLiteral("Esc");
    case 32: return QStringLiteral("Space");
    default: break;
    }
    // Control codes are shown as the letter 64 places up: 3 becomes ^C.
    if (code > 0 && code < 32)
        return QStringLiteral("^") + QChar(char16_t(code + 64));
    if (code < 0x80)
        return QString(QChar(char16_t(code)));
    if (code <= 0xFF)
        return characterText(quint8(code));
    // Above 0xFF a code is a two-byte Shift_JIS character with the lead byte on top: 0x82A0 is
    // split into 0x82 and 0xA0, which is あ.
    const char bytes[] = {char(code >> 8), char(code & 0xFF)};
    return fromShiftJis(QByteArray(bytes, 2));
}
