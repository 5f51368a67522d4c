// The OK and Cancel pictures of the standard boxes are Qt's own, drawn as
// Fusion draws them, and reading them loads no image plug-in (the end of
// every game opens a box).

#include "app/gamestyle.h"

#include <QFile>
#include <QStyleFactory>
#include <QTest>

#include <memory>

namespace {

bool imagePluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

}  // namespace

class DialogButtonIconsTest : public QObject
{
    Q_OBJECT

private slots:
    // First: Fusion's own pictures, read below for the comparison, load the plug-ins.
    void readingThemLoadsNoImagePlugin();
    void theyAreFusionsPictures_data();
    void theyAreFusionsPictures();
};

void DialogButtonIconsTest::readingThemLoadsNoImagePlugin()
{
    QVERIFY(!imagePluginLoaded());
    GameStyle game;
    for (const auto which : {QStyle::SP_DialogOkButton, QStyle::SP_DialogCancelButton}) {
        const QIcon icon = game.standardIcon(which);
        for (int size : {16, 32, 128})
            QVERIFY(!icon.pixmap(size).isNull());
    }
    QVERIFY(!imagePluginLoaded());
}

void DialogButtonIconsTest::theyAreFusionsPictures_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("size");
    QTest::newRow("OK 16") << int(QStyle::SP_DialogOkButton) << 16;
    QTest::newRow("OK 24") << int(QStyle::SP_DialogOkButton) << 24;
    QTest::newRow("OK 128") << int(QStyle::SP_DialogOkButton) << 128;
    QTest::newRow("Cancel 16") << int(QStyle::SP_DialogCancelButton) << 16;
    QTest::newRow("Cancel 32") << int(QStyle::SP_DialogCancelButton) << 32;
}

void DialogButtonIconsTest::theyAreFusionsPictures()
{
    QFETCH(int, which);
    QFETCH(int, size);
    GameStyle game;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto icon = QStyle::StandardPixmap(which);
    const QIcon ours = game.standardIcon(icon);
    const QIcon theirs = fusion->standardIcon(icon);
    QCOMPARE(ours.availableSizes(), theirs.availableSizes());
    QCOMPARE(ours.actualSize(QSize(size, size)), theirs.actualSize(QSize(size, size)));
    const QImage picture = ours.pixmap(size).toImage();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture, theirs.pixmap(size).toImage());
}

QTEST_MAIN(DialogButtonIconsTest)
#include "tst_dialogbuttonicons.moc"
