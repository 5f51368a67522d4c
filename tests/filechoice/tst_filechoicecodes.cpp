// The codes that name the eleven files between the main window and the
// file-choice dialog.

#include "course/courses.h"
#include "course/levels.h"
#include "filechoice/filechoicecodes.h"

#include <QTest>

// Checks the mapping between a course and level pair and the code of its high-score file, in both
// directions. The rows pin chosen codes, including the results for values outside the tables, and
// the round trip then shows that all nine pairs come back unchanged from their codes. Codes that
// belong to no pair must give an empty result.
class FileChoiceCodesTest : public QObject
{
    Q_OBJECT

private slots:
    void courseAndLevelGiveTheirCode_data();
    void courseAndLevelGiveTheirCode();
    void onlyHighScoreCodesNameACourseAndLevel();
};

void FileChoiceCodesTest::courseAndLevelGiveTheirCode_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("code");

    QTest::newRow("alphabet 初級") << int(COURSE_A) << int(LEVEL_1) << 1;
    QTest::newRow("alphabet 上級") << int(COURSE_A) << int(LEVEL_3) << 3;
    // Each course takes three codes in level order: (2 - 1) × 3 + 2 = 5.
    QTest::newRow("katakana 中級") << int(COURSE_K) << int(LEVEL_2) << 5;
    QTest::newRow("ten-key 初級") << int(COURSE_T) << int(LEVEL_1) << 7;
    QTest::newRow("ten-key 上級") << int(COURSE_T) << int(LEVEL_3) << 9;
    // Within a course, whatever is neither 初級 nor 中級 is taken for 上級.
    QTest::newRow("katakana, no level") << int(COURSE_K) << 0 << 6;
    QTest::newRow("ten-key, level 4") << int(COURSE_T) << 4 << 9;
    // Without a course there is no file to open on.
    QTest::newRow("no course") << 0 << int(LEVEL_1) << 0;
    QTest::newRow("course 4") << 4 << int(LEVEL_2) << 0;
}

void FileChoiceCodesTest::courseAndLevelGiveTheirCode()
{
    QFETCH(int, course);
    QFETCH(int, level);
    QFETCH(int, code);
    QCOMPARE(highScoreFileCode(qint16(course), qint16(level)), qint16(code));
}

void FileChoiceCodesTest::onlyHighScoreCodesNameACourseAndLevel()
{
    for (qint16 course : {COURSE_A, COURSE_K, COURSE_T}) {
        for (qint16 level : {LEVEL_1, LEVEL_2, LEVEL_3}) {
            // Two pairs sharing a code would fail here, since one code can lead back to one pair
            // only.
            const std::optional<CourseAndLevel> named = courseAndLevelOfCode(highScoreFileCode(course, level));
            QVERIFY(named);
            QCOMPARE(named->course, course);
            QCOMPARE(named->level, level);
        }
    }
    // The cast keeps one element type in the list, without which the loop could not deduce it.
    for (qint16 code : {FILE_CHOICE_NONE, FILE_CHOICE_HIT_SOUND, FILE_CHOICE_CRASH_SOUND, qint16(-1)})
        QVERIFY(!courseAndLevelOfCode(code));
}

QTEST_APPLESS_MAIN(FileChoiceCodesTest)
#include "tst_filechoicecodes.moc"
