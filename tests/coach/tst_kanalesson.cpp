// The rules of the coach's kana lessons, on scripted attempts: what the first
// lesson holds, the order kana are taken in, when the next one is, and which
// kana are asked more often.

#include "coach/fingers.h"
#include "coach/kanalesson.h"
#include "coach/keyboardlayout.h"
#include "course/courses.h"
#include "text/shiftjis.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {

QList<quint8> bytesOf(const QString &kana)
{
    QList<quint8> bytes;
    for (char byte : toShiftJis(kana))
        bytes << quint8(byte);
    return bytes;
}

// Every kana taken in typed `times` times at `ms` a key, all hits.
void typeAllWell(KanaLesson &lesson, int times, int ms)
{
    for (int i = 0; i < times; ++i)
        for (quint8 kana : lesson.learned())
            lesson.restore(kana, {true, ms});
}

// The row of the JIS board a key is on, counted from the number row (that
// of the 1 key).
int rowOf(int evdev)
{
    const auto top = [](int code) {
        for (const KeyCap &key : mainBlock(Board::Jis).keys)
            if (key.evdev == code)
                return int(key.rect.top());
        return -100;
    };
    return top(evdev) - top(2);
}

}  // namespace

class KanaLessonTest : public QObject
{
    Q_OBJECT

private slots:
    void firstLessonIsTheHomeRow();
    void orderTakesInEveryKanaOfTheCourseOnce();
    void orderGoesRowByRowFromTheIndexFingers();
    void nextKanaComesOnceEveryKanaIsTypedWell_data();
    void nextKanaComesOnceEveryKanaIsTypedWell();
    void allFiftySixAreTheEnd();
    void missedAndSlowKanaAreAskedMoreOften_data();
    void missedAndSlowKanaAreAskedMoreOften();
    void theSameKanaIsNeverAskedTwiceInARow();
    void threeHundredQuickKeysTakeInAKana();
    void aCountFromAnEarlierSessionStaysInRange();
};

void KanaLessonTest::firstLessonIsTheHomeRow()
{
    const KanaLesson lesson;
    QCOMPARE(lesson.learned(), bytesOf(QStringLiteral("ﾁﾄｼﾊｷｸﾏﾉﾘﾚｹ")));
    QCOMPARE(lesson.targetCpm(), 120);
}

void KanaLessonTest::orderTakesInEveryKanaOfTheCourseOnce()
{
    const QList<quint8> &order = lessonOrder();
    const CourseInfo *kana = courseInfo(COURSE_K);
    QCOMPARE(order.size(), kana->lastCode - kana->firstCode + 1);
    const QSet<quint8> distinct(order.cbegin(), order.cend());
    QCOMPARE(distinct.size(), order.size());
    for (quint8 byte : order)
        QVERIFY2(byte >= kana->firstCode && byte <= kana->lastCode, qPrintable(QString::number(byte, 16)));
}

void KanaLessonTest::orderGoesRowByRowFromTheIndexFingers()
{
    // The rows as the learner meets them: home, above, below, the number
    // row, then the kana that take Shift. Each row starts with the index
    // fingers, the strongest and the nearest to the home keys.
    const QList<int> rowsInOrder = {2, 1, 3, 0};
    int stage = 0;
    int lastRow = rowsInOrder[0];
    bool shifted = false;
    QList<Finger> firstOfRow;
    for (quint8 byte : lessonOrder()) {
        const LitKey key = litKeyFor(Board::Jis, COURSE_K, byte);
        QVERIFY(key.evdev != 0);
        if (key.shift) {
            shifted = true;
            continue;
        }
        QVERIFY2(!shifted, "a kana without Shift after one with it");
        // ﾑ, on the home row's far end, closes the row below.
        const int row = key.evdev == 43 ? lastRow : rowOf(key.evdev);
        if (row != lastRow) {
            ++stage;
            QVERIFY2(stage < rowsInOrder.size() && row == rowsInOrder[stage],
                     qPrintable(QStringLiteral("row %1 out of turn").arg(row)));
            lastRow = row;
            firstOfRow << fingerForKey(key.evdev);
        }
    }
    QVERIFY(shifted);
    QCOMPARE(stage, 3);
    for (Finger finger : firstOfRow)
        QVERIFY(finger == Finger::LeftIndex || finger == Finger::RightIndex);
}

void KanaLessonTest::nextKanaComesOnceEveryKanaIsTypedWell_data()
{
    // The last attempt of ｹ, after all other home-row kana were typed 20
    // times at 400 ms (150 a minute): 120 a minute is 500 ms a key.
    QTest::addColumn<int>("ksMisses");   // misses among ｹ's last 20
    QTest::addColumn<int>("ksMs");       // ｹ's time a key
    QTest::addColumn<int>("ksAttempts");
    QTest::addColumn<bool>("lastHit");   // whether ｹ's last attempt is a hit
    QTest::addColumn<bool>("taken");
    QTest::newRow("all hits, quick") << 0 << 400 << 20 << true << true;
    QTest::newRow("19 of 20, quick") << 1 << 400 << 20 << true << true;
    QTest::newRow("18 of 20") << 2 << 400 << 20 << true << false;
    QTest::newRow("at the target") << 0 << 500 << 20 << true << true;
    QTest::newRow("just under the target") << 0 << 501 << 20 << true << false;
    QTest::newRow("19 attempts only") << 0 << 400 << 19 << true << false;
    QTest::newRow("19 of 20, the miss last") << 0 << 400 << 20 << false << false;
}

void KanaLessonTest::nextKanaComesOnceEveryKanaIsTypedWell()
{
    QFETCH(int, ksMisses);
    QFETCH(int, ksMs);
    QFETCH(int, ksAttempts);
    QFETCH(bool, lastHit);
    QFETCH(bool, taken);
    KanaLesson lesson;
    const quint8 ke = bytesOf(QStringLiteral("ｹ")).first();
    for (quint8 kana : lesson.learned())
        if (kana != ke)
            for (int i = 0; i < LESSON_WINDOW; ++i)
                lesson.restore(kana, {true, 400});
    for (int i = 1; i < ksAttempts; ++i)
        lesson.restore(ke, {i > ksMisses, ksMs});
    QVERIFY(!lesson.readyForMore());
    std::optional<quint8> learned = lesson.record(ke, {lastHit, ksMs});
    QCOMPARE(learned.has_value(), taken);
    if (!lastHit) {
        // The lesson is ready, but it waits for a right key to say so.
        QVERIFY(lesson.readyForMore());
        QCOMPARE(lesson.learnedCount(), FIRST_LESSON_SIZE);
        learned = lesson.record(ke, {true, ksMs});
        QVERIFY(learned.has_value());
        taken = true;
    }
    if (taken) {
        QCOMPARE(*learned, bytesOf(QStringLiteral("ｽ")).first());
        QCOMPARE(lesson.learnedCount(), FIRST_LESSON_SIZE + 1);
        // The new kana has no attempts yet: the next waits for it.
        QVERIFY(!lesson.readyForMore());
    } else {
        QCOMPARE(lesson.learnedCount(), FIRST_LESSON_SIZE);
    }
}

void KanaLessonTest::allFiftySixAreTheEnd()
{
    KanaLesson lesson;
    for (int taken = FIRST_LESSON_SIZE; taken < 56; ++taken) {
        typeAllWell(lesson, LESSON_WINDOW - 1, 300);
        std::optional<quint8> learned;
        for (quint8 kana : lesson.learned())
            if (const auto next = lesson.record(kana, {true, 300}))
                learned = next;
        QCOMPARE(learned, std::optional<quint8>(lessonOrder()[taken]));
    }
    QCOMPARE(lesson.learned(), lessonOrder());
    typeAllWell(lesson, LESSON_WINDOW, 300);
    QCOMPARE(lesson.record(lessonOrder().first(), {true, 300}), std::nullopt);
}

void KanaLessonTest::missedAndSlowKanaAreAskedMoreOften_data()
{
    QTest::addColumn<bool>("missed");  // else slow
    QTest::newRow("missed half the time") << true;
    QTest::newRow("twice as slow as the target") << false;
}

void KanaLessonTest::missedAndSlowKanaAreAskedMoreOften()
{
    QFETCH(bool, missed);
    KanaLesson lesson;
    typeAllWell(lesson, LESSON_WINDOW, 400);
    const quint8 weak = bytesOf(QStringLiteral("ﾏ")).first();
    for (int i = 0; i < LESSON_WINDOW; ++i)
        lesson.restore(weak, missed ? KanaAttempt{i % 2 == 0, 400} : KanaAttempt{true, 1000});
    QRandomGenerator random(17);
    QHash<quint8, int> asked;
    constexpr int kDraws = 11000;
    for (int i = 0; i < kDraws; ++i)
        ++asked[lesson.next(random.generateDouble())];
    // Eleven kana, each asked about a tenth of the time when typed alike.
    const int others = (kDraws - asked[weak]) / (FIRST_LESSON_SIZE - 1);
    QVERIFY2(asked[weak] > 2 * others,
             qPrintable(QStringLiteral("weak %1 against %2").arg(asked[weak]).arg(others)));
    for (quint8 kana : lesson.learned())
        QVERIFY(asked[kana] > 0);
}

void KanaLessonTest::theSameKanaIsNeverAskedTwiceInARow()
{
    KanaLesson lesson;
    QRandomGenerator random(5);
    quint8 last = 0;
    for (int i = 0; i < 2000; ++i) {
        const quint8 asked = lesson.next(random.generateDouble());
        QVERIFY(asked != last);
        last = asked;
    }
}

void KanaLessonTest::threeHundredQuickKeysTakeInAKana()
{
    // A learner who types every kana right at 400 a minute (150 ms) has the
    // next kana after 300 keys, whatever the draw: the kana with few
    // attempts are asked more until each has its twenty.
    for (quint32 seed = 1; seed <= 50; ++seed) {
        KanaLesson lesson;
        QRandomGenerator random(seed);
        for (int key = 0; key < 300; ++key)
            lesson.record(lesson.next(random.generateDouble()), {true, 150});
        QVERIFY2(lesson.learnedCount() > FIRST_LESSON_SIZE, qPrintable(QString::number(seed)));
    }
}

void KanaLessonTest::aCountFromAnEarlierSessionStaysInRange()
{
    KanaLesson lesson;
    lesson.setLearnedCount(3);
    QCOMPARE(lesson.learnedCount(), FIRST_LESSON_SIZE);
    lesson.setLearnedCount(99);
    QCOMPARE(lesson.learnedCount(), 56);
    lesson.setLearnedCount(20);
    QCOMPARE(lesson.learned(), lessonOrder().mid(0, 20));
}

QTEST_GUILESS_MAIN(KanaLessonTest)
#include "tst_kanalesson.moc"
