// Centring the main window within screens of any size, and the line breaks of message texts.

#include "app/centring.h"
#include "platform/dialogtext.h"

#include <QTest>

class CentringTest : public QObject
{
    Q_OBJECT

private slots:
    void centresOnAnyScreen_data();
    void centresOnAnyScreen();
    void carriageReturnsBecomeLineBreaks();
};

void CentringTest::centresOnAnyScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1080) << QSize(606, 400) << QPoint(657, 340);
    QTest::newRow("odd sizes round down") << QRect(0, 0, 1001, 701) << QSize(600, 400) << QPoint(200, 150);
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(600, 400) << QPoint(2260, 312);
    // A panel at the top and a dock at the left take their share first.
    QTest::newRow("below a panel") << QRect(0, 32, 1280, 992) << QSize(600, 400) << QPoint(340, 328);
    QTest::newRow("beside a dock") << QRect(64, 0, 1216, 1024) << QSize(600, 400) << QPoint(372, 312);
    QTest::newRow("exactly the area") << QRect(0, 32, 800, 568) << QSize(800, 568) << QPoint(0, 32);
    // Larger than the area: the corner with the title bar and menus stays on it.
    QTest::newRow("tiny screen") << QRect(0, 0, 320, 240) << QSize(606, 400) << QPoint(0, 0);
    QTest::newRow("scale 3 on 1280x1024") << QRect(0, 0, 1280, 1024) << QSize(1803, 1092) << QPoint(0, 0);
    QTest::newRow("too wide only") << QRect(0, 0, 1280, 1024) << QSize(1803, 400) << QPoint(0, 312);
    QTest::newRow("too tall only") << QRect(0, 32, 1280, 992) << QSize(600, 1092) << QPoint(340, 32);
    QTest::newRow("too large, second screen") << QRect(1920, 24, 1280, 1000) << QSize(1803, 1092)
                                             << QPoint(1920, 24);
}

void CentringTest::centresOnAnyScreen()
{
    QFETCH(QRect, available);
    QFETCH(QSize, outer);
    QFETCH(QPoint, topLeft);
    QCOMPARE(centredTopLeft(available, outer), topLeft);
}

void CentringTest::carriageReturnsBecomeLineBreaks()
{
    const QChar cr(13);
    QCOMPARE(displayText(cr + QStringLiteral("a") + cr + cr + QStringLiteral("b")),
             QStringLiteral("\na\n\nb"));
    QCOMPARE(displayText(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
    QCOMPARE(displayText(QStringLiteral("no breaks")), QStringLiteral("no breaks"));
}

QTEST_APPLESS_MAIN(CentringTest)
#include "tst_centring.moc"
