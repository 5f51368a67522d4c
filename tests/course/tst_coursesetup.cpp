// Course and level set-ups of the main window, the two label cycles and the
// change handlers of the four speed sliders.

#include "app/controls/clicklabel.h"
#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "course/levels.h"
#include "support/windowfixture.h"
#include "text/shiftjis.h"

#include <QAction>
#include <QFile>
#include <QScrollBar>
#include <QTest>

#include <memory>

using Samples = QList<QPair<int, int>>;  // (index, expected byte)

namespace {

// A file whose first entry's name tells which file was loaded.
void writeMarkedFile(const QString &path, const QString &marker)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray bytes = toShiftJis(QStringLiteral("見出し\r\n見出し\r\n")) + marker.toLatin1() + "\r\n";
    for (int value = 4; value <= 32; ++value)
        bytes += "12\r\n";
    file.write(bytes);
}

QColor textColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

}  // namespace

class CourseSetUpTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void courseSetUpBuildsItsCharacterTable_data();
    void courseSetUpBuildsItsCharacterTable();
    void smallerCourseLeavesStaleCharactersUnused();
    void courseLabelCyclesAndResetsCounters();
    void courseAndLevelChooseBestScoreAndFile_data();
    void courseAndLevelChooseBestScoreAndFile();
    void courseMenuEntriesRunTheirSetUp();

    void levelSetUpAppliesItsValues_data();
    void levelSetUpAppliesItsValues();
    void levelLabelCyclesAndResetsSliders();
    void sliderHandlersFollowEveryValueChange();
    void cpuSliderWritesOnlyTheCurrentLevel();
    void courseChangeLeavesSlidersAlone();

private:
    std::unique_ptr<WindowFixture> m_fixture;
    frmMain *w = nullptr;
};

void CourseSetUpTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
}

void CourseSetUpTest::cleanup()
{
    w = nullptr;
    m_fixture.reset();
}

void CourseSetUpTest::courseSetUpBuildsItsCharacterTable_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<Samples>("samples");
    QTest::newRow("alphabet") << int(COURSE_A) << "アルファベット" << 26 << 65 << 90
                              << Samples{{1, 'A'}, {26, 'Z'}};
    QTest::newRow("katakana") << int(COURSE_K) << "カタカナ" << 56 << 166 << 221
                              << Samples{{1, 0xA6}, {11, 0xB0}, {12, 0xB1}, {56, 0xDD}};
    QTest::newRow("ten-key") << int(COURSE_T) << "テンキー" << 10 << 48 << 57
                             << Samples{{1, '0'}, {10, '9'}};
}

void CourseSetUpTest::courseSetUpBuildsItsCharacterTable()
{
    QFETCH(int, course);
    QFETCH(QString, caption);
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(Samples, samples);

    w->CourseSetUpT();  // start from another course than the one under test
    w->CourseSetUpK();
    switch (course) {
    case COURSE_A: w->CourseSetUpA(); break;
    case COURSE_K: w->CourseSetUpK(); break;
    default: w->CourseSetUpT(); break;
    }

    QCOMPARE(int(w->currentCourse), course);
    QCOMPARE(w->lblCourse->text(), caption);
    QCOMPARE(int(w->courseCharCount), count);
    QCOMPARE(int(w->courseFirstCode), first);
    QCOMPARE(int(w->courseLastCode), last);
    for (const auto &[index, code] : samples)
        QCOMPARE(w->courseChars[index], QByteArray(1, char(code)));
    // Every element in use is one byte, in code order.
    for (int i = 1; i <= count; ++i)
        QCOMPARE(quint8(w->courseChars[i].at(0)), quint8(first - 1 + i));
    // Exactly one course carries the check mark.
    QCOMPARE(w->mnuCourseA->isChecked(), course == COURSE_A);
    QCOMPARE(w->mnuCourseK->isChecked(), course == COURSE_K);
    QCOMPARE(w->mnuCourseT->isChecked(), course == COURSE_T);
    // A half-width katakana drawn in the play field's font needs no fallback box.
    if (course == COURSE_K)
        QVERIFY(QFontMetrics(w->picMain->font()).inFont(fromShiftJis(w->courseChars[12]).at(0)));
}

void CourseSetUpTest::smallerCourseLeavesStaleCharactersUnused()
{
    w->CourseSetUpK();
    w->CourseSetUpA();
    QCOMPARE(int(w->courseCharCount), 26);
    QCOMPARE(w->courseChars[26], QByteArray("Z"));
    // Elements 27 to 56 still hold the katakana ﾀ … ﾝ of the earlier course.
    for (int i = 27; i <= 56; ++i)
        QCOMPARE(quint8(w->courseChars[i].at(0)), quint8(0xA5 + i));
}

void CourseSetUpTest::courseLabelCyclesAndResetsCounters()
{
    const QList<QString> expected = {QStringLiteral("カタカナ"), QStringLiteral("テンキー"),
                                     QStringLiteral("アルファベット")};
    for (const QString &caption : expected) {
        w->score = 12;
        w->missCount = 3;
        w->lblScore->setText(QStringLiteral("12"));
        // A real click on the label, as the player makes it.
        QTest::mouseClick(w->lblCourse, Qt::LeftButton);
        QCOMPARE(w->lblCourse->text(), caption);
        QCOMPARE(int(w->score), 0);
        QCOMPARE(int(w->missCount), 0);
        QCOMPARE(w->lblScore->text(), QStringLiteral("0"));
        QCOMPARE(w->lblMiss->text(), QStringLiteral("0"));
    }
    QCOMPARE(int(w->currentCourse), int(COURSE_A));
    QCOMPARE(int(w->currentLevel), int(LEVEL_1));

    // Not one of the three: the label does nothing.
    w->currentCourse = 7;
    w->lblCourse_Click();
    QCOMPARE(int(w->currentCourse), 7);
}

void CourseSetUpTest::courseAndLevelChooseBestScoreAndFile_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("file");
    const char *files[3][3] = {{"HSA_LV1.DAT", "HSA_LV2.DAT", "HSA_LV3.DAT"},
                               {"HSK_LV1.DAT", "HSK_LV2.DAT", "HSK_LV3.DAT"},
                               {"HST_LV1.DAT", "HST_LV2.DAT", "HST_LV3.DAT"}};
    for (int c = 1; c <= 3; ++c)
        for (int l = 1; l <= 3; ++l)
            QTest::addRow("%s", files[c - 1][l - 1]) << c << l << QString::fromLatin1(files[c - 1][l - 1]);
}

void CourseSetUpTest::courseAndLevelChooseBestScoreAndFile()
{
    QFETCH(int, course);
    QFETCH(int, level);
    QFETCH(QString, file);

    // Give every pair its own best score and file contents, so a wrong pick shows.
    qint16 *bests[] = {&w->bestScoreA1, &w->bestScoreA2, &w->bestScoreA3,
                       &w->bestScoreK1, &w->bestScoreK2, &w->bestScoreK3,
                       &w->bestScoreT1, &w->bestScoreT2, &w->bestScoreT3};
    for (int i = 0; i < 9; ++i)
        *bests[i] = qint16(100 + i);
    writeMarkedFile(m_fixture->dir.filePath(file), QStringLiteral("M") + file);

    // Level first, then course, and the other way round: both set-ups pick the pair.
    const auto setCourse = [&] {
        switch (course) {
        case COURSE_A: w->mnuCourseA->trigger(); break;
        case COURSE_K: w->mnuCourseK->trigger(); break;
        default: w->mnuCourseT->trigger(); break;
        }
    };
    const auto setLevel = [&] {
        switch (level) {
        case LEVEL_1: w->mnuLevel1->trigger(); break;
        case LEVEL_2: w->mnuLevel2->trigger(); break;
        default: w->mnuLevel3->trigger(); break;
        }
    };
    const int expectedBest = 100 + (course - 1) * 3 + (level - 1);
    for (int order = 0; order < 2; ++order) {
        w->CourseSetUpA();
        w->LevelSetUp1();
        if (order == 0) {
            setLevel();
            setCourse();
        } else {
            setCourse();
            setLevel();
        }
        QCOMPARE(w->hsFileName, file);
        QCOMPARE(int(w->bestScore), expectedBest);
        QCOMPARE(w->lblBestScore->text(), QString::number(expectedBest));
        QCOMPARE(w->hsTable.entries[0].name, (QStringLiteral("M") + file).toLatin1());
        QCOMPARE(int(w->lowestRankedScore), 12);
    }
}

void CourseSetUpTest::courseMenuEntriesRunTheirSetUp()
{
    // Choosing the current course again is a full set-up too, and the check
    // mark stays on (the menu's own toggle must not take it off).
    w->score = 5;
    w->mnuCourseA->trigger();
    QVERIFY(w->mnuCourseA->isChecked());
    QCOMPARE(int(w->score), 0);
    w->mnuCourseK->trigger();
    QVERIFY(w->mnuCourseK->isChecked());
    QVERIFY(!w->mnuCourseA->isChecked());
    QCOMPARE(int(w->currentCourse), int(COURSE_K));
}

void CourseSetUpTest::levelSetUpAppliesItsValues_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QList<int>>("sliders");  // min, max, value of HScroll1 to HScroll4
    QTest::addColumn<QList<int>>("variables");  // speedValue, blinkFactor, timerDivisor, cpu of the level
    QTest::newRow("初級") << 1 << "初級" << QColor(0, 255, 0)
                        << QList<int>{6000, 9999, 9999, 100, 300, 300, 2, 50, 50, 1, 16, 10}
                        << QList<int>{9999, 3, 50, 10};
    QTest::newRow("中級") << 2 << "中級" << QColor(0, 255, 255)
                        << QList<int>{3000, 5999, 5999, 100, 500, 500, 2, 80, 80, 1, 12, 6}
                        << QList<int>{5999, 5, 80, 6};
    QTest::newRow("上級") << 3 << "上級" << QColor(255, 255, 0)
                        << QList<int>{100, 2999, 2999, 100, 900, 900, 2, 100, 100, 1, 6, 3}
                        << QList<int>{2999, 9, 100, 3};
}

void CourseSetUpTest::levelSetUpAppliesItsValues()
{
    QFETCH(int, level);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(QList<int>, sliders);
    QFETCH(QList<int>, variables);

    // Arrive from each of the other levels: ranges that do not overlap must
    // still end in the level's own range and value.
    for (int from = 1; from <= 3; ++from) {
        QAction *entries[] = {w->mnuLevel1, w->mnuLevel2, w->mnuLevel3};
        entries[from - 1]->trigger();
        entries[level - 1]->trigger();

        QCOMPARE(int(w->currentLevel), level);
        QCOMPARE(w->lblLevel->text(), caption);
        QCOMPARE(textColour(w->lblLevel), colour);
        QCOMPARE(w->picHighScore->foreColor(), colour);
        QCOMPARE(w->picMain->foreColor(), colour);
        QCOMPARE(w->charColor, colour);
        QScrollBar *bars[] = {w->HScroll1, w->HScroll2, w->HScroll3, w->HScroll4};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(bars[i]->minimum(), sliders[i * 3]);
            QCOMPARE(bars[i]->maximum(), sliders[i * 3 + 1]);
            QCOMPARE(bars[i]->value(), sliders[i * 3 + 2]);
        }
        QCOMPARE(int(w->speedValue), variables[0]);
        QCOMPARE(int(w->blinkFactor), variables[1]);
        QCOMPARE(int(w->timerDivisor), variables[2]);
        const qint16 cpu[] = {w->cpuLoopsLv1, w->cpuLoopsLv2, w->cpuLoopsLv3};
        QCOMPARE(int(cpu[level - 1]), variables[3]);
        QCOMPARE(w->mnuLevel1->isChecked(), level == 1);
        QCOMPARE(w->mnuLevel2->isChecked(), level == 2);
        QCOMPARE(w->mnuLevel3->isChecked(), level == 3);
    }
}

void CourseSetUpTest::levelLabelCyclesAndResetsSliders()
{
    const QList<QString> expected = {QStringLiteral("中級"), QStringLiteral("上級"),
                                     QStringLiteral("初級")};
    for (const QString &caption : expected) {
        w->HScroll1->setValue(w->HScroll1->minimum());
        w->score = 9;
        QTest::mouseClick(w->lblLevel, Qt::LeftButton);
        QCOMPARE(w->lblLevel->text(), caption);
        QCOMPARE(w->HScroll1->value(), w->HScroll1->maximum());
        QCOMPARE(int(w->score), 0);
        QCOMPARE(w->lblScore->text(), QStringLiteral("0"));
    }
    QCOMPARE(int(w->currentLevel), int(LEVEL_1));

    w->currentLevel = 0;
    w->lblLevel_Click();
    QCOMPARE(int(w->currentLevel), 0);
}

void CourseSetUpTest::sliderHandlersFollowEveryValueChange()
{
    // Moved by the player: an arrow step and a trough step both move by one.
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->HScroll1->setFocus();
    QTest::keyClick(w->HScroll1, Qt::Key_Left);
    QCOMPARE(w->HScroll1->value(), 9998);
    QCOMPARE(int(w->speedValue), 9998);
    // A click in the trough, left of the handle.
    QTest::mouseClick(w->HScroll1, Qt::LeftButton, {}, QPoint(40, w->HScroll1->height() / 2));
    QCOMPARE(w->HScroll1->value(), 9997);
    QCOMPARE(int(w->speedValue), 9997);
    // A click on the right arrow.
    QTest::mouseClick(w->HScroll1, Qt::LeftButton, {},
                      QPoint(w->HScroll1->width() - 4, w->HScroll1->height() / 2));
    QCOMPARE(int(w->speedValue), 9998);

    const QList<QPair<int, int>> blink = {{100, 1}, {149, 1}, {151, 2}, {300, 3}};
    for (const auto &[position, factor] : blink) {
        w->HScroll2->setValue(position);
        QCOMPARE(int(w->blinkFactor), factor);
    }
    w->HScroll3->setValue(7);
    QCOMPARE(int(w->timerDivisor), 7);

    // A new range that moves the value runs the handler too.
    w->HScroll3->setMaximum(5);
    QCOMPARE(int(w->timerDivisor), 5);
    w->HScroll1->setMinimum(9999);
    QCOMPARE(int(w->speedValue), 9999);
}

void CourseSetUpTest::cpuSliderWritesOnlyTheCurrentLevel()
{
    w->LevelSetUp2();
    const qint16 lv1 = w->cpuLoopsLv1;
    const qint16 lv3 = w->cpuLoopsLv3;
    w->HScroll4->setValue(11);
    QCOMPARE(int(w->cpuLoopsLv2), 11);
    QCOMPARE(w->cpuLoopsLv1, lv1);
    QCOMPARE(w->cpuLoopsLv3, lv3);

    w->LevelSetUp3();
    QCOMPARE(int(w->cpuLoopsLv2), 11);  // the other levels' variables stay
    QCOMPARE(int(w->cpuLoopsLv3), 3);
    w->LevelSetUp2();
    QCOMPARE(int(w->cpuLoopsLv2), 6);  // back at the level's start, not the moved value
}

void CourseSetUpTest::courseChangeLeavesSlidersAlone()
{
    w->HScroll1->setValue(7000);
    w->HScroll4->setValue(2);
    w->CourseSetUpT();
    QCOMPARE(w->HScroll1->value(), 7000);
    QCOMPARE(int(w->speedValue), 7000);
    QCOMPARE(int(w->cpuLoopsLv1), 2);
}

QTEST_MAIN(CourseSetUpTest)
#include "tst_coursesetup.moc"
