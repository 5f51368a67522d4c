// Where the coach's window goes beside the game's: never over it, as large
// as the free strips allow, and nowhere when there is no room.

#include "coach/placement.h"

#include <QTest>

namespace {

// The coach's outside at its preferred size and at the least it shrinks to.
const QSize kPreferred(740, 370);
const QSize kSmallest(380, 220);

}  // namespace

class PlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void placeCoversNothingOfTheGame_data();
    void placeCoversNothingOfTheGame();
};

void PlacementTest::placeCoversNothingOfTheGame_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("game");
    QTest::addColumn<QRect>("place");  // empty: no place
    const QRect fullHd(0, 0, 1920, 1080);
    const QRect sxga(0, 0, 1280, 1024);
    // Right and below both hold it whole: beside the game comes first.
    QTest::newRow("room on the right") << fullHd << QRect(100, 100, 600, 400) << QRect(700, 100, 740, 370);
    QTest::newRow("room on the left only") << fullHd << QRect(1100, 100, 600, 400) << QRect(360, 100, 740, 370);
    // The game centred at 1280x1024 with a frame leaves 338 and 339 px at
    // its sides: too narrow; above it (330 px) is roomier than below (309).
    QTest::newRow("sxga centred game: above, smaller")
        << sxga << QRect(339, 330, 603, 385) << QRect(319, 0, 644, 330);
    // At 1920x1080 the 358 px below hold it larger than the 660 px beside.
    QTest::newRow("full HD centred game: below") << fullHd << QRect(659, 358, 601, 364) << QRect(604, 722, 711, 358);
    QTest::newRow("beside, smaller, when nothing else holds it")
        << sxga << QRect(0, 0, 700, 900) << QRect(700, 0, 580, 303);
    QTest::newRow("top edges level, kept on the screen")
        << fullHd << QRect(0, 900, 600, 400) << QRect(600, 710, 740, 370);
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QRect(2000, 100, 600, 400)
                                   << QRect(1930, 500, 740, 370);
    QTest::newRow("no room anywhere") << sxga << QRect(0, 0, 1280, 1000) << QRect();
    QTest::newRow("a strip just too small") << sxga << QRect(0, 0, 901, 805) << QRect();
}

void PlacementTest::placeCoversNothingOfTheGame()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, game);
    QFETCH(QRect, place);
    const std::optional<QRect> chosen = freePlaceBeside(game, kPreferred, kSmallest, screen);
    QCOMPARE(chosen.value_or(QRect()), place);
    if (!chosen)
        return;
    QVERIFY(!chosen->intersects(game));
    QVERIFY(screen.contains(*chosen));
    QVERIFY(chosen->width() >= kSmallest.width() && chosen->height() >= kSmallest.height());
    QVERIFY(chosen->width() <= kPreferred.width() && chosen->height() <= kPreferred.height());
}

QTEST_GUILESS_MAIN(PlacementTest)
#include "tst_placement.moc"
