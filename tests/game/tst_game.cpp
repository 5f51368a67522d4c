// Whole games on the main window with scripted ports: the start, the tick and
// its drawing, key judging, both ways a game ends, the best scores, the
// ranking entry, and the waits during which no tick runs.

#include "app/controls/clicklabel.h"
#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "app/globals.h"
#include "course/levels.h"
#include "game/gamerules.h"
#include "support/ink.h"
#include "support/keys.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"
#include "text/shiftjis.h"

#include <QAction>
#include <QInputMethodQueryEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono;

namespace {

const QChar CR(13);
const QString kGameOver = QString(CR) + "       残念でした！！" + CR + CR + "もう１度挑戦しましょう" + CR;
const QString kGameOverRanked = kGameOver + CR + "ハイスコア ランキング" + CR + "に 記録が登録されます";

// The draw that picks the character of index i (1-based) out of count.
double drawFor(int index, int count)
{
    return (index - 0.5) / count;
}

// A ranking whose ten scores are all `score`, so any better game enters it.
QByteArray rankingOf(int score)
{
    QByteArray bytes = toShiftJis(QStringLiteral("アルファベット\r\n初級\r\n"));
    for (int i = 1; i <= 10; ++i)
        bytes += "Old" + QByteArray::number(i) + "\r\n20/01/01\r\n" + QByteArray::number(score) + "\r\n";
    return bytes;
}

}  // namespace

class GameTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startSetsThePaceAndTakesTheKeys_data();
    void startSetsThePaceAndTakesTheKeys();
    void untouchedCharacterFallsAndLandsOnTick45();
    void landingSoundComesBeforeTheMessageOnlyWithSoundOn();
    void tickShowsTheCharacterOnlyDuringItsWaitAndErasesIt();
    void everyCharacterAndColumnCanBeChosen();
    void typedKeysAreJudged_data();
    void typedKeysAreJudged();
    void tenthMissEndsTheGameAtOnce();
    void controlKeysAreMissesAndWorkNoControl();
    void focusDuringAGameTakesNoInputMethod_data();
    void focusDuringAGameTakesNoInputMethod();
    void hitScoresThenSoundsThenBringsTheNextCharacter();
    void scoreNeverWraps();
    void bestScoreRisesOnlyOnABetterGame();
    void betterGameIsEnteredIntoTheRankingFile();
    void equalScoreIsNotEntered();
    void unsavableRankingIsToldToThePlayer();
    void levelClickDuringAGameLetsItGoOn();
    void noTickWhileTheMessageIsShown();
    void tickDueDuringASoundRunsOnceAfterIt();
    void tickOverrunningItsIntervalIsFollowedByOneMore();

private:
    void start();
    void fallWithoutKeys();  // runs ticks until the game ends
    QString fallingText() const { return fromShiftJis(w->currentChar); }

    std::unique_ptr<WindowFixture> m_fixture;
    frmMain *w = nullptr;
};

void GameTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void GameTest::cleanup()
{
    w = nullptr;
    m_fixture.reset();
    soundOn = false;
}

void GameTest::start()
{
    w->cmdStart->click();
    QVERIFY(w->gameRunning);
}

void GameTest::fallWithoutKeys()
{
    for (int guard = 0; w->gameRunning && guard < 100; ++guard)
        w->Timer1_Timer();
}

void GameTest::startSetsThePaceAndTakesTheKeys_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("interval");
    QTest::newRow("初級") << 1 << 200;
    QTest::newRow("中級") << 2 << 75;
    QTest::newRow("上級") << 3 << 30;
}

void GameTest::startSetsThePaceAndTakesTheKeys()
{
    QFETCH(int, level);
    QFETCH(int, interval);
    if (level == 2)
        w->LevelSetUp2();
    if (level == 3)
        w->LevelSetUp3();
    w->score = 5;
    w->missCount = 3;
    w->mnuStart->trigger();  // 開始 presses the start button

    QVERIFY(w->gameRunning);
    QVERIFY(w->Timer1->isActive());
    QCOMPARE(w->Timer1->interval(), interval);
    QCOMPARE(w->Timer1->timerType(), Qt::PreciseTimer);
    QVERIFY(w->keyPreview());
    QCOMPARE(w->lblScore->text(), QStringLiteral("0"));
    QCOMPARE(w->lblMiss->text(), QStringLiteral("0"));
    QVERIFY(!w->cmdStart->isEnabled());
    QVERIFY(!w->cmdQuit->isEnabled());
    QVERIFY(!w->HScroll1->isEnabled());
    QVERIFY(!w->mnuHighScore->isEnabled());
    QCOMPARE(w->tickCount, qint16(0));
    QVERIFY(!w->currentChar.isEmpty());
}

void GameTest::untouchedCharacterFallsAndLandsOnTick45()
{
    start();
    const QString shown = fallingText();
    const double h = w->picMain->textHeight(shown);
    const double x = w->picMain->currentX();
    for (int k = 1; k <= 44; ++k) {
        QCOMPARE(w->picMain->currentY(), h + (k - 1) * h / 3);
        w->Timer1_Timer();
        QCOMPARE(w->drawX, x);
        QVERIFY(w->gameRunning);
    }
    QVERIFY(qAbs(w->drawY - h * 46 / 3) < 1e-9);
    // Each drawing was shown for its visible phase: 90 ms at 初級.
    QCOMPARE(m_fixture->time.holds.size(), 44);
    for (const auto &held : m_fixture->time.holds)
        QCOMPARE(duration_cast<microseconds>(held).count(), 89991);
    QVERIFY(m_fixture->dialogs.shown.isEmpty());

    w->Timer1_Timer();  // tick 45: the character has landed
    QVERIFY(!w->gameRunning);
    QVERIFY(!w->Timer1->isActive());
    QVERIFY(!w->keyPreview());
    QCOMPARE(m_fixture->time.holds.size(), 44);  // tick 45 draws nothing
    // The default ranking's tenth score is 60: no ranking lines, no name asked.
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    QCOMPARE(m_fixture->dialogs.shown[0].text, kGameOver);
    QCOMPARE(m_fixture->dialogs.shown[0].title, QStringLiteral("ゲーム終了"));
    QCOMPARE(m_fixture->dialogs.shown[0].buttons, Dialogs::Buttons::Ok);
    QVERIFY(m_fixture->sound.played.isEmpty());
    QVERIFY(w->cmdStart->isEnabled());
    QVERIFY(w->mnuHighScore->isEnabled());
    QVERIFY(!w->mnuPrintHSDataFile->isEnabled());
}

void GameTest::landingSoundComesBeforeTheMessageOnlyWithSoundOn()
{
    w->mnuSoundMode->trigger();
    QVERIFY(soundOn);
    start();
    QStringList playedBeforeMessage;
    m_fixture->dialogs.whileShown = [&](const ScriptedDialogs::Shown &) {
        playedBeforeMessage = m_fixture->sound.played;
    };
    fallWithoutKeys();
    QCOMPARE(playedBeforeMessage, QStringList{QStringLiteral("CRASH.WAV")});
    QCOMPARE(m_fixture->sound.played, QStringList{QStringLiteral("CRASH.WAV")});
}

void GameTest::tickShowsTheCharacterOnlyDuringItsWaitAndErasesIt()
{
    // Column 7 and the letter W.
    m_fixture->time.draws = {drawFor(23, 26), drawFor(7, 12)};
    start();
    QCOMPARE(fallingText(), QStringLiteral("W"));
    const double w_ = w->picMain->textWidth(QStringLiteral("W"));
    const double h = w->picMain->textHeight(QStringLiteral("W"));
    QCOMPARE(w->picMain->currentX(), 7 * w_);
    QCOMPARE(w->picMain->currentY(), h);

    const QRgb black = qRgb(0, 0, 0);
    const QImage &canvas = w->picMain->canvas();
    const double pxPerUnitX = canvas.width() / 100.0, pxPerUnitY = canvas.height() / 100.0;
    QList<QRect> inkDuringWait;
    m_fixture->time.whileHeld = [&](nanoseconds) {
        inkDuringWait << inkOf(w->picMain->canvas(), black);
    };
    for (int tick = 1; tick <= 3; ++tick) {
        w->Timer1_Timer();
        // Between ticks the field is blank: the erase left no trace.
        QCOMPARE(inkOf(w->picMain->canvas(), black), QRect());
    }
    QCOMPARE(inkDuringWait.size(), 3);
    for (int tick = 1; tick <= 3; ++tick) {
        const QRect ink = inkDuringWait[tick - 1];
        const QRectF cell(7 * w_ * pxPerUnitX, (h + (tick - 1) * h / 3) * pxPerUnitY,
                          w_ * pxPerUnitX, h * pxPerUnitY);
        QVERIFY2(!ink.isEmpty() && cell.adjusted(-1, -1, 1, 1).contains(ink),
                 qPrintable(QStringLiteral("tick %1").arg(tick)));
    }
    // Drawn in the level's colour.
    const QRect first = inkDuringWait[0];
    bool green = false;
    m_fixture->time.whileHeld = [&](nanoseconds) {
        const QImage shot = w->picMain->canvas();
        for (int y = first.top(); y <= first.bottom() + 8; ++y)
            for (int x = first.left(); x <= first.right(); ++x)
                green = green || shot.pixel(x, y) == qRgb(0, 255, 0);
    };
    w->Timer1_Timer();
    QVERIFY(green);
}

void GameTest::everyCharacterAndColumnCanBeChosen()
{
    w->CourseSetUpK();
    start();
    QSet<QByteArray> characters;
    QSet<int> columns;
    const double width = w->picMain->textWidth(QStringLiteral("ｱ"));
    for (int i = 1; i <= KANA_COUNT; ++i) {
        m_fixture->time.draws = {drawFor(i, KANA_COUNT), drawFor((i - 1) % 12 + 1, 12)};
        w->NextCharacter();
        characters << w->currentChar;
        columns << qRound(w->picMain->currentX() / width);
    }
    QCOMPARE(characters.size(), KANA_COUNT);
    QVERIFY(characters.contains(QByteArray("\xA6")));
    QVERIFY(characters.contains(QByteArray("\xDD")));
    QCOMPARE(columns, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Each new character re-seeds the random source from the clock.
    QCOMPARE(m_fixture->time.reseeds, KANA_COUNT + 1);
}

void GameTest::typedKeysAreJudged_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("fallingIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("misses");
    // The falling character is Q (index 17), ﾁ (28) or 7 (8).
    QTest::newRow("alphabet: q scores") << int(COURSE_A) << 17 << "q" << 1 << 0;
    QTest::newRow("alphabet: Q scores") << int(COURSE_A) << 17 << "Q" << 1 << 0;
    QTest::newRow("alphabet: 1, [ and space miss") << int(COURSE_A) << 17 << "1[ " << 0 << 3;
    QTest::newRow("katakana: half-width ﾁ scores") << int(COURSE_K) << 28 << "ﾁ" << 1 << 0;
    QTest::newRow("katakana: full-width チ scores") << int(COURSE_K) << 28 << "チ" << 1 << 0;
    QTest::newRow("katakana: the key of ﾁ on a Latin layout") << int(COURSE_K) << 28 << "a" << 1 << 0;
    QTest::newRow("katakana: space is ignored") << int(COURSE_K) << 28 << "  " << 0 << 0;
    QTest::newRow("katakana: another kana misses") << int(COURSE_K) << 28 << "ﾀ" << 0 << 1;
    QTest::newRow("ten-key: 7 scores") << int(COURSE_T) << 8 << "7" << 1 << 0;
    QTest::newRow("ten-key: letters and other digits miss") << int(COURSE_T) << 8 << "a08" << 0 << 3;
    QTest::newRow("ten-key: space is ignored") << int(COURSE_T) << 8 << " " << 0 << 0;
}

void GameTest::typedKeysAreJudged()
{
    QFETCH(int, course);
    QFETCH(int, fallingIndex);
    QFETCH(QString, typed);
    QFETCH(int, score);
    QFETCH(int, misses);
    if (course == COURSE_K)
        w->CourseSetUpK();
    if (course == COURSE_T)
        w->CourseSetUpT();
    m_fixture->time.draws = {drawFor(fallingIndex, w->courseCharCount), 0.0};
    start();
    w->Timer1_Timer();
    w->Timer1_Timer();
    const int reseedsBefore = m_fixture->time.reseeds;
    typeText(w, typed);
    QCOMPARE(int(w->score), score);
    QCOMPARE(int(w->missCount), misses);
    QCOMPARE(w->lblScore->text(), QString::number(score));
    QCOMPARE(w->lblMiss->text(), QString::number(misses));
    QVERIFY(w->gameRunning);
    // A hit brings the next character at once; a miss leaves the falling one alone.
    QCOMPARE(int(w->tickCount), score ? 0 : 2);
    QCOMPARE(m_fixture->time.reseeds - reseedsBefore, score);
    QVERIFY(!w->hitFlag);
}

void GameTest::tenthMissEndsTheGameAtOnce()
{
    w->mnuSoundMode->trigger();
    m_fixture->time.draws = {drawFor(17, 26), 0.0};
    start();
    w->Timer1_Timer();
    typeText(w, QStringLiteral("xxxxxxxq"));  // a hit in between does not reset the count
    QCOMPARE(int(w->missCount), 7);
    typeText(w, QStringLiteral("xx"));
    QVERIFY(w->gameRunning);
    typeText(w, QStringLiteral("x"));
    QVERIFY(!w->gameRunning);
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(int(w->missCount), 10);
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    QCOMPARE(m_fixture->dialogs.shown[0].text, kGameOver);
    // Only the hit was heard: no landing sound on the tenth miss.
    QCOMPARE(m_fixture->sound.played, QStringList{QStringLiteral("SHOOT.WAV")});
    // Keys after the end are not judged.
    typeText(w, QStringLiteral("x"));
    QCOMPARE(int(w->missCount), 10);
}

void GameTest::controlKeysAreMissesAndWorkNoControl()
{
    QSignalSpy started(w->cmdStart, &QPushButton::clicked);
    start();
    w->HScroll2->setEnabled(true);  // even a control that could take a key gets none
    w->HScroll2->setFocus();
    const int blink = w->HScroll2->value();
    typeKey(w, Qt::Key_Return, QStringLiteral("\r"));
    typeKey(w, Qt::Key_Backspace, QStringLiteral("\b"));
    typeKey(w, Qt::Key_Escape, QStringLiteral("\x1b"));
    typeKey(w, Qt::Key_Tab, QStringLiteral("\t"));
    typeKey(w, Qt::Key_Left, QString());  // types nothing: no miss, and the slider stays
    QCOMPARE(int(w->missCount), 4);
    QCOMPARE(started.count(), 1);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->HScroll2));
    QCOMPARE(w->HScroll2->value(), blink);
}

void GameTest::focusDuringAGameTakesNoInputMethod_data()
{
    QTest::addColumn<QString>("focusedBefore");
    QTest::newRow("start button") << QStringLiteral("cmdStart");
    QTest::newRow("slider") << QStringLiteral("HScroll1");
    QTest::newRow("play field") << QStringLiteral("picMain");
}

// An input method is handed the keys of the focused control when it accepts
// one; in kana mode it would hold the game's keys as text not yet typed.
void GameTest::focusDuringAGameTakesNoInputMethod()
{
    QFETCH(QString, focusedBefore);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->findChild<QWidget *>(focusedBefore)->setFocus();
    typeKey(w, Qt::Key_Return, QStringLiteral("\r"));  // the default button, wherever the focus is
    QVERIFY(w->gameRunning);

    QObject *focus = QGuiApplication::focusObject();
    QVERIFY(focus);
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    QVERIFY2(!query.value(Qt::ImEnabled).toBool(), qPrintable(focus->objectName()));
}

void GameTest::hitScoresThenSoundsThenBringsTheNextCharacter()
{
    w->mnuSoundMode->trigger();
    m_fixture->time.draws = {drawFor(17, 26), 0.0, drawFor(1, 26), 0.0};
    start();
    w->Timer1_Timer();
    QString scoreWhilePlaying;
    QByteArray charWhilePlaying;
    m_fixture->sound.whilePlaying = [&](const QString &) {
        scoreWhilePlaying = w->lblScore->text();
        charWhilePlaying = w->currentChar;
    };
    typeText(w, QStringLiteral("q"));
    QCOMPARE(m_fixture->sound.played, QStringList{QStringLiteral("SHOOT.WAV")});
    QCOMPARE(scoreWhilePlaying, QStringLiteral("1"));
    QCOMPARE(charWhilePlaying, QByteArray("Q"));
    QCOMPARE(w->currentChar, QByteArray("A"));
    // The next character shows from the next tick on, with a count of 1.
    QCOMPARE(inkOf(w->picMain->canvas(), qRgb(0, 0, 0)), QRect());
    w->Timer1_Timer();
    QCOMPARE(int(w->tickCount), 1);
}

void GameTest::scoreNeverWraps()
{
    m_fixture->time.draws = {drawFor(17, 26), 0.0, drawFor(17, 26), 0.0};
    start();
    w->score = 32767;
    typeText(w, QStringLiteral("q"));
    QCOMPARE(int(w->score), 32767);
    QCOMPARE(w->lblScore->text(), QStringLiteral("32767"));
}

void GameTest::bestScoreRisesOnlyOnABetterGame()
{
    // Two hits in alphabet 初級: a new best for that pair only.
    m_fixture->time.draws = {drawFor(1, 26), 0.0, drawFor(2, 26), 0.0, drawFor(3, 26), 0.0};
    start();
    typeText(w, QStringLiteral("ab"));
    fallWithoutKeys();
    QCOMPARE(int(w->bestScore), 2);
    QCOMPARE(w->lblBestScore->text(), QStringLiteral("2"));
    QCOMPARE(int(w->bestScoreA1), 2);
    QCOMPARE(int(w->bestScoreK1) + w->bestScoreT1 + w->bestScoreA2, 0);

    // An equal game changes nothing; a new game shows the best unchanged.
    m_fixture->time.draws = {drawFor(1, 26), 0.0, drawFor(2, 26), 0.0, drawFor(3, 26), 0.0};
    start();
    QCOMPARE(w->lblBestScore->text(), QStringLiteral("2"));
    w->bestScoreA1 = 99;  // would show if the equal game wrote it again
    typeText(w, QStringLiteral("ab"));
    fallWithoutKeys();
    QCOMPARE(int(w->bestScoreA1), 99);

    // Each pair keeps its own best.
    w->CourseSetUpK();
    QCOMPARE(w->lblBestScore->text(), QStringLiteral("0"));
    w->CourseSetUpA();
    QCOMPARE(w->lblBestScore->text(), QStringLiteral("99"));
}

void GameTest::betterGameIsEnteredIntoTheRankingFile()
{
    const QString file = m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT"));
    QVERIFY(writeBytes(file, rankingOf(0)));
    w->CourseSetUpA();
    QCOMPARE(int(w->lowestRankedScore), 0);
    m_fixture->dialogs.inputAnswers = {QStringLiteral("Kawasaki")};
    m_fixture->time.draws = {drawFor(1, 26), 0.0, drawFor(2, 26), 0.0, drawFor(3, 26), 0.0};
    start();
    typeText(w, QStringLiteral("ab"));
    bool stillRunningWhileAsked = false;
    m_fixture->dialogs.whileShown = [&](const ScriptedDialogs::Shown &shown) {
        if (shown.kind == ScriptedDialogs::Shown::Kind::Input)
            stillRunningWhileAsked = w->gameRunning && !w->cmdStart->isEnabled();
    };
    fallWithoutKeys();

    const auto messages = m_fixture->dialogs.shownOf(ScriptedDialogs::Shown::Kind::Message);
    const auto inputs = m_fixture->dialogs.shownOf(ScriptedDialogs::Shown::Kind::Input);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, kGameOverRanked);
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(inputs[0].title, QStringLiteral("ハイスコアに登録する名前"));
    QCOMPARE(inputs[0].defaultText, QStringLiteral("Nobody"));
    QVERIFY(inputs[0].text.startsWith(QString(CR) + "  おめでとう！"));
    // The commands come back only after the name has been asked.
    QVERIFY(stillRunningWhileAsked);
    QVERIFY(w->cmdStart->isEnabled());

    const QList<QByteArray> lines = fileBytes(file).split('\n');
    QCOMPARE(lines.size(), 33);  // 32 lines ended by CR LF
    QCOMPARE(lines[2], QByteArray("Kawasa\r"));
    QCOMPARE(lines[3], QByteArray("26/12/20\r"));
    QCOMPARE(lines[4], QByteArray(" 2\r"));
    QCOMPARE(lines[5], QByteArray("Old1\r"));
    QCOMPARE(lines[31], QByteArray("0\r"));
    QCOMPARE(int(w->lowestRankedScore), 0);
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("Kawasa"));

    // Cancel records the game under Nobody.
    m_fixture->dialogs.inputAnswers = {std::nullopt};
    m_fixture->time.draws = {drawFor(1, 26), 0.0, drawFor(2, 26), 0.0};
    start();
    typeText(w, QStringLiteral("a"));
    fallWithoutKeys();
    QCOMPARE(fileBytes(file).split('\n')[5], QByteArray("Nobody\r"));
}

void GameTest::equalScoreIsNotEntered()
{
    const QString file = m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT"));
    QVERIFY(writeBytes(file, rankingOf(1)));
    w->CourseSetUpA();
    m_fixture->time.draws = {drawFor(1, 26), 0.0, drawFor(2, 26), 0.0};
    start();
    typeText(w, QStringLiteral("a"));
    fallWithoutKeys();
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    QCOMPARE(m_fixture->dialogs.shown[0].text, kGameOver);
    QCOMPARE(fileBytes(file), rankingOf(1));
}

void GameTest::unsavableRankingIsToldToThePlayer()
{
    // The game still ends, and the player learns which file was not written.
    QVERIFY(writeBytes(m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT")), rankingOf(0)));
    w->CourseSetUpA();
    w->hsFileName = QStringLiteral("no-such-folder/HSA_LV1.DAT");
    m_fixture->time.draws = {drawFor(1, 26), 0.0, drawFor(2, 26), 0.0};
    start();
    typeText(w, QStringLiteral("a"));
    fallWithoutKeys();
    const auto messages = m_fixture->dialogs.shownOf(ScriptedDialogs::Shown::Kind::Message);
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages[1].text.contains(m_fixture->dir.filePath(QStringLiteral("no-such-folder/HSA_LV1.DAT"))));
    QVERIFY(!w->gameRunning);
    QVERIFY(w->cmdStart->isEnabled());
}

void GameTest::levelClickDuringAGameLetsItGoOn()
{
    m_fixture->time.draws = {drawFor(1, 26), 0.0, drawFor(2, 26), 0.0, drawFor(3, 26), 0.0};
    start();
    typeText(w, QStringLiteral("a"));
    w->Timer1_Timer();
    const qint16 ticks = w->tickCount;
    QTest::mouseClick(w->lblLevel, Qt::LeftButton);
    QCOMPARE(w->currentLevel, LEVEL_2);
    QCOMPARE(w->lblScore->text(), QStringLiteral("0"));
    QVERIFY(w->gameRunning);
    QCOMPARE(w->Timer1->interval(), 200);  // the pace stays until the next game
    QCOMPARE(w->tickCount, ticks);
    typeText(w, QStringLiteral("b"));
    fallWithoutKeys();
    // The game counts for the new level, with the score reached after the click.
    QCOMPARE(int(w->bestScoreA2), 1);
    QCOMPARE(int(w->bestScoreA1), 0);
    // And its visible phases were those of the new level from the click on.
    QCOMPARE(duration_cast<microseconds>(m_fixture->time.holds.last()).count(), 53991);
}

void GameTest::noTickWhileTheMessageIsShown()
{
    start();
    bool timerRunning = true;
    int ticksDuring = -1;
    m_fixture->dialogs.whileShown = [&](const ScriptedDialogs::Shown &) {
        timerRunning = w->Timer1->isActive();
        const qint16 before = w->tickCount;
        QTest::qWait(260);  // longer than a tick of 初級
        ticksDuring = w->tickCount - before;
    };
    fallWithoutKeys();
    QVERIFY(!timerRunning);
    QCOMPARE(ticksDuring, 0);
}

void GameTest::tickDueDuringASoundRunsOnceAfterIt()
{
    // A 500 ms tick and a hit sound that lasts 1.1 s: two ticks fall due while
    // it plays; none runs inside it, one runs right after it.
    w->HScroll3->setValue(20);
    w->mnuSoundMode->trigger();
    m_fixture->time.draws = {drawFor(17, 26), 0.0, drawFor(1, 26), 0.0};
    start();
    QCOMPARE(w->Timer1->interval(), 500);
    int ticksWhilePlaying = -1;
    m_fixture->sound.whilePlaying = [&](const QString &) {
        // Timer1's own timeouts come meanwhile, and the clock moves on as far.
        QTest::qWait(1100);
        m_fixture->time.clock += milliseconds(1100);
        ticksWhilePlaying = w->tickCount;
    };
    typeText(w, QStringLiteral("q"));  // the key's events are processed to the end
    QCOMPARE(ticksWhilePlaying, 0);
    QCOMPARE(int(w->tickCount), 1);
    QCoreApplication::processEvents();
    QCOMPARE(int(w->tickCount), 1);
}

void GameTest::tickOverrunningItsIntervalIsFollowedByOneMore()
{
    // A 5 s tick whose first visible phase is made to last 6 s: one more tick
    // follows right after it, and only one.
    w->HScroll3->setValue(2);
    start();
    QCOMPARE(w->Timer1->interval(), 5000);
    bool first = true;
    m_fixture->time.whileHeld = [&](nanoseconds) {
        if (std::exchange(first, false))
            m_fixture->time.clock += seconds(6);
    };
    w->Timer1_Timer();
    QCOMPARE(int(w->tickCount), 1);
    QCoreApplication::processEvents();
    QCOMPARE(int(w->tickCount), 2);
    QCoreApplication::processEvents();
    QCOMPARE(int(w->tickCount), 2);
}

QTEST_MAIN(GameTest)
#include "tst_game.moc"
