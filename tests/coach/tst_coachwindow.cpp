// The coach's window fed with a scripted game's events, as its listener
// passes them on from the bus: the lit key and Shift, the red flash of a
// miss, the ten-key pad, the summary's figures, the games kept, the chart
// and the heat map drawn. With KESTRAVA_COACH_SCREENSHOTS naming a folder,
// both pages are saved there (the pictures in the README).

#include "coach/coachwindow.h"
#include "coach/gamelistener.h"
#include "coach/history.h"
#include "coach/keyboardview.h"
#include "coach/progresschart.h"
#include "course/courses.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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

}  // namespace

class CoachWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fallingCharacterLightsItsKeyAndShift();
    void missFlashesThePressedKeyRed();
    void missOfAKeyWithoutACharacterFlashesIt_data();
    void missOfAKeyWithoutACharacterFlashesIt();
    void tenKeyCourseShowsThePadAndTheCourseIsFollowed();
    void threeGamesGiveTheirSummariesHistoryAndChart();
    void unusableDatabaseLeavesTheGuideWorking();

private:
    void play(qulonglong start, int course, int level, const QList<std::tuple<int, int, QString>> &keys,
              int score, int misses);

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

// One game: keys are (code, falling byte, verdict), a second apart; each hit
// brings the next character, as the game does.
void CoachWindowTest::play(qulonglong start, int course, int level,
                           const QList<std::tuple<int, int, QString>> &keys, int score, int misses)
{
    emit m_listener->gameStarted(start, course, level, 200);
    qulonglong t = start;
    for (const auto &[code, falling, verdict] : keys) {
        emit m_listener->characterFell(t, falling, 1);
        t += 1'000'000;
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
    QCOMPARE(faceOf(guide, 42), kKey);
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
    QCOMPARE(faceOf(guide, 18), kKey);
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
    // 4 hits and 2 misses, landing 7 s after the start: 66.7 %, 34.3 characters a minute.
    play(1'000'000, COURSE_K, 1,
         {{0xB1, 0xB1, hit}, {0xB2, 0xB3, miss}, {0xB3, 0xB3, hit}, {0xC0, 0xC1, miss},
          {0xC1, 0xC1, hit}, {0xDD, 0xDD, hit}},
         4, 2);
    const QString first = m_window->summaryText();
    QVERIFY2(first.contains(QStringLiteral("ヒット 4　ミス 2　正確さ 66.7 %　速さ 34.3 字/分")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("ｳ 1回 (ｲ×1)")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("ﾁ 1回 (ﾀ×1)")), qPrintable(first));
    // A game ended by the tenth miss: the last key ends the playing time.
    QList<std::tuple<int, int, QString>> tenMisses{{0xB1, 0xB1, hit}};
    for (int i = 0; i < 10; ++i)
        tenMisses.append({0xB2, 0xB3, miss});
    play(100'000'000, COURSE_K, 1, tenMisses, 1, 10);
    QVERIFY(m_window->summaryText().contains(QStringLiteral("ヒット 1　ミス 10　正確さ 9.1 %　速さ 5.5 字/分")));
    QVERIFY(m_window->summaryText().contains(QStringLiteral("ｳ 10回 (ｲ×10)")));
    play(200'000'000, COURSE_K, 1, {{0xB1, 0xB1, hit}, {0xB3, 0xB3, hit}}, 2, 0);
    QVERIFY(m_window->summaryText().contains(QStringLiteral("ヒット 2　ミス 0　正確さ 100.0 %")));

    // All three kept, and drawn: the chart over the games, the heat map by key.
    ProgressChart *chart = m_window->chart();
    QCOMPARE(chart->points().size(), 3);
    QCOMPARE(chart->points()[1].accuracy, 100.0 / 11);
    History reread(m_dir->filePath(QStringLiteral("coach.sqlite")));
    QCOMPARE(reread.progress(COURSE_K, 1).size(), 3);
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

    // The pictures in the README: both pages, the guide in a new game.
    const QString pictures = qEnvironmentVariable("KESTRAVA_COACH_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        QVERIFY(m_window->grab().save(pictures + QStringLiteral("/coach-history.png")));
        m_window->tabs()->setCurrentIndex(0);
        emit m_listener->gameStarted(300'000'000, COURSE_K, 1, 200);
        emit m_listener->characterFell(300'000'001, 0xA7, 5);
        QTest::qWait(50);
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
    QCOMPARE(m_window->chart()->points().size(), 0);
}

QTEST_MAIN(CoachWindowTest)
#include "tst_coachwindow.moc"
