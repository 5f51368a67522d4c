// The rules of one game: the visible phase of a tick, the random choices and
// the judging of a typed code.

#include "course/courses.h"
#include "course/levels.h"
#include "game/gamerules.h"

#include <QTest>

using namespace std::chrono;

// Checks the arithmetic of the rules with fixed inputs: the length of the visible phase, the CPU
// value picked for a level, the index made from a random draw, the score's ceiling and the verdict
// on a typed code. Qt Test runs a slot ending in _data first and then its namesake once for each
// row, so the rows hold inputs and expected results while the namesake fetches, calls and
// compares. Draws are passed in as plain numbers, which keeps those checks repeatable. The slots
// share no state, so their order does not matter.
class GameRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void visiblePhaseFollowsTheSliders_data();
    void visiblePhaseFollowsTheSliders();
    void cpuValueOfTheCurrentLevelOnly();
    void randomIndexCoversTheWholeRange_data();
    void randomIndexCoversTheWholeRange();
    void scoreStopsAtTheSixteenBitLimit();
    void judgeKey_data();
    void judgeKey();
};

// The expected times fit loops × speed × blink × 0.3 µs: 10 × 9999 × 3 × 0.3 = 89991.
void GameRulesTest::visiblePhaseFollowsTheSliders_data()
{
    QTest::addColumn<int>("loops");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("blink");
    // A row's values must match the column types exactly, hence the qint64() around these
    // literals.
    QTest::addColumn<qint64>("expectedUs");
    // The starting positions of the three levels: 90 of 200 ms, 54 of 75, 24 of 30.
    QTest::newRow("初級") << 10 << 9999 << 3 << qint64(89991);
    QTest::newRow("中級") << 6 << 5999 << 5 << qint64(53991);
    // 3 × 2999 × 9 × 0.3 is 24291.9; the cast to whole microseconds in the test drops the
    // fraction.
    QTest::newRow("上級") << 3 << 2999 << 9 << qint64(24291);
    // The CPU value multiplies the wait.
    QTest::newRow("初級, CPU at its maximum") << 16 << 9999 << 3 << qint64(143985);
    QTest::newRow("no CPU loops") << 0 << 9999 << 3 << qint64(0);
    QTest::newRow("negative counts wait nothing") << -3 << 9999 << 3 << qint64(0);
}

void GameRulesTest::visiblePhaseFollowsTheSliders()
{
    QFETCH(int, loops);
    QFETCH(int, speed);
    QFETCH(int, blink);
    QFETCH(qint64, expectedUs);
    const nanoseconds phase = visiblePhase(qint16(loops), qint16(speed), qint16(blink));
    QCOMPARE(duration_cast<microseconds>(phase).count(), expectedUs);
}

void GameRulesTest::cpuValueOfTheCurrentLevelOnly()
{
    QCOMPARE(cpuLoopsFor(LEVEL_1, 10, 6, 3), qint16(10));
    QCOMPARE(cpuLoopsFor(LEVEL_2, 10, 6, 3), qint16(6));
    QCOMPARE(cpuLoopsFor(LEVEL_3, 10, 6, 3), qint16(3));
    // A level outside the three yields 0 loops, which visiblePhase turns into no wait.
    QCOMPARE(cpuLoopsFor(0, 10, 6, 3), qint16(0));
    QCOMPARE(cpuLoopsFor(4, 10, 6, 3), qint16(0));
}

void GameRulesTest::randomIndexCoversTheWholeRange_data()
{
    QTest::addColumn<double>("draw");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::newRow("0 is the first") << 0.0 << 26 << 1;
    // 26 × this draw stays just under 1, so it still belongs to the first of 26 equal slices;
    // indexes count from 1.
    QTest::newRow("just below 1/26") << 1.0 / 26 - 1e-12 << 26 << 1;
    QTest::newRow("1/26 is the second") << 1.0 / 26 << 26 << 2;
    // The largest double below 1, times 26, still rounds to less than 26: whole part 25, index 26.
    QTest::newRow("just below 1 is the last letter") << std::nextafter(1.0, 0.0) << 26 << 26;
    QTest::newRow("just below 1 is the last kana") << std::nextafter(1.0, 0.0) << 56 << 56;
    QTest::newRow("column 12, never 13") << std::nextafter(1.0, 0.0) << int(COLUMN_COUNT) << 12;
    QTest::newRow("column 1, never 0") << 0.0 << int(COLUMN_COUNT) << 1;
    // Scaling alone would give 10 + 1 = 11, so the index needs an upper bound at count.
    QTest::newRow("a draw of 1 stays inside") << 1.0 << 10 << 10;
    QTest::newRow("a negative draw stays inside") << -0.5 << 10 << 1;
    // NaN fails every ordered comparison, and converting it to an integer is undefined in C++, so
    // it must be caught before the conversion.
    QTest::newRow("NaN stays inside") << std::nan("") << 10 << 1;
}

void GameRulesTest::randomIndexCoversTheWholeRange()
{
    QFETCH(double, draw);
    QFETCH(int, count);
    QFETCH(int, index);
    QCOMPARE(randomIndex(draw, count), index);
}

void GameRulesTest::scoreStopsAtTheSixteenBitLimit()
{
    QCOMPARE(raisedScore(0), qint16(1));
    QCOMPARE(raisedScore(32766), qint16(32767));
    // One more would not fit a qint16 and would wrap to -32768.
    QCOMPARE(raisedScore(32767), qint16(32767));
}

void GameRulesTest::judgeKey_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("falling");
    // The code after any folding, compared on misses as well as hits.
    QTest::addColumn<int>("passedOn");
    QTest::addColumn<int>("verdict");
    const int hit = int(KeyVerdict::Hit), miss = int(KeyVerdict::Miss),
              ignored = int(KeyVerdict::Ignored);
    // Folding is a mask with 0x5F, which clears the lower-case bit: 0x71 becomes 0x51.
    QTest::newRow("alphabet: q folds to Q") << int(COURSE_A) << int('q') << int('Q') << int('Q') << hit;
    QTest::newRow("alphabet: Q") << int(COURSE_A) << int('Q') << int('Q') << int('Q') << hit;
    QTest::newRow("alphabet: another letter") << int(COURSE_A) << int('w') << int('Q') << int('W') << miss;
    QTest::newRow("alphabet: 1 folds to 17") << int(COURSE_A) << int('1') << int('Q') << 17 << miss;
    QTest::newRow("alphabet: [ is above Z") << int(COURSE_A) << int('[') << int('Q') << 91 << miss;
    QTest::newRow("alphabet: { folds to [") << int(COURSE_A) << int('{') << int('Q') << 91 << miss;
    QTest::newRow("alphabet: space folds to 0, a miss") << int(COURSE_A) << 32 << int('Q') << 0 << miss;
    // The mask also clears the top bit: 0xC0 becomes 0x40, one below 'A'.
    QTest::newRow("alphabet: a kana folds out of range") << int(COURSE_A) << 0xC0 << int('Q') << 0x40 << miss;
    QTest::newRow("katakana: the falling kana") << int(COURSE_K) << 0xC0 << 0xC0 << 0xC0 << hit;
    QTest::newRow("katakana: another kana") << int(COURSE_K) << 0xC1 << 0xC0 << 0xC1 << miss;
    QTest::newRow("katakana: a Latin letter") << int(COURSE_K) << int('a') << 0xC0 << int('a') << miss;
    QTest::newRow("katakana: voiced mark above the range") << int(COURSE_K) << 0xDE << 0xC0 << 0xDE << miss;
    // Outside the alphabet course a space is passed on as 0 and counts neither way.
    QTest::newRow("katakana: space is ignored") << int(COURSE_K) << 32 << 0xC0 << 0 << ignored;
    QTest::newRow("ten-key: the digit") << int(COURSE_T) << int('7') << int('7') << int('7') << hit;
    QTest::newRow("ten-key: another digit") << int(COURSE_T) << int('0') << int('7') << int('0') << miss;
    QTest::newRow("ten-key: a letter") << int(COURSE_T) << int('a') << int('7') << int('a') << miss;
    QTest::newRow("ten-key: space is ignored") << int(COURSE_T) << 32 << int('7') << 0 << ignored;
    // The mask leaves 13, 8 and 27 unchanged, since all lie below 0x20.
    for (const int control : {13, 8, 27})
        for (const int course : {int(COURSE_A), int(COURSE_K), int(COURSE_T)})
            QTest::addRow("control %d in course %d", control, course)
                << course << control << int(course == COURSE_K ? 0xC0 : '7')
                << (course == COURSE_A ? (control & 0x5F) : control) << miss;
    // As a qint16 this code is -31935; the expected value takes the same cast so that the signs
    // agree.
    QTest::newRow("a double-byte code is below every range")
        << int(COURSE_T) << int(qint16(0x8341)) << int('7') << int(qint16(0x8341)) << miss;
    // A character changed course: its old code lies outside the new range.
    QTest::newRow("old kana in the ten-key course") << int(COURSE_T) << 0xC0 << 0xC0 << 0xC0 << miss;
}

void GameRulesTest::judgeKey()
{
    QFETCH(int, course);
    QFETCH(int, typed);
    QFETCH(int, falling);
    QFETCH(int, passedOn);
    QFETCH(int, verdict);
    const CourseInfo *info = courseInfo(qint16(course));
    // The leading :: is needed, because a plain judgeKey here would name this slot instead of the
    // rule function.
    const KeyJudgement judged =
        ::judgeKey(qint16(typed), course == COURSE_A, info->firstCode, info->lastCode, qint16(falling));
    QCOMPARE(int(judged.keyAscii), passedOn);
    QCOMPARE(int(judged.verdict), verdict);
}

QTEST_APPLESS_MAIN(GameRulesTest)
#include "tst_gamerules.moc"
