// Reading the OK and Cancel pictures of the standard boxes loads no image
// plug-in (the end of every game opens a box). That they are Fusion's own
// pictures is checked with the style's other icons.

#include "app/gamestyle.h"

#include <QFile>
#include <QTest>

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
    void readingThemLoadsNoImagePlugin();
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

QTEST_MAIN(DialogButtonIconsTest)
#include "tst_dialogbuttonicons.moc"
