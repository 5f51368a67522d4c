// Work put off until the main window's first frame runs once, after the
// window has been shown and painted, and never before.

#include "app/afterfirstframe.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

namespace {

class CountingWindow : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

}  // namespace

class AfterFirstFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstPaint();
    void withoutANativeWindowNothingRuns();
};

void AfterFirstFrameTest::runsOnceAfterTheFirstPaint()
{
    CountingWindow window;
    window.resize(200, 100);
    window.show();
    int runs = 0;
    int paintsWhenRun = -1;
    runAfterFirstFrame(window, [&] {
        ++runs;
        paintsWhenRun = window.paints;
    });
    QCOMPARE(runs, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(runs, 1);
    QVERIFY(paintsWhenRun >= 1);
    // A later expose does not run it again.
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QCOMPARE(runs, 1);
}

void AfterFirstFrameTest::withoutANativeWindowNothingRuns()
{
    QWidget never;
    int runs = 0;
    runAfterFirstFrame(never, [&] { ++runs; });
    never.show();
    QVERIFY(QTest::qWaitForWindowExposed(&never));
    QTest::qWait(50);
    QCOMPARE(runs, 0);
}

QTEST_MAIN(AfterFirstFrameTest)
#include "tst_afterfirstframe.moc"
