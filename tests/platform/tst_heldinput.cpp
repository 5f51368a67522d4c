// The wait of the game under a real X server: keys typed while it lasts are
// not delivered during it, and arrive afterwards, all of them, in order;
// the window goes on painting meanwhile.

#include "platform/inputhold.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "xinput.h"

using namespace std::chrono;

namespace {

class Recorder : public QWidget
{
public:
    QString typed;
    QString typedDuringHold;
    int paintsDuringHold = 0;
    bool holding = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        typed += event->text();
        if (holding)
            typedDuringHold += event->text();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (holding)
            ++paintsDuringHold;
    }
};

}  // namespace

class HeldInputTest : public QObject
{
    Q_OBJECT

private slots:
    void keysTypedDuringAHoldArriveAfterItInOrder();
    void closeRequestDuringAHoldEndsTheProgram();
};

void HeldInputTest::keysTypedDuringAHoldArriveAfterItInOrder()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QFAIL("this test needs a real X server (run it through its Xvfb wrapper)");
    Recorder window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    focusThroughX(window.winId());
    window.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));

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

// A window manager's close request is not held with the keys: during the
// longest wait the program ends as promptly as between waits.
void HeldInputTest::closeRequestDuringAHoldEndsTheProgram()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QFAIL("this test needs a real X server (run it through its Xvfb wrapper)");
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
