// The course and level tables and the arithmetic of the speed sliders.

#include "course/courses.h"
#include "course/levels.h"
#include "course/speed.h"

#include <QTest>

// Checks the course table, the cycles through courses and levels, and the rounding that turns
// slider positions into a blink factor and a tick interval. A slot ending in _data fills a table
// of rows, and the slot it is named after runs once per row and fetches the columns by name. The
// slots share no state of their own, so they can run alone or in another order.
class CourseRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void courseRangesAreContiguous_data();
    void courseRangesAreContiguous();
    void labelCyclesVisitEveryCourseAndLevel();
    void blinkFactorRounds_data();
    void blinkFactorRounds();
    void tickIntervalRounds_data();
    void tickIntervalRounds();
    void busyWaitCountStaysInSixteenBits();
};

void CourseRulesTest::courseRangesAreContiguous_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("count");
    QTest::newRow("alphabet") << int(COURSE_A) << "アルファベット" << 65 << 90 << 26;
    QTest::newRow("katakana") << int(COURSE_K) << "カタカナ" << 166 << 221 << 56;
    QTest::newRow("ten-key") << int(COURSE_T) << "テンキー" << 48 << 57 << 10;
}

void CourseRulesTest::courseRangesAreContiguous()
{
    QFETCH(int, course);
    QFETCH(QString, name);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, count);
    // An unknown course gives a null pointer, so the check has to come before the fields are read;
    // a failed QVERIFY leaves the function.
    const CourseInfo *info = courseInfo(static_cast<qint16>(course));
    QVERIFY(info);
    QCOMPARE(QString::fromUtf8(info->name), name);
    QCOMPARE(int(info->firstCode), first);
    QCOMPARE(int(info->lastCode), last);
    QCOMPARE(int(info->count), count);
    // The table stores the count beside the two bounds, so the three could drift apart: for the
    // alphabet 90 - 65 + 1 = 26.
    QCOMPARE(info->lastCode - info->firstCode + 1, int(info->count));
    QVERIFY(info->count <= COURSE_CHARS_SIZE);
}

void CourseRulesTest::labelCyclesVisitEveryCourseAndLevel()
{
    QCOMPARE(nextCourse(COURSE_A), COURSE_K);
    QCOMPARE(nextCourse(COURSE_K), COURSE_T);
    QCOMPARE(nextCourse(COURSE_T), COURSE_A);
    QCOMPARE(nextLevel(LEVEL_1), LEVEL_2);
    QCOMPARE(nextLevel(LEVEL_2), LEVEL_3);
    QCOMPARE(nextLevel(LEVEL_3), LEVEL_1);
    // An identifier that is none of the three leads nowhere.
    for (qint16 stray : {qint16(0), qint16(4), qint16(-1)}) {
        // Zero leads to zero again, so a stray value cannot slip back into the cycle on a later
        // step.
        QCOMPARE(nextCourse(stray), qint16(0));
        QCOMPARE(nextLevel(stray), qint16(0));
        QVERIFY(!courseInfo(stray));
        QVERIFY(!levelInfo(stray));
    }
}

void CourseRulesTest::blinkFactorRounds_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("factor");
    QTest::newRow("100") << 100 << 1;
    QTest::newRow("149") << 149 << 1;
    QTest::newRow("half goes up: 150") << 150 << 2;
    QTest::newRow("151") << 151 << 2;
    QTest::newRow("249") << 249 << 2;
    // This tie tells rounding up from rounding to the even neighbour: 8.5 gives 9 or 8, while 1.5
    // gives 2 both ways.
    QTest::newRow("half goes up: 850") << 850 << 9;
    QTest::newRow("851") << 851 << 9;
    QTest::newRow("900") << 900 << 9;
}

void CourseRulesTest::blinkFactorRounds()
{
    QFETCH(int, position);
    QFETCH(int, factor);
    QCOMPARE(int(blinkFactorFor(position)), factor);
}

void CourseRulesTest::tickIntervalRounds_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("interval");
    // Cutting off the fraction would give 199 here, and 74 and 29 in the next two rows.
    QTest::newRow("level 1 start: 199.98") << 9999 << 50 << 200;
    QTest::newRow("level 2 start: 74.9875") << 5999 << 80 << 75;
    QTest::newRow("level 3 start: 29.99") << 2999 << 100 << 30;
    QTest::newRow("fastest level 1 speed") << 6000 << 50 << 120;
    QTest::newRow("half goes up: 4999.5") << 9999 << 2 << 5000;
    QTest::newRow("shortest tick of all") << 100 << 100 << 1;
}

void CourseRulesTest::tickIntervalRounds()
{
    QFETCH(int, speed);
    QFETCH(int, divisor);
    QFETCH(int, interval);
    QCOMPARE(tickIntervalMs(speed, divisor), interval);
}

void CourseRulesTest::busyWaitCountStaysInSixteenBits()
{
    // The inner count of the visible phase is speed × blink factor; every
    // position a level's sliders allow must keep it inside 16 bits.
    for (const LevelInfo &level : kLevels) {
        // The products are 9999 × 3 = 29997, 5999 × 5 = 29995 and 2999 × 9 = 26991. Raising a
        // slider's maximum can break the limit even if the other slider stays as it is.
        const int largest = level.speed.max * blinkFactorFor(level.blink.max);
        QVERIFY2(largest <= 32767, level.name);
        QVERIFY(level.speed.min <= level.speed.start && level.speed.start <= level.speed.max);
        QVERIFY(level.cpu.min <= level.cpu.start && level.cpu.start <= level.cpu.max);
    }
}

QTEST_APPLESS_MAIN(CourseRulesTest)
#include "tst_courserules.moc"
