// The game's style draws exactly what Fusion draws, including the menu bar's
// overflow arrow that it fetches only when the arrow is first used.

#include "app/gamestyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>

#include <memory>

// Asks a GameStyle and a Fusion style made by Qt's factory for the same standard icons and
// requires equal results. The table-driven test compares sizes and the pixels of requested
// pixmaps, while the arrow test goes through QIcon::paint instead. Each run builds both styles
// anew, so no icon fetched by one run is reused from its GameStyle in another.
class GameStyleTest : public QObject
{
    Q_OBJECT

private slots:
    void standardIconsAreFusions_data();
    void standardIconsAreFusions();
    void deferredArrowPaintsAsFusionsDoes();
};

void GameStyleTest::standardIconsAreFusions_data()
{
    // Kept as a plain int in the table; the test casts it back to QStyle::StandardPixmap.
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("size");
    QTest::newRow("overflow arrow 16") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 16;
    QTest::newRow("overflow arrow 32") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << 32;
    QTest::newRow("OK button 16") << int(QStyle::SP_DialogOkButton) << 16;
    QTest::newRow("OK button 24") << int(QStyle::SP_DialogOkButton) << 24;
    QTest::newRow("OK button 128") << int(QStyle::SP_DialogOkButton) << 128;
    QTest::newRow("Cancel button 16") << int(QStyle::SP_DialogCancelButton) << 16;
    QTest::newRow("Cancel button 32") << int(QStyle::SP_DialogCancelButton) << 32;
    QTest::newRow("other icons pass through") << int(QStyle::SP_DialogApplyButton) << 16;
}

void GameStyleTest::standardIconsAreFusions()
{
    QFETCH(int, which);
    QFETCH(int, size);
    GameStyle game;
    // The factory passes ownership to its caller, so the pointer frees the style.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto icon = QStyle::StandardPixmap(which);
    const QIcon ours = game.standardIcon(icon);
    const QIcon theirs = fusion->standardIcon(icon);
    // Two null icons would agree in every comparison below, so equality alone would prove nothing.
    QVERIFY(!ours.isNull());
    QCOMPARE(ours.availableSizes(), theirs.availableSizes());
    // An icon may offer less than the size asked for, so this compares what each would really
    // deliver.
    QCOMPARE(ours.actualSize(QSize(size, size)), theirs.actualSize(QSize(size, size)));
    QCOMPARE(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage());
}

void GameStyleTest::deferredArrowPaintsAsFusionsDoes()
{
    // Nothing is asked of this style before the paint, so painting is the arrow's first use.
    GameStyle game;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const auto draw = [](const QIcon &icon) {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory; unfilled, pixels the icon leaves untouched
        // could differ at random.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
        return image;
    };
    const QImage ours = draw(game.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    const QImage theirs = draw(fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    QCOMPARE(ours, theirs);
    // The arrow is not the empty picture that drawing no icon gives: the
    // comparison above compares something.
    QVERIFY(ours != draw(QIcon()));
}

// Pixmaps and widget styles need the QApplication this macro creates.
QTEST_MAIN(GameStyleTest)
#include "tst_gamestyle.moc"
