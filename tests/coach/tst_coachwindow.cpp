// The coach's window fed with a scripted game's events, as its listener
// passes them on from the bus: the lit key and Shift, the finger named for
// it, the red flash of a miss, the ten-key pad, the figures during a game
// and the best game to beat, the summary's figures, the games kept, the
// chart and the heat map drawn. With KESTRAVA_COACH_SCREENSHOTS naming a
// folder, the pages are saved there (the pictures in the README).

#include "coach/coachwindow.h"
#include "coach/fingers.h"
#include "coach/gamelist.h"
#include "coach/gamelistener.h"
#include "coach/history.h"
#include "coach/kanalesson.h"
#include "coach/keyboardview.h"
#include "coach/practicepage.h"
#include "coach/progresschart.h"
#include "course/courses.h"
#include "game/keymapping.h"
#include "support/ordinaryuser.h"
#include "otherconnection.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

const QColor kLit = KeyboardView::kLitColor;
const QColor kShiftLit = KeyboardView::kShiftLitColor;
const QColor kMiss = KeyboardView::kMissColor;
const QColor kKey = KeyboardView::kKeyColor;

// The colour of a key's face, away from its legends.
QColor faceOf(KeyboardView *view, int evdev)
{
    const QRectF r = view->keyRect(evdev);
    return view->grab().toImage().pixelColor(QPoint(int(r.center().x()), int(r.top() + r.height() * 0.3)));
}

// How many pixels of the picture have exactly this colour.
int pixelsOf(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

// One step of a scripted game, at a time chosen by the test (ms after the
// start): a character fell, a key was judged, the character landed, the game
// ended (score, misses).
struct Step
{
    enum Kind { Fell, Key, Landed, Ended } kind;
    int ms;
    int code = 0;
    int falling = 0;
    QString verdict = {};
};
using Script = QList<Step>;

// A game kept in the history before the coach opens: its course and level,
// keys and typing time; its score is its hits, as the game counts them.
struct Kept
{
    int course, level, hits, misses, typingMs;
};
using KeptList = QList<Kept>;

// Longer than any wait the coach may make on the database with the window's
// time, and much shorter than SQLite's usual five seconds of waiting for a lock.
constexpr qint64 kWindowWaitMs = 2500;

}  // namespace

class CoachWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fallingCharacterLightsItsKeyAndShift();
    void guideNamesTheFingerForTheLitKey_data();
    void guideNamesTheFingerForTheLitKey();
    void missFlashesThePressedKeyRed();
    void missOfAKeyWithoutACharacterFlashesIt_data();
    void missOfAKeyWithoutACharacterFlashesIt();
    void tenKeyCourseShowsThePadAndTheCourseIsFollowed();
    void threeGamesGiveTheirSummariesHistoryAndChart();
    void unusableDatabaseLeavesTheGuideWorking();
    void speedRunsFromTheFirstCharacterToTheLastKey_data();
    void speedRunsFromTheFirstCharacterToTheLastKey();
    void liveFiguresFollowEachJudgedKey();
    void bestGameToBeatIsTheHighestScoreThenTheSurest_data();
    void bestGameToBeatIsTheHighestScoreThenTheSurest();
    void twoCoachesKeepOneRowPerGame();
    void saveMeetingAnotherProgramsTransactionIsWrittenLater();
    void lockAtStartUpDoesNotHoldTheWindowNorEndTheHistory();
    void readOnlyDatabaseStillShowsItsGames();
    void gamesWithoutKeysAreLeftOffTheLines();
    void historyPageListsTheGamesWithDatesAndTips();
    void heatMapCountsEachCharacterBesideIt_data();
    void heatMapCountsEachCharacterBesideIt();
    void lessonsShowOnTheHistoryPageAndLastTheWindow();

private:
    void runScript(qulonglong start, int course, int level, const Script &script);
    // The coach opened again, of `size`, on the history that `fill` keeps
    // games in before it opens.
    void reopenOn(const std::function<void(const QString &path)> &fill, QSize size);
    void play(qulonglong start, int course, int level, const QList<std::tuple<int, int, QString>> &keys,
              int score, int misses, qulonglong keyEveryUs = 1'000'000);

    std::unique_ptr<QTemporaryDir> m_dir;
    // No bus here: the test speaks for it.
    std::unique_ptr<GameListener> m_listener;
    std::unique_ptr<CoachWindow> m_window;
};

void CoachWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_listener = std::make_unique<GameListener>(QDBusConnection(QStringLiteral("no bus")));
    m_window = std::make_unique<CoachWindow>(
        *m_listener, std::make_unique<History>(m_dir->filePath(QStringLiteral("coach.sqlite"))),
        Board::Jis);
    m_window->resize(700, 420);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void CoachWindowTest::cleanup()
{
    m_window.reset();
    m_listener.reset();
    m_dir.reset();
}

// One game: keys are (code, falling byte, verdict), a second apart unless
// told; each hit brings the next character, as the game does.
void CoachWindowTest::play(qulonglong start, int course, int level,
                           const QList<std::tuple<int, int, QString>> &keys, int score, int misses,
                           qulonglong keyEveryUs)
{
    emit m_listener->gameStarted(start, course, level, 200);
    qulonglong t = start;
    for (const auto &[code, falling, verdict] : keys) {
        emit m_listener->characterFell(t, falling, 1);
        t += keyEveryUs;
        emit m_listener->keyJudged(t, code, falling, verdict);
    }
    if (misses < 10) {
        t += 1'000'000;
        emit m_listener->characterLanded(t, 45);
    }
    emit m_listener->gameEnded(t + 5'000'000, score, misses,
                               misses < 10 ? QStringLiteral("landed") : QStringLiteral("tenth-miss"));
}

void CoachWindowTest::fallingCharacterLightsItsKeyAndShift()
{
    KeyboardView *guide = m_window->guide();
    emit m_listener->gameStarted(1, COURSE_K, 1, 200);
    emit m_listener->characterFell(2, 0xB1, 3);  // ｱ on 3
    QCOMPARE(guide->lit(), (LitKey{4, false}));
    QCOMPARE(faceOf(guide, 4), kLit);
    QCOMPARE(faceOf(guide, 42), KeyboardView::fingerTint(Finger::LeftLittle));
    emit m_listener->characterFell(3, 0xA7, 3);  // ｧ on Shift+3
    QCOMPARE(guide->lit(), (LitKey{4, true}));
    QCOMPARE(faceOf(guide, 4), kLit);
    QCOMPARE(faceOf(guide, 42), kShiftLit);
    QCOMPARE(faceOf(guide, 54), kShiftLit);
    // On a US keyboard ｰ is Shift+-, where the game reads it.
    emit m_listener->characterFell(4, 0xB0, 3);
    QCOMPARE(guide->lit(), (LitKey{124, false}));
    auto *choice = m_window->findChild<QComboBox *>(QStringLiteral("boardChoice"));
    QVERIFY(choice);
    choice->setCurrentIndex(1);
    emit choice->activated(1);
    QCOMPARE(guide->board(), Board::Us);
    QCOMPARE(guide->lit(), (LitKey{12, true}));
    QCOMPARE(faceOf(guide, 12), kLit);
}

void CoachWindowTest::guideNamesTheFingerForTheLitKey_data()
{
    QTest::addColumn<int>("board");
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("falling");
    QTest::addColumn<QString>("finger");
    const int jis = int(Board::Jis);
    const int us = int(Board::Us);
    QTest::newRow("ｱ on 3") << jis << int(COURSE_K) << 0xB1 << QStringLiteral("ｱ: 左手の中指");
    QTest::newRow("ﾁ on A") << jis << int(COURSE_K) << 0xC1 << QStringLiteral("ﾁ: 左手の小指");
    QTest::newRow("ﾏ on J") << jis << int(COURSE_K) << 0xCF << QStringLiteral("ﾏ: 右手の人差し指");
    QTest::newRow("ﾑ on ]") << jis << int(COURSE_K) << 0xD1 << QStringLiteral("ﾑ: 右手の小指");
    // Shift with the other hand's little finger.
    QTest::newRow("ｧ on Shift+3") << jis << int(COURSE_K) << 0xA7 << QStringLiteral("ｧ: 左手の中指 ＋ 右手の小指で Shift");
    QTest::newRow("ｮ on Shift+9") << jis << int(COURSE_K) << 0xAE << QStringLiteral("ｮ: 右手の薬指 ＋ 左手の小指で Shift");
    QTest::newRow("ｯ on Shift+Z") << jis << int(COURSE_K) << 0xAF << QStringLiteral("ｯ: 左手の小指 ＋ 右手の小指で Shift");
    QTest::newRow("US ｰ on Shift+-") << us << int(COURSE_K) << 0xB0 << QStringLiteral("ｰ: 右手の小指 ＋ 左手の小指で Shift");
    QTest::newRow("US ﾛ on `") << us << int(COURSE_K) << 0xDB << QStringLiteral("ﾛ: 左手の小指");
    QTest::newRow("alphabet J") << jis << int(COURSE_A) << int('J') << QStringLiteral("J: 右手の人差し指");
    QTest::newRow("pad 5") << jis << int(COURSE_T) << int('5') << QStringLiteral("5: 右手の中指");
    QTest::newRow("pad 0") << jis << int(COURSE_T) << int('0') << QStringLiteral("0: 親指");
}

void CoachWindowTest::guideNamesTheFingerForTheLitKey()
{
    QFETCH(int, board);
    QFETCH(int, course);
    QFETCH(int, falling);
    QFETCH(QString, finger);
    auto *choice = m_window->findChild<QComboBox *>(QStringLiteral("boardChoice"));
    choice->setCurrentIndex(board);
    emit choice->activated(board);
    const auto *label = m_window->findChild<QLabel *>(QStringLiteral("guideFinger"));
    QVERIFY(label);
    emit m_listener->gameStarted(1, course, 1, 200);
    QCOMPARE(label->text(), QString());
    emit m_listener->characterFell(2, falling, 1);
    QCOMPARE(label->text(), finger);
    // Nothing lit after the game, nothing named.
    emit m_listener->gameEnded(3, 0, 0, QStringLiteral("landed"));
    QCOMPARE(label->text(), QString());
}

void CoachWindowTest::missFlashesThePressedKeyRed()
{
    KeyboardView *guide = m_window->guide();
    emit m_listener->gameStarted(1, COURSE_K, 1, 200);
    emit m_listener->characterFell(2, 0xB3, 1);                               // ｳ on 4
    emit m_listener->keyJudged(3, 0xB2, 0xB3, QStringLiteral("miss"));  // ｲ typed, on E
    QCOMPARE(guide->flashed().evdev, 18);
    QCOMPARE(faceOf(guide, 18), kMiss);
    QCOMPARE(faceOf(guide, 5), kLit);  // the key to press stays lit
    // The flash passes; the guide goes on.
    QTRY_COMPARE_WITH_TIMEOUT(guide->flashed().evdev, 0, KeyboardView::FLASH_MS * 3);
    QCOMPARE(faceOf(guide, 18), KeyboardView::fingerTint(Finger::LeftMiddle));
    // A hit flashes nothing.
    emit m_listener->keyJudged(4, 0xB3, 0xB3, QStringLiteral("hit"));
    QCOMPARE(guide->flashed().evdev, 0);
}

void CoachWindowTest::missOfAKeyWithoutACharacterFlashesIt_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("evdev");
    QTest::newRow("Esc") << int(COURSE_K) << 27 << 1;
    QTest::newRow("Enter") << int(COURSE_K) << 13 << 28;
    QTest::newRow("Tab") << int(COURSE_A) << 9 << 15;
    QTest::newRow("Backspace") << int(COURSE_A) << 8 << 14;
    // Only the alphabet course judges the space bar, folded to 0.
    QTest::newRow("space bar") << int(COURSE_A) << 0 << 57;
    QTest::newRow("Enter of the pad") << int(COURSE_T) << 13 << 96;
}

void CoachWindowTest::missOfAKeyWithoutACharacterFlashesIt()
{
    QFETCH(int, course);
    QFETCH(int, code);
    QFETCH(int, evdev);
    KeyboardView *guide = m_window->guide();
    const int falling = course == COURSE_K ? 0xB1 : course == COURSE_T ? '5' : 'A';
    emit m_listener->gameStarted(1, course, 1, 200);
    emit m_listener->characterFell(2, falling, 1);
    emit m_listener->keyJudged(3, code, falling, QStringLiteral("miss"));
    QCOMPARE(guide->flashed().evdev, evdev);
    QCOMPARE(faceOf(guide, evdev), kMiss);
}

void CoachWindowTest::tenKeyCourseShowsThePadAndTheCourseIsFollowed()
{
    KeyboardView *guide = m_window->guide();
    QCOMPARE(guide->course(), COURSE_A);  // where the game starts
    // Chosen in the game before it starts: the coach follows at once.
    emit m_listener->courseSetUp(1, COURSE_T, 2);
    QCOMPARE(guide->course(), COURSE_T);
    QVERIFY(guide->keyRect(30).isNull());  // no letter keys on the pad
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("course"))->text(), QStringLiteral("テンキー 中級"));
    emit m_listener->gameStarted(2, COURSE_T, 2, 75);
    emit m_listener->characterFell(3, '5', 1);
    QCOMPARE(guide->lit(), (LitKey{76, false}));
    QCOMPARE(faceOf(guide, 76), kLit);
    // A level clicked during the game leaves the falling character lit.
    emit m_listener->courseSetUp(4, COURSE_T, 3);
    QCOMPARE(guide->lit(), (LitKey{76, false}));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("course"))->text(), QStringLiteral("テンキー 上級"));
}

void CoachWindowTest::threeGamesGiveTheirSummariesHistoryAndChart()
{
    const QString hit = QStringLiteral("hit");
    const QString miss = QStringLiteral("miss");
    // 4 hits and 2 misses, the last key 6 s after the first character: 66.7 %, 40 characters a minute.
    play(1'000'000, COURSE_K, 1,
         {{0xB1, 0xB1, hit}, {0xB2, 0xB3, miss}, {0xB3, 0xB3, hit}, {0xC0, 0xC1, miss},
          {0xC1, 0xC1, hit}, {0xDD, 0xDD, hit}},
         4, 2);
    const QString first = m_window->summaryText();
    QVERIFY2(first.contains(QStringLiteral("ヒット 4　ミス 2　正確さ 66.7 %　速さ 40.0 字/分")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("ｳ 1回 (ｲ×1)")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("ﾁ 1回 (ﾀ×1)")), qPrintable(first));
    // A game ended by the tenth miss: the last key ends the playing time.
    QList<std::tuple<int, int, QString>> tenMisses{{0xB1, 0xB1, hit}};
    for (int i = 0; i < 10; ++i)
        tenMisses.append({0xB2, 0xB3, miss});
    play(100'000'000, COURSE_K, 1, tenMisses, 1, 10);
    QVERIFY(m_window->summaryText().contains(QStringLiteral("ヒット 1　ミス 10　正確さ 9.1 %　速さ 5.5 字/分")));
    QVERIFY(m_window->summaryText().contains(QStringLiteral("ｳ 10回 (ｲ×10)")));
    // Slower keys, so that the two lines part.
    play(200'000'000, COURSE_K, 1, {{0xB1, 0xB1, hit}, {0xB3, 0xB3, hit}}, 2, 0, 1'500'000);
    QVERIFY(m_window->summaryText().contains(QStringLiteral("ヒット 2　ミス 0　正確さ 100.0 %")));

    // All three kept, and drawn: the chart over the games, the heat map by key.
    ProgressChart *chart = m_window->chart();
    QCOMPARE(chart->points().size(), 3);
    QCOMPARE(chart->points()[1].summary.accuracy().value_or(-1), 100.0 / 11);
    History reread(m_dir->filePath(QStringLiteral("coach.sqlite")));
    QCOMPARE(reread.games(COURSE_K, 1).size(), 3);
    QCOMPARE(reread.missesByCharacter(COURSE_K, 1), (QHash<quint8, int>{{0xB3, 11}, {0xC1, 1}}));

    m_window->tabs()->setCurrentIndex(1);
    QTest::qWait(50);
    // Both lines inside the plot, where only the games are drawn.
    const QImage plot = chart->grab(chart->plotRect().toRect().adjusted(2, 2, -2, -2)).toImage();
    QVERIFY(pixelsOf(plot, ProgressChart::kAccuracyColor) > 50);
    QVERIFY(pixelsOf(plot, ProgressChart::kSpeedColor) > 50);
    KeyboardView *heat = m_window->heatMap();
    // ｳ's key (4) was missed most: the reddest; an unmissed key keeps its colour.
    QVERIFY(faceOf(heat, 5).red() > faceOf(heat, 30).red());
    QCOMPARE(faceOf(heat, 16), kKey);
    QVERIFY(faceOf(heat, 30) != kKey);

    // The guide's picture in the README, between games: every key in its
    // finger's colour, the last game's figures.
    const QString pictures = qEnvironmentVariable("KESTRAVA_COACH_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        m_window->tabs()->setCurrentIndex(0);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->guide()->flashed().evdev, 0, KeyboardView::FLASH_MS * 3);
        QVERIFY(m_window->grab().save(pictures + QStringLiteral("/coach-guide.png")));
    }
}

void CoachWindowTest::unusableDatabaseLeavesTheGuideWorking()
{
    m_window.reset();
    const QString path = m_dir->filePath(QStringLiteral("broken.sqlite"));
    QFile junk(path);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    m_window = std::make_unique<CoachWindow>(*m_listener, std::make_unique<History>(path), Board::Jis);
    m_window->show();
    auto *note = m_window->findChild<QLabel *>(QStringLiteral("historyNote"));
    QVERIFY(note && !note->text().isEmpty());
    play(1'000'000, COURSE_A, 1, {{'A', 'A', QStringLiteral("hit")}}, 1, 0);
    QVERIFY(m_window->summaryText().contains(QStringLiteral("ヒット 1　ミス 0")));
    // Held in memory for as long as the coach runs; the file stays as it was.
    QCOMPARE(m_window->chart()->points().size(), 1);
    QVERIFY(!m_window->chart()->points()[0].written);
    m_window.reset();
    QVERIFY(junk.open(QIODevice::ReadOnly));
    QCOMPARE(junk.readAll(), QByteArray(4096, 'x'));
}

void CoachWindowTest::runScript(qulonglong start, int course, int level, const Script &script)
{
    emit m_listener->gameStarted(start, course, level, 200);
    for (const Step &step : script) {
        const qulonglong at = start + qulonglong(step.ms) * 1000;
        switch (step.kind) {
        case Step::Fell: emit m_listener->characterFell(at, step.falling, 1); break;
        case Step::Key: emit m_listener->keyJudged(at, step.code, step.falling, step.verdict); break;
        case Step::Landed: emit m_listener->characterLanded(at, 45); break;
        case Step::Ended:
            emit m_listener->gameEnded(at, step.code, step.falling,
                                       step.falling >= 10 ? QStringLiteral("tenth-miss") : QStringLiteral("landed"));
            break;
        }
    }
}

void CoachWindowTest::speedRunsFromTheFirstCharacterToTheLastKey_data()
{
    QTest::addColumn<Script>("script");
    QTest::addColumn<QString>("figures");
    const QString hit = QStringLiteral("hit");
    const QString miss = QStringLiteral("miss");
    // The last character's fall after the last key is no typing: 3 hits from
    // 0.2 s to the miss at 4.2 s are 45 a minute, whenever it lands. The
    // ignored space bar is no key of the game's.
    QTest::newRow("landed") << Script{{Step::Fell, 200, 0, 0xB1},         {Step::Key, 1200, 0xB1, 0xB1, hit},
                                      {Step::Fell, 1200, 0, 0xB3},        {Step::Key, 2200, 0xB3, 0xB3, hit},
                                      {Step::Fell, 2200, 0, 0xC1},        {Step::Key, 3200, 0xC1, 0xC1, hit},
                                      {Step::Fell, 3200, 0, 0xB4},        {Step::Key, 4200, 0xB2, 0xB4, miss},
                                      {Step::Key, 6000, 0, 0xB4, QStringLiteral("ignored")},
                                      {Step::Landed, 10'000},             {Step::Ended, 11'000, 3, 1}}
                            << QStringLiteral("正確さ 75.0 %　速さ 45.0 字/分");
    // The clock starts when the first character appears, not at the start.
    Script tenth{{Step::Fell, 300, 0, 0xB1}, {Step::Key, 500, 0xB1, 0xB1, hit}, {Step::Fell, 500, 0, 0xB3}};
    for (int i = 1; i <= 10; ++i)
        tenth.append({Step::Key, 500 + 500 * i, 0xB2, 0xB3, miss});
    tenth.append({Step::Ended, 8000, 1, 10});
    QTest::newRow("tenth miss") << tenth << QStringLiteral("正確さ 9.1 %　速さ 11.5 字/分");
    // Nothing typed: no accuracy and no speed rather than 0 of each.
    QTest::newRow("no key") << Script{{Step::Fell, 100, 0, 0xB1}, {Step::Landed, 9100}, {Step::Ended, 9500, 0, 0}}
                            << QStringLiteral("正確さ —　速さ —");
}

void CoachWindowTest::speedRunsFromTheFirstCharacterToTheLastKey()
{
    QFETCH(Script, script);
    QFETCH(QString, figures);
    runScript(50'000'000, COURSE_K, 1, script);
    QVERIFY2(m_window->summaryText().contains(figures), qPrintable(m_window->summaryText()));
}

void CoachWindowTest::twoCoachesKeepOneRowPerGame()
{
    // A second coach on the same database hears the same game.
    CoachWindow second(*m_listener, std::make_unique<History>(m_dir->filePath(QStringLiteral("coach.sqlite"))),
                       Board::Jis);
    play(1'000'000, COURSE_A, 1, {{'A', 'A', QStringLiteral("hit")}, {'B', 'C', QStringLiteral("miss")}}, 1, 1);
    play(40'000'000, COURSE_A, 1, {{'A', 'A', QStringLiteral("hit")}}, 1, 0);
    QCOMPARE(rowsIn(m_dir->filePath(QStringLiteral("coach.sqlite")), QStringLiteral("games")), 2);
    QCOMPARE(rowsIn(m_dir->filePath(QStringLiteral("coach.sqlite")), QStringLiteral("misses")), 1);
    QCOMPARE(second.chart()->points().size(), 2);
    QCOMPARE(m_window->chart()->points().size(), 2);
}

void CoachWindowTest::saveMeetingAnotherProgramsTransactionIsWrittenLater()
{
    const QString path = m_dir->filePath(QStringLiteral("coach.sqlite"));
    play(1'000'000, COURSE_A, 1, {{'A', 'A', QStringLiteral("hit")}}, 1, 0);
    {
        HeldDatabase other(path, QStringLiteral("BEGIN IMMEDIATE"));
        QVERIFY(other.held());
        QElapsedTimer clock;
        clock.start();
        play(40'000'000, COURSE_A, 1, {{'A', 'A', QStringLiteral("hit")}, {'B', 'B', QStringLiteral("hit")}}, 2, 0);
        QVERIFY2(clock.elapsed() < kWindowWaitMs, qPrintable(QString::number(clock.elapsed())));
        // The stored game and the one held in memory are both on the page,
        // and the next game is not refused because the last save failed.
        QCOMPARE(m_window->chart()->points().size(), 2);
        play(80'000'000, COURSE_A, 1, {{'C', 'C', QStringLiteral("hit")}}, 1, 0);
        QCOMPARE(m_window->chart()->points().size(), 3);
        QCOMPARE(rowsIn(path, QStringLiteral("games")), 1);
        auto *note = m_window->findChild<QLabel *>(QStringLiteral("historyNote"));
        QVERIFY(note && !note->isHidden() && !note->text().isEmpty());
    }
    // Once the other program lets go, the held games are written on their own.
    QTRY_COMPARE_WITH_TIMEOUT(rowsIn(path, QStringLiteral("games")), 3, 20'000);
    QCOMPARE(m_window->chart()->points().size(), 3);
    QTRY_VERIFY(m_window->findChild<QLabel *>(QStringLiteral("historyNote"))->isHidden());
}

void CoachWindowTest::lockAtStartUpDoesNotHoldTheWindowNorEndTheHistory()
{
    const QString path = m_dir->filePath(QStringLiteral("coach.sqlite"));
    play(1'000'000, COURSE_A, 1, {{'A', 'A', QStringLiteral("hit")}}, 1, 0);
    play(40'000'000, COURSE_A, 1, {{'B', 'B', QStringLiteral("hit")}}, 1, 0);
    m_window.reset();
    HeldDatabase other(path, QStringLiteral("BEGIN EXCLUSIVE"));
    QVERIFY(other.held());
    QElapsedTimer clock;
    clock.start();
    m_window = std::make_unique<CoachWindow>(*m_listener, std::make_unique<History>(path), Board::Jis);
    m_window->show();
    QVERIFY2(clock.elapsed() < kWindowWaitMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    other.release();
    QTRY_COMPARE_WITH_TIMEOUT(m_window->chart()->points().size(), 2, 20'000);
    play(80'000'000, COURSE_A, 1, {{'C', 'C', QStringLiteral("hit")}}, 1, 0);
    QCOMPARE(rowsIn(path, QStringLiteral("games")), 3);
}

void CoachWindowTest::readOnlyDatabaseStillShowsItsGames()
{
    const QString path = m_dir->filePath(QStringLiteral("coach.sqlite"));
    play(1'000'000, COURSE_A, 1, {{'A', 'A', QStringLiteral("hit")}}, 1, 0);
    play(40'000'000, COURSE_A, 1, {{'B', 'B', QStringLiteral("hit")}}, 1, 0);
    m_window.reset();
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0444), 0);
    QCOMPARE(chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    {
        AsOrdinaryUser player;
        QVERIFY2(player.ok(), "cannot become another user for this test");
        m_window = std::make_unique<CoachWindow>(*m_listener, std::make_unique<History>(path), Board::Jis);
        m_window->show();
        QCOMPARE(m_window->chart()->points().size(), 2);
        play(80'000'000, COURSE_A, 1, {{'C', 'C', QStringLiteral("hit")}}, 1, 0);
        // Shown, though it could not be written.
        QCOMPARE(m_window->chart()->points().size(), 3);
        QVERIFY(!m_window->findChild<QLabel *>(QStringLiteral("historyNote"))->text().isEmpty());
        m_window.reset();
    }
    QCOMPARE(rowsIn(path, QStringLiteral("games")), 2);
}

void CoachWindowTest::gamesWithoutKeysAreLeftOffTheLines()
{
    const QString hit = QStringLiteral("hit");
    play(1'000'000, COURSE_A, 1, {{'A', 'A', hit}, {'B', 'B', hit}, {'C', 'C', hit}}, 3, 0);
    play(40'000'000, COURSE_A, 1, {}, 0, 0);  // the character landed untouched
    play(80'000'000, COURSE_A, 1, {{'A', 'A', hit}, {'B', 'B', hit}, {'C', 'C', hit}}, 3, 0);
    ProgressChart *chart = m_window->chart();
    QCOMPARE(chart->points().size(), 3);
    m_window->tabs()->setCurrentIndex(1);
    QTest::qWait(50);
    // Under the middle game, along the bottom of the plot, neither line has a point.
    const QRectF plot = chart->plotRect();
    const QRect bottom(int(plot.center().x()) - 6, int(plot.bottom()) - 8, 12, 7);
    const QImage strip = chart->grab(bottom).toImage();
    QCOMPARE(pixelsOf(strip, ProgressChart::kAccuracyColor), 0);
    QCOMPARE(pixelsOf(strip, ProgressChart::kSpeedColor), 0);
}

// A week of katakana games as a history to open: faster and surer day by
// day, one game where the character landed untouched, and misses of ｳ and ｩ
// (one key) among others.
void fillAWeek(const QString &path)
{
    struct Day
    {
        int day, hour, hits, misses, typingMs;
        QList<MissCount> missCounts;
    };
    const QList<Day> days = {
        {14, 19, 12, 10, 41'000, {{0xB3, 0xB2, 4}, {0xA9, 0xB3, 3}, {0xC1, 0xC0, 3}}},
        {15, 20, 18, 8, 45'000, {{0xB3, 0xB2, 3}, {0xA9, 0xB3, 2}, {0xDA, 0xD9, 3}}},
        {16, 19, 0, 0, 0, {}},
        {16, 20, 25, 6, 48'000, {{0xB3, 0xB4, 2}, {0xA9, 0xB3, 2}, {0xC1, 0xC0, 2}}},
        {17, 21, 31, 4, 50'000, {{0xA9, 0xB3, 2}, {0xDA, 0xD9, 2}}},
        {18, 19, 36, 3, 49'000, {{0xB3, 0xB2, 1}, {0xBE, 0xBF, 2}}},
        {19, 20, 44, 2, 52'000, {{0xA9, 0xB3, 1}, {0xC1, 0xC0, 1}}},
        {20, 18, 52, 1, 55'000, {{0xB3, 0xB2, 1}}},
    };
    History history(path);
    qulonglong started = 1'000'000;
    for (const Day &day : days) {
        GameSummary game;
        game.course = COURSE_K;
        game.level = 1;
        game.score = game.hits = day.hits;
        game.misses = day.misses;
        game.end = day.misses >= 10 ? QStringLiteral("tenth-miss") : QStringLiteral("landed");
        game.typingMs = day.typingMs;
        game.playingMs = day.typingMs + 4000;
        game.missCounts = day.missCounts;
        game.bootId = QStringLiteral("screenshot");
        game.startedUs = started += 100'000'000;
        history.add(game, QDateTime(QDate(2026, 12, day.day), QTime(day.hour, 5), Qt::LocalTime));
    }
}

void CoachWindowTest::reopenOn(const std::function<void(const QString &path)> &fill, QSize size)
{
    m_window.reset();
    const QString path = m_dir->filePath(QStringLiteral("coach.sqlite"));
    fill(path);
    m_window = std::make_unique<CoachWindow>(*m_listener, std::make_unique<History>(path), Board::Jis);
    m_window->resize(size);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void CoachWindowTest::historyPageListsTheGamesWithDatesAndTips()
{
    reopenOn(fillAWeek, QSize(760, 760));
    emit m_listener->courseSetUp(1, COURSE_K, 1);
    m_window->tabs()->setCurrentIndex(1);
    QTest::qWait(50);

    // Newest first, every figure of a game on its row.
    GameList *list = m_window->gameList();
    QCOMPARE(list->topLevelItemCount(), 8);
    QStringList newest;
    for (int column = 0; column < list->columnCount(); ++column)
        newest << list->topLevelItem(0)->text(column);
    QCOMPARE(newest, QStringList({QStringLiteral("2026-12-20 18:05"), QStringLiteral("カタカナ"),
                                  QStringLiteral("初級"), QStringLiteral("52"), QStringLiteral("52"),
                                  QStringLiteral("1"), QStringLiteral("98.1 %"), QStringLiteral("56.7 字/分")}));
    // The game without a key has neither figure.
    QCOMPARE(list->topLevelItem(5)->text(6), QStringLiteral("—"));
    QCOMPARE(list->topLevelItem(5)->text(7), QStringLiteral("—"));

    ProgressChart *chart = m_window->chart();
    QVERIFY(!chart->accuracyPoint(2) && !chart->speedPoint(2));
    // The first game's 54.5 % and 17.6 a minute, and the dates: one under
    // the first game of each day, none touching a point.
    QVERIFY(chart->accuracyPoint(0) && chart->speedPoint(0));
    const QList<QRectF> dates = chart->dateRects();
    QVERIFY2(dates.size() >= 4, qPrintable(QString::number(dates.size())));
    for (int i = 0; i < chart->points().size(); ++i) {
        for (const std::optional<QPointF> &point : {chart->accuracyPoint(i), chart->speedPoint(i)}) {
            if (!point)
                continue;
            const double r = ProgressChart::POINT_RADIUS;
            const QRectF dot(point->x() - r, point->y() - r, 2 * r, 2 * r);
            for (const QRectF &date : dates)
                QVERIFY(!dot.intersects(date));
        }
    }
    // Even a point at 0 sits above the dates.
    GameSummary allMissed;
    allMissed.course = COURSE_K;
    allMissed.level = 1;
    allMissed.misses = 10;
    ProgressChart zero;
    zero.resize(400, 200);
    zero.setPoints(QString(), {KeptGame{QDateTime::currentDateTime(), allMissed, true}});
    QVERIFY(zero.accuracyPoint(0));
    QCOMPARE(zero.accuracyPoint(0)->y(), zero.plotRect().bottom());
    QVERIFY(zero.accuracyPoint(0)->y() + ProgressChart::POINT_RADIUS < zero.dateRects().value(0).top());

    // A point's tip tells its date and figures; choosing a row rings its points.
    list->setCurrentItem(list->topLevelItem(1));
    QCOMPARE(chart->selected(), 6);
    const QPoint at = chart->speedPoint(6)->toPoint();
    QHelpEvent help(QEvent::ToolTip, at, chart->mapToGlobal(at));
    QApplication::sendEvent(chart, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    const QString tip = QToolTip::text();
    QVERIFY2(tip.contains(QStringLiteral("2026-12-19 20:05")) && tip.contains(QStringLiteral("ヒット 44　ミス 2"))
                 && tip.contains(QStringLiteral("正確さ 95.7 %　速さ 50.8 字/分")),
             qPrintable(tip));

    // The history's picture in the README, the tip drawn where it shows.
    const QString pictures = qEnvironmentVariable("KESTRAVA_COACH_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        QImage picture = m_window->grab().toImage();
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible()) {
                QPainter painter(&picture);
                const QPoint offset = top->pos() - m_window->mapToGlobal(QPoint(0, 0));
                painter.drawPixmap(offset * picture.devicePixelRatio(), top->grab());
            }
        }
        QVERIFY(picture.save(pictures + QStringLiteral("/coach-history.png")));
    }
    QToolTip::hideText();
}

void CoachWindowTest::heatMapCountsEachCharacterBesideIt_data()
{
    QTest::addColumn<int>("plainMisses");
    QTest::addColumn<int>("shiftedMisses");
    QTest::newRow("a few") << 2 << 3;
    QTest::newRow("three digits") << 150 << 7;
    QTest::newRow("five digits") << 12345 << 1;
}

void CoachWindowTest::heatMapCountsEachCharacterBesideIt()
{
    QFETCH(int, plainMisses);
    QFETCH(int, shiftedMisses);
    KeyboardView view;
    view.resize(600, 200);
    view.showBoard(Board::Jis, COURSE_K);
    // ｳ and ｩ share the key 4 (evdev 5); ﾁ has a key of its own.
    view.setHeat({{0xB3, plainMisses}, {0xA9, shiftedMisses}, {0xC1, 4}});
    const QList<KeyboardView::HeatLabel> labels = view.heatLabels(5);
    QCOMPARE(labels.size(), 2);
    const QRectF key = view.keyRect(5);
    for (const KeyboardView::HeatLabel &label : labels) {
        QCOMPARE(label.misses, label.byte == 0xB3 ? plainMisses : shiftedMisses);
        // The count on the character's line, right of it, inside the key.
        QVERIFY(label.count.left() > label.character.right());
        QVERIFY(key.contains(label.count) && key.contains(label.character));
        QCOMPARE(label.count.top(), label.character.top());
    }
    // ｩ above ｳ, the two lines apart.
    const auto &[shifted, plain] = labels[0].byte == 0xA9 ? std::pair(labels[0], labels[1]) : std::pair(labels[1], labels[0]);
    QVERIFY(shifted.count.bottom() <= plain.count.top());
    QCOMPARE(view.heatLabels(30).size(), 1);  // ﾁ
    QCOMPARE(view.heatLabels(30)[0].misses, 4);
    QVERIFY(view.heatLabels(1).isEmpty());  // Esc types no kana
    // The key's tint is the sum of its characters': the reddest key here.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(faceOf(&view, 5).red() > faceOf(&view, 30).red());
}

void CoachWindowTest::lessonsShowOnTheHistoryPageAndLastTheWindow()
{
    // Every kana of the first lesson typed right, twenty times, quickly.
    PracticePage *practice = m_window->practice();
    m_window->showPractice();
    QCOMPARE(m_window->tabs()->currentWidget(), practice);
    QTRY_VERIFY(practice->asked() != 0);
    const auto typeAsked = [practice] {
        for (int evdev = 1; evdev < 128; ++evdev)
            for (bool shift : {false, true})
                if (kanaAtKeyPosition(evdev, shift) == practice->asked()) {
                    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, shift ? Qt::ShiftModifier : Qt::NoModifier,
                                  quint32(evdev + 8), 0, 0, QStringLiteral("x"));
                    QCoreApplication::sendEvent(practice, &key);
                    return;
                }
    };
    for (int key = 0; key < 400 && practice->lesson().learnedCount() == FIRST_LESSON_SIZE; ++key)
        typeAsked();
    QCOMPARE(practice->lesson().learnedCount(), FIRST_LESSON_SIZE + 1);

    auto *choice = m_window->findChild<QComboBox *>(QStringLiteral("historyChoice"));
    choice->setCurrentIndex(choice->findText(QStringLiteral("練習 (カタカナ)")));
    emit choice->activated(choice->currentIndex());
    QTableWidget *table = m_window->practiceTable();
    // In place of the chart, the list and the heat map.
    const auto *parts = qobject_cast<QStackedWidget *>(table->parentWidget());
    QVERIFY(parts && parts->currentWidget() == table);
    QCOMPARE(table->rowCount(), 56);
    const auto cell = [table](int row, int column) { return table->item(row, column)->text(); };
    QCOMPARE(cell(0, 0), QStringLiteral("ﾁ"));
    QCOMPARE(cell(0, 1), QStringLiteral("○"));
    QCOMPARE(cell(0, 2), QString::number(LESSON_WINDOW));
    QCOMPARE(cell(0, 3), QStringLiteral("100 %"));
    QVERIFY(cell(0, 4).endsWith(QStringLiteral(" 字/分")));
    QCOMPARE(cell(FIRST_LESSON_SIZE, 0), QStringLiteral("ｽ"));
    QCOMPARE(cell(FIRST_LESSON_SIZE, 1), QStringLiteral("○"));
    QCOMPARE(cell(FIRST_LESSON_SIZE + 1, 1), QString());

    // The next coach, on the same history, goes on with the kana taken in.
    m_window.reset();
    CoachWindow again(*m_listener, std::make_unique<History>(m_dir->filePath(QStringLiteral("coach.sqlite"))),
                      Board::Jis);
    QCOMPARE(again.practice()->lesson().learnedCount(), FIRST_LESSON_SIZE + 1);
}

void CoachWindowTest::liveFiguresFollowEachJudgedKey()
{
    reopenOn(fillAWeek, QSize(760, 440));
    // Keys of a game whose start the coach did not see count for nothing.
    const QString before = m_window->summaryText();
    emit m_listener->keyJudged(1'000'000, 0xB1, 0xB1, QStringLiteral("hit"));
    QCOMPARE(m_window->summaryText(), before);

    const QString hit = QStringLiteral("hit");
    const QString miss = QStringLiteral("miss");
    const qulonglong start = 50'000'000;
    // Each step and the figures after it: the speed over the time from the
    // first character's appearance to the last key judged so far.
    const QList<std::pair<Step, QString>> steps = {
        {{Step::Fell, 200, 0, 0xC1}, QStringLiteral("ヒット 0　ミス 0　正確さ —　速さ —")},
        {{Step::Key, 1200, 0xC1, 0xC1, hit}, QStringLiteral("ヒット 1　ミス 0　正確さ 100.0 %　速さ 60.0 字/分")},
        {{Step::Fell, 1200, 0, 0xC4}, QStringLiteral("ヒット 1　ミス 0　正確さ 100.0 %　速さ 60.0 字/分")},
        {{Step::Key, 2700, 0xBC, 0xC4, miss}, QStringLiteral("ヒット 1　ミス 1　正確さ 50.0 %　速さ 24.0 字/分")},
        // The space bar the game ignores is no key of the figures'.
        {{Step::Key, 3000, 0, 0xC4, QStringLiteral("ignored")}, QStringLiteral("ヒット 1　ミス 1　正確さ 50.0 %　速さ 24.0 字/分")},
        {{Step::Key, 3200, 0xC4, 0xC4, hit}, QStringLiteral("ヒット 2　ミス 1　正確さ 66.7 %　速さ 40.0 字/分")},
        {{Step::Fell, 3200, 0, 0xA7}, QStringLiteral("ヒット 2　ミス 1　正確さ 66.7 %　速さ 40.0 字/分")},
        {{Step::Key, 4200, 0xB2, 0xA7, miss}, QStringLiteral("ヒット 2　ミス 2　正確さ 50.0 %　速さ 30.0 字/分")},
    };
    // The best of the week's games of this course and level, to beat.
    const QString best = QStringLiteral("これまでの最高　ヒット 52　ミス 1　正確さ 98.1 %　速さ 56.7 字/分　(2026-12-20 18:05)");
    emit m_listener->gameStarted(start, COURSE_K, 1, 200);
    QCOMPARE(m_window->summaryText(), QStringLiteral("このゲーム　ヒット 0　ミス 0　正確さ —　速さ —\n") + best);
    for (const auto &[step, figures] : steps) {
        const qulonglong at = start + qulonglong(step.ms) * 1000;
        if (step.kind == Step::Fell)
            emit m_listener->characterFell(at, step.falling, 1);
        else
            emit m_listener->keyJudged(at, step.code, step.falling, step.verdict);
        QCOMPARE(m_window->summaryText(), QStringLiteral("このゲーム　") + figures + QLatin1Char('\n') + best);
    }

    // The live figures' picture in the README: ｧ lit with Shift, ｲ's key flashing.
    const QString pictures = qEnvironmentVariable("KESTRAVA_COACH_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        QTest::qWait(50);
        QVERIFY(m_window->grab().save(pictures + QStringLiteral("/coach-live-figures.png")));
    }

    // Over, the game's own summary as ever, and it is the next game's best.
    emit m_listener->characterLanded(start + 9'000'000, 45);
    emit m_listener->gameEnded(start + 9'100'000, 2, 2, QStringLiteral("landed"));
    QVERIFY2(m_window->summaryText().startsWith(QStringLiteral("カタカナ 初級　ヒット 2　ミス 2　正確さ 50.0 %　速さ 30.0 字/分")),
             qPrintable(m_window->summaryText()));
    QVERIFY(!m_window->summaryText().contains(QStringLiteral("このゲーム")));
}

void CoachWindowTest::bestGameToBeatIsTheHighestScoreThenTheSurest_data()
{
    QTest::addColumn<KeptList>("kept");
    QTest::addColumn<QString>("best");
    QTest::newRow("no game yet") << KeptList{}
                                 << QStringLiteral("カタカナ 初級の記録はまだありません");
    QTest::newRow("highest score")
        << KeptList{{COURSE_K, 1, 30, 3, 60'000}, {COURSE_K, 1, 52, 6, 60'000}, {COURSE_K, 1, 40, 0, 30'000}}
        << QStringLiteral("ヒット 52　ミス 6　正確さ 89.7 %　速さ 52.0 字/分");
    QTest::newRow("same score, surer")
        << KeptList{{COURSE_K, 1, 52, 6, 60'000}, {COURSE_K, 1, 52, 1, 80'000}}
        << QStringLiteral("ヒット 52　ミス 1　正確さ 98.1 %　速さ 39.0 字/分");
    QTest::newRow("same score and accuracy, faster")
        << KeptList{{COURSE_K, 1, 20, 0, 60'000}, {COURSE_K, 1, 20, 0, 30'000}, {COURSE_K, 1, 20, 0, 40'000}}
        << QStringLiteral("ヒット 20　ミス 0　正確さ 100.0 %　速さ 40.0 字/分");
    QTest::newRow("only this course and level")
        << KeptList{{COURSE_K, 2, 90, 0, 60'000}, {COURSE_A, 1, 99, 0, 60'000}, {COURSE_K, 1, 10, 0, 60'000}}
        << QStringLiteral("ヒット 10　ミス 0　正確さ 100.0 %　速さ 10.0 字/分");
    QTest::newRow("a game with keys before one without")
        << KeptList{{COURSE_K, 1, 0, 0, 0}, {COURSE_K, 1, 0, 4, 5'000}}
        << QStringLiteral("ヒット 0　ミス 4　正確さ 0.0 %　速さ —");
}

void CoachWindowTest::bestGameToBeatIsTheHighestScoreThenTheSurest()
{
    QFETCH(KeptList, kept);
    QFETCH(QString, best);
    reopenOn([&kept](const QString &path) {
        History history(path);
        qulonglong started = 1'000'000;
        for (const Kept &game : kept) {
            GameSummary summary;
            summary.course = game.course;
            summary.level = game.level;
            summary.score = summary.hits = game.hits;
            summary.misses = game.misses;
            summary.end = QStringLiteral("landed");
            summary.typingMs = game.typingMs;
            summary.playingMs = game.typingMs + 4000;
            summary.bootId = QStringLiteral("best");
            summary.startedUs = started += 100'000'000;
            history.add(summary, QDateTime::currentDateTimeUtc());
        }
        QCOMPARE(history.unwritten(), 0);
    }, QSize(700, 420));
    emit m_listener->gameStarted(50'000'000, COURSE_K, 1, 200);
    const QString text = m_window->summaryText();
    QVERIFY2(text.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("これまでの最高　") + best), qPrintable(text));
}

QTEST_MAIN(CoachWindowTest)
#include "tst_coachwindow.moc"
