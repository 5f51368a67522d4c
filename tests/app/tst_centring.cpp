// Centring the main window on screens of any size, and the line breaks of message texts.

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
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1080) << QSize(606, 400) << QPoint(657, 340);
    QTest::newRow("odd sizes round down") << QRect(0, 0, 1001, 701) << QSize(600, 400) << QPoint(200, 150);
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QSize(600, 400) << QPoint(2260, 312);
    // A screen smaller than the window puts its corner off screen: no clamping.
    QTest::newRow("tiny screen") << QRect(0, 0, 320, 240) << QSize(606, 400) << QPoint(-143, -80);
}

void CentringTest::centresOnAnyScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, outer);
    QFETCH(QPoint, topLeft);
    QCOMPARE(centredTopLeft(screen, outer), topLeft);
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
