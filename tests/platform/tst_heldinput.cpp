// The wait of the game under a real X server: keys typed while it lasts are
// not delivered during it, and arrive afterwards, in order, up to what one
// wait holds; the window goes on painting meanwhile, and a close request
// ends the program during a wait, also one that a delivered key started.

#include "platform/inputhold.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "xinput.h"

using namespace std::chrono;

namespace {

class Recorder : public QWidget
{
public:
    QString typed;
    QString typedDuringHold;
    QString typedOnceClosed;
    int wheelTurns = 0;
    int paintsDuringHold = 0;
    bool holding = false;
    std::function<void()> onKey;  // runs after each key is noted

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        typed += event->text();
        if (holding)
            typedDuringHold += event->text();
        if (!isVisible())
            typedOnceClosed += event->text();
        if (onKey)
            onKey();
    }
    void wheelEvent(QWheelEvent *) override { ++wheelTurns; }
    void paintEvent(QPaintEvent *) override
    {
        if (holding)
            ++paintsDuringHold;
    }
};

// Counts what the X server sends the program of the test's flood, before any
// wait holds or drops it (keys are counted as they come off the connection,
// wheel turns as Qt makes them events), and says when the last of it came.
class Arriving : public QObject, public QAbstractNativeEventFilter
{
public:
    enum Kind { Keys, WheelTurns };
    Arriving(Kind kind, int expected, std::function<void()> allCame)
        : m_kind(kind), m_expected(expected), m_allCame(std::move(allCame))
    {
        // Asked before the waits' own filters, which are made with the first wait.
        InputHold::discardHeld();
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }
    ~Arriving() override
    {
        qApp->removeNativeEventFilter(this);
        qApp->removeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const int keyPress = 2;
        if (m_kind == Keys && type == "xcb_generic_event_t"
            && (*static_cast<const unsigned char *>(message) & 0x7f) == keyPress)
            came();
        return false;
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!event->spontaneous() || !receiver->isWindowType())
            return false;
        if (event->type() == QEvent::KeyPress)
            ++keysMadeEvents;
        if (m_kind == WheelTurns && event->type() == QEvent::Wheel)
            came();
        return false;
    }

private:
    void came()
    {
        if (++m_came == m_expected)
            m_allCame();
    }

public:
    int keysMadeEvents = 0;  // key presses Qt made events of

private:
    Kind m_kind;
    int m_expected;
    int m_came = 0;
    std::function<void()> m_allCame;
};

QByteArray letters(int count)
{
    QByteArray typed;
    for (int i = 0; i < count; ++i)
        typed += char('a' + i % 26);
    return typed;
}

void showFocused(QWidget &window)
{
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    focusThroughX(window.winId());
    window.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

class HeldInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysTypedDuringAHoldArriveAfterItInOrder();
    void aFloodDuringAHoldIsCutToWhatAWaitHolds_data();
    void aFloodDuringAHoldIsCutToWhatAWaitHolds();
    void aReleaseThatComesAsAHoldEndsLeavesTheNextHoldAlone();
    void closeRequestDuringTheDeliveryOfHeldKeysDropsTheRest();
    void closeRequestDuringAHoldEndsTheProgram();
};

void HeldInputTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QFAIL("this test needs a real X server (run it through its Xvfb wrapper)");
}

void HeldInputTest::keysTypedDuringAHoldArriveAfterItInOrder()
{
    Recorder window;
    showFocused(window);

    QTimer::singleShot(50, &window, [] { typeThroughX("kestrava"); });
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &window, [&window] { window.update(); });
    repaint.start(20);

    InputHold hold;
    hold.arm();
    window.holding = true;
    hold.hold(milliseconds(500));
    window.holding = false;
    repaint.stop();

    QVERIFY(window.typed.isEmpty());
    QTRY_COMPARE(window.typed, QStringLiteral("kestrava"));
    QCOMPARE(window.typedDuringHold, QString());
    QVERIFY(window.paintsDuringHold > 0);
}

void HeldInputTest::aFloodDuringAHoldIsCutToWhatAWaitHolds_data()
{
    QTest::addColumn<int>("kind");
    // Held as a press and a release each; dropped as they come off the X
    // connection once a hold has taken its share.
    QTest::newRow("keys") << int(Arriving::Keys);
    // Events of Qt's own making (XInput): held one each, dropped once the
    // hold is full.
    QTest::newRow("wheel turns") << int(Arriving::WheelTurns);
}

// Far more input than anyone makes in the longest wait (a key stuck and
// repeating, a program typing, a free-spinning wheel): the wait holds its
// bound's worth, the first of it, in order, and drops the rest with a word in
// the log; what it keeps does not grow with the flood.
void HeldInputTest::aFloodDuringAHoldIsCutToWhatAWaitHolds()
{
    QFETCH(int, kind);
    Recorder window;
    showFocused(window);
    // The pointer's move onto the window comes before the wait.
    pointerOnThroughX(window.winId());
    QTest::qWait(100);
    const int floodSize = 4 * InputHold::kMostHeld;
    const QByteArray flood = letters(floodSize);
    InputHold hold;
    const Arriving arriving(Arriving::Kind(kind), floodSize, [&hold] { hold.release(); });
    QTimer::singleShot(50, &window, [&] {
        if (kind == Arriving::Keys)
            typeThroughX(flood.constData());
        else
            turnWheelThroughX(floodSize);
    });
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^\\d+ input events came during a wait beyond the %1 it holds: dropped$")
                                                .arg(InputHold::kMostHeld)));

    hold.arm();
    window.holding = true;
    QVERIFY2(hold.hold(InputHold::kLongest), "the flood did not come within the longest wait");
    window.holding = false;

    const auto delivered = [&window, kind] {
        return kind == Arriving::Keys ? int(window.typed.size()) : window.wheelTurns;
    };
    const int held = kind == Arriving::Keys ? InputHold::kMostHeld / 2 : InputHold::kMostHeld;
    QTRY_COMPARE(delivered(), held);
    if (kind == Arriving::Keys) {
        QCOMPARE(window.typed, QString::fromLatin1(flood.left(held)));
        // The rest never became events: the flood took no memory beyond
        // the X connection's own.
        QCOMPARE(arriving.keysMadeEvents, held);
    }
    QCOMPARE(window.typedDuringHold, QString());
    // Nothing of the flood is left over for later.
    QTest::qWait(200);
    QCOMPARE(delivered(), held);
}

// A release that comes just as a hold ends on its bound (a sound that ends
// as its wait runs out) reaches the hold's event loop only after the next
// hold has begun on the same loop: it must not end that one. Made certain
// here: the thread is kept busy inside the first hold until its bound has
// passed, and the release is made then, so that both fall due in one pass
// of the event loop, which then leaves.
void HeldInputTest::aReleaseThatComesAsAHoldEndsLeavesTheNextHoldAlone()
{
    InputHold hold;
    QObject context;
    QTimer releaseNow;
    releaseNow.setSingleShot(true);
    releaseNow.setTimerType(Qt::PreciseTimer);
    QObject::connect(&releaseNow, &QTimer::timeout, &context, [&hold] { hold.release(); });
    QTimer::singleShot(0, &context, [&releaseNow] {
        releaseNow.start(1);
        QThread::msleep(100);
    });
    hold.arm();
    hold.hold(milliseconds(30));

    const milliseconds next(400);
    QElapsedTimer lasted;
    lasted.start();
    hold.arm();
    QVERIFY2(!hold.hold(next), "the next hold counts as released");
    QVERIFY2(lasted.elapsed() >= next.count() - 50,
             qPrintable(QStringLiteral("the next hold lasted %1 ms of its %2").arg(lasted.elapsed()).arg(next.count())));
}

// Keys held by one wait are handed on one by one, and a key may start a
// wait of its own (the hit sound); a close request that comes then closes the
// window during that wait, and the program ends: the keys still held are for
// a window that is gone, and none of them is handed on.
void HeldInputTest::closeRequestDuringTheDeliveryOfHeldKeysDropsTheRest()
{
    Recorder window;
    showFocused(window);
    const QByteArray typed = letters(40);
    window.onKey = [&window] {
        if (window.typed.size() != 3)
            return;
        requestCloseThroughX(window.winId());
        InputHold sound;
        sound.arm();
        sound.hold(milliseconds(500));
    };
    InputHold hold;
    const Arriving arriving(Arriving::Keys, typed.size(), [&hold] { hold.release(); });
    QTimer::singleShot(0, &window, [&] {
        QTimer::singleShot(50, &window, [&typed] { typeThroughX(typed.constData()); });
        hold.arm();
        hold.hold(InputHold::kLongest);
    });
    QApplication::exec();

    QVERIFY(!window.isVisible());
    QCOMPARE(window.typed, QString::fromLatin1(typed.left(3)));
    QCOMPARE(window.typedOnceClosed, QString());
}

// A window manager's close request is not held with the keys: during the
// longest wait the program ends as promptly as between waits.
void HeldInputTest::closeRequestDuringAHoldEndsTheProgram()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    InputHold hold;
    bool holdEnded = false;
    QElapsedTimer sinceRequest;
    QTimer::singleShot(0, &window, [&] {
        QTimer::singleShot(200, &window, [&] {
            sinceRequest.start();
            requestCloseThroughX(window.winId());
        });
        hold.arm();
        hold.hold(InputHold::kLongest);
        holdEnded = true;
    });
    QApplication::exec();
    const qint64 endedAfterMs = sinceRequest.elapsed();

    QVERIFY(sinceRequest.isValid());
    QVERIFY(holdEnded);
    QVERIFY(!window.isVisible());
    QVERIFY2(endedAfterMs < 1000,
             qPrintable(QStringLiteral("the program ended %1 ms after the close request").arg(endedAfterMs)));
}

QTEST_MAIN(HeldInputTest)
#include "tst_heldinput.moc"
