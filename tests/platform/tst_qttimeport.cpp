// The real clock, random source and wait of the game.

#include "game/gamerules.h"
#include "platform/inputhold.h"
#include "platform/qttimeport.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

using namespace std::chrono;

class QtTimePortTest : public QObject
{
    Q_OBJECT

private slots:
    void drawsStayInsideTheUnitInterval();
    void reseedsInQuickSuccessionStillSpreadTheLetters();
    void holdLastsItsDuration();
    void releaseEndsAHoldEarlyFromAnotherThread();
    void releaseBeforeTheHoldIsNotLost();
};

void QtTimePortTest::drawsStayInsideTheUnitInterval()
{
    QtTimePort time;
    for (int i = 0; i < 100000; ++i) {
        const double r = time.uniform();
        QVERIFY(r >= 0.0 && r < 1.0);
    }
}

void QtTimePortTest::reseedsInQuickSuccessionStillSpreadTheLetters()
{
    // The game re-seeds before every character, microseconds apart when the
    // player is fast: the first draw after each seed must still be uniform.
    QtTimePort time;
    QList<int> counts(26, 0);
    const int rounds = 26 * 200;
    for (int i = 0; i < rounds; ++i) {
        time.seedFromClock();
        ++counts[randomIndex(time.uniform(), 26) - 1];
    }
    for (int letter = 0; letter < 26; ++letter)
        QVERIFY2(counts[letter] > 120 && counts[letter] < 280,
                 qPrintable(QStringLiteral("letter %1 drawn %2 times of %3")
                                .arg(QChar('A' + letter)).arg(counts[letter]).arg(rounds)));
}

void QtTimePortTest::holdLastsItsDuration()
{
    QtTimePort time;
    const auto before = time.now();
    QElapsedTimer wall;
    wall.start();
    time.holdInput(milliseconds(90));
    QVERIFY(wall.elapsed() >= 89);
    QVERIFY2(wall.elapsed() < 600, qPrintable(QString::number(wall.elapsed())));
    QVERIFY(time.now() - before >= milliseconds(89));
}

void QtTimePortTest::releaseEndsAHoldEarlyFromAnotherThread()
{
    InputHold hold;
    hold.arm();
    std::thread releaser([&] {
        std::this_thread::sleep_for(milliseconds(50));
        hold.release();
    });
    QElapsedTimer wall;
    wall.start();
    const bool released = hold.hold(seconds(10));
    releaser.join();
    QVERIFY(released);
    QVERIFY2(wall.elapsed() < 5000, qPrintable(QString::number(wall.elapsed())));
}

void QtTimePortTest::releaseBeforeTheHoldIsNotLost()
{
    // A sound may end before its caller starts to wait for it.
    InputHold hold;
    hold.arm();
    hold.release();
    QElapsedTimer wall;
    wall.start();
    QVERIFY(hold.hold(seconds(10)));
    QVERIFY(wall.elapsed() < 1000);
    // arm() forgets it again: the next hold runs to its bound.
    hold.arm();
    QVERIFY(!hold.hold(milliseconds(20)));
}

QTEST_GUILESS_MAIN(QtTimePortTest)
#include "tst_qttimeport.moc"
