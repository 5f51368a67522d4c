// The 練習 page on keys sent as the platform sends them (with their scan
// codes): what it asks, how it judges by key position, what it flashes, what
// it logs and what it keeps for the next session.

#include "coach/coachlog.h"
#include "coach/keyboardview.h"
#include "coach/practicepage.h"
#include "coach/practicestore.h"
#include "course/courses.h"
#include "game/keymapping.h"
#include "text/shiftjis.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

class MemoryStore : public PracticeStore
{
public:
    StoredPractice loadPractice() override { return stored; }
    void keepAttempt(const PracticeAttempt &attempt) override { stored.attempts << attempt; }
    void keepLearnedCount(int count) override { stored.learnedCount = count; }
    StoredPractice stored;
};

// The X keycode of a key (evdev + 8), as Qt's X11 and Wayland plug-ins give it.
constexpr quint32 kXOffset = 8;

// The key that types `kana` on the JIS kana layout, and whether with Shift.
std::pair<int, bool> positionOf(quint8 kana)
{
    for (int evdev = 1; evdev < 128; ++evdev) {
        if (kanaAtKeyPosition(evdev, false) == kana)
            return {evdev, false};
        if (kanaAtKeyPosition(evdev, true) == kana)
            return {evdev, true};
    }
    return {0, false};
}

// A key as a US layout gives it: its Latin text, whatever kana sits there.
void press(QWidget *page, int evdev, bool shift, const QString &text = QStringLiteral("x"),
           int key = Qt::Key_X)
{
    QKeyEvent event(QEvent::KeyPress, key, shift ? Qt::ShiftModifier : Qt::NoModifier,
                    quint32(evdev) + kXOffset, 0, 0, text);
    QCoreApplication::sendEvent(page, &event);
}

void typeAsked(PracticePage &page, bool right)
{
    auto [evdev, shift] = positionOf(page.asked());
    if (!right)
        evdev = evdev == 30 ? 31 : 30;  // another home-row key
    press(&page, evdev, shift && right);
}

QStringList g_log;
void keepCoachLines(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "kestrava.coach")
        g_log << message;
}

}  // namespace

class PracticePageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void asksAHomeRowKanaAndLightsItsKey();
    void aKeyIsJudgedWhereItSitsWhateverItTypes();
    void aWrongKeyIsAMissThatFlashesAndKeepsTheKana();
    void tabAndEnterAreMissesToo();
    void quickRightKeysTakeInTheNextKanaAndLogIt();
    void theLessonGoesOnAfterARestart();
};

void PracticePageTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("kestrava.coach.debug=true"));
    qInstallMessageHandler(keepCoachLines);
}

void PracticePageTest::init()
{
    QSettings().clear();
    g_log.clear();
}

void PracticePageTest::asksAHomeRowKanaAndLightsItsKey()
{
    PracticePage page(nullptr, Board::Jis);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.lesson().learned().contains(page.asked()));
    QCOMPARE(page.guide()->lit(), litKeyFor(Board::Jis, COURSE_K, page.asked()));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("practiceCharacter"))->text(),
             fromShiftJis(QByteArray(1, char(page.asked()))));
    QVERIFY(!page.findChild<QLabel *>(QStringLiteral("finger"))->text().isEmpty());
    QCOMPARE(g_log.value(0), QStringLiteral("practice character ")
                                 + QString::number(page.asked(), 16).toUpper());
}

void PracticePageTest::aKeyIsJudgedWhereItSitsWhateverItTypes()
{
    // The A key types "a" on a US layout, "q" on a French one, ﾁ on the
    // kana layout: ﾁ each time.
    MemoryStore store;
    PracticePage page(&store, Board::Jis);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const quint8 chi = toShiftJis(QStringLiteral("ﾁ")).at(0);
    for (const QString &text : {QStringLiteral("a"), QStringLiteral("q"), QStringLiteral("ﾁ")}) {
        while (page.asked() != chi)
            typeAsked(page, true);
        press(&page, 30, false, text, Qt::Key_A);
        QCOMPARE(store.stored.attempts.constLast().kana, chi);
        QVERIFY(store.stored.attempts.constLast().attempt.hit);
        QVERIFY(page.asked() != chi);
    }
}

void PracticePageTest::aWrongKeyIsAMissThatFlashesAndKeepsTheKana()
{
    MemoryStore store;
    PracticePage page(&store, Board::Jis);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const quint8 asked = page.asked();
    const int wrong = positionOf(asked).first == 30 ? 31 : 30;
    press(&page, wrong, false);
    QCOMPARE(page.asked(), asked);
    QCOMPARE(store.stored.attempts.size(), 1);
    QVERIFY(!store.stored.attempts.first().attempt.hit);
    QCOMPARE(page.guide()->flashed(), (LitKey{wrong, false}));
    QVERIFY(g_log.contains(QStringLiteral("practice key %1 judged miss").arg(kanaAtKeyPosition(wrong, false))));
    // Shift alone is no key press.
    press(&page, 42, true, QString(), Qt::Key_Shift);
    QCOMPARE(store.stored.attempts.size(), 1);
}

void PracticePageTest::tabAndEnterAreMissesToo()
{
    MemoryStore store;
    PracticePage page(&store, Board::Jis);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.setFocus();
    QTest::keyClick(&page, Qt::Key_Tab);
    QTest::keyClick(&page, Qt::Key_Return);
    QCOMPARE(store.stored.attempts.size(), 2);
    QVERIFY(!store.stored.attempts.at(0).attempt.hit && !store.stored.attempts.at(1).attempt.hit);
    QVERIFY(page.hasFocus());
}

void PracticePageTest::quickRightKeysTakeInTheNextKanaAndLogIt()
{
    MemoryStore store;
    PracticePage page(&store, Board::Jis);
    page.setRandomSource(QRandomGenerator(7));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QSignalSpy learned(&page, &PracticePage::kanaLearned);
    // No clock is against the learner, but the mark is a speed: these keys
    // come far quicker than 120 a minute.
    for (int key = 0; key < 300 && learned.isEmpty(); ++key)
        typeAsked(page, true);
    QCOMPARE(learned.size(), 1);
    const quint8 su = toShiftJis(QStringLiteral("ｽ")).at(0);
    QCOMPARE(learned.first().first().value<quint8>(), su);
    QCOMPARE(store.stored.learnedCount, FIRST_LESSON_SIZE + 1);
    QVERIFY(g_log.contains(QStringLiteral("practice learned BD")));
    QVERIFY(g_log.filter(QStringLiteral(" judged hit")).size() >= FIRST_LESSON_SIZE * LESSON_WINDOW);
}

void PracticePageTest::theLessonGoesOnAfterARestart()
{
    MemoryStore store;
    {
        PracticePage page(&store, Board::Jis);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy learned(&page, &PracticePage::kanaLearned);
        for (int key = 0; key < 400 && learned.isEmpty(); ++key)
            typeAsked(page, true);
        QCOMPARE(learned.size(), 1);
    }
    PracticePage again(&store, Board::Jis);
    QCOMPARE(again.lesson().learnedCount(), FIRST_LESSON_SIZE + 1);
    const quint8 chi = toShiftJis(QStringLiteral("ﾁ")).at(0);
    QCOMPARE(again.lesson().figures(chi).attempts, LESSON_WINDOW);
}

QTEST_MAIN(PracticePageTest)
#include "tst_practicepage.moc"
