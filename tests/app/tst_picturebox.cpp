// The play field draws each glyph from a layout made once and sends only the
// glyph's rectangle to the screen: the pixels must be those of drawing the
// text afresh, and every pixel the glyph touches must be inside what is
// repainted.

#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "course/courses.h"
#include "game/gamerules.h"
#include "support/ink.h"
#include "support/windowfixture.h"
#include "text/shiftjis.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

QStringList courseTexts(qint16 course)
{
    const CourseInfo *info = courseInfo(course);
    QStringList texts;
    for (int code = info->firstCode; code <= info->lastCode; ++code)
        texts << fromShiftJis(QByteArray(1, char(code)));
    return texts;
}

// What a painter gives for `text` drawn `times` over on `blank` by `box`, in
// its font and drawing colour, at the box's drawing position.
QImage drawnAfresh(const PictureBox *box, const QImage &blank, const QString &text, bool antialiased,
                   int times = 1)
{
    QFont font = box->font();
    font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    QImage expected = blank.copy();
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::TextAntialiasing, antialiased);
    painter.setFont(font);
    painter.setPen(box->foreColor());
    const QPointF topLeft(box->currentX() * box->width() / box->scaleWidth(),
                          box->currentY() * box->height() / box->scaleHeight());
    for (int i = 0; i < times; ++i)
        painter.drawText(topLeft + QPointF(0, QFontMetricsF(font).ascent()), text);
    return expected;
}

// Sets where the next print starts, as the game does before each draw.
void moveTo(PictureBox *box, QPointF at)
{
    box->setCurrentX(at.x());
    box->setCurrentY(at.y());
}

// A text and its place, for the message of a failed check.
QString where(const QString &text, QPointF at)
{
    return QStringLiteral("%1 at (%2, %3)").arg(text).arg(at.x()).arg(at.y());
}

// Notes the rectangles of the paint events a widget gets.
class PaintLog : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            region |= static_cast<QPaintEvent *>(event)->region();
        return false;
    }
    QRegion region;
};

}  // namespace

class PictureBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void glyphsAreThoseOfDrawingTheTextAfresh_data();
    void glyphsAreThoseOfDrawingTheTextAfresh();
    void glyphsAreThoseOfAPainterAtAnyPlaceAndColour_data();
    void glyphsAreThoseOfAPainterAtAnyPlaceAndColour();
    void aLongerTextAfterACharacterIsItsOwn_data();
    void aLongerTextAfterACharacterIsItsOwn();
    void onlyTheGlyphsRectangleIsRepainted_data();
    void onlyTheGlyphsRectangleIsRepainted();
    void clearingRepaintsWhatWasDrawnAndANewColourEverything();

private:
    // Positions the game draws at: columns across the field, rows down the
    // fall while the glyph is whole on it.
    QList<QPointF> gamePositions(PictureBox *box, const QString &text) const;
    void flushPaints();

    std::unique_ptr<WindowFixture> m_fixture;
    frmMain *w = nullptr;
};

void PictureBoxTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void PictureBoxTest::cleanup()
{
    w = nullptr;
    m_fixture.reset();
}

QList<QPointF> PictureBoxTest::gamePositions(PictureBox *box, const QString &text) const
{
    QList<QPointF> positions;
    const double width = box->textWidth(text);
    const double height = box->textHeight(text);
    for (int column = 0; column < COLUMN_COUNT; column += 3)
        for (int step = 0; step < FALL_TICKS - 5; step += 7)
            positions << QPointF(width * column, height + step * (height - height / STEP_DIVISOR));
    return positions;
}

void PictureBoxTest::flushPaints()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void PictureBoxTest::glyphsAreThoseOfDrawingTheTextAfresh_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint16>("course");
    QTest::newRow("play field, letters") << QStringLiteral("picMain") << COURSE_A;
    QTest::newRow("play field, kana") << QStringLiteral("picMain") << COURSE_K;
    QTest::newRow("play field, digits") << QStringLiteral("picMain") << COURSE_T;
    QTest::newRow("high-score table, kana") << QStringLiteral("picHighScore") << COURSE_K;
}

void PictureBoxTest::glyphsAreThoseOfDrawingTheTextAfresh()
{
    QFETCH(QString, field);
    QFETCH(qint16, course);
    auto *box = w->findChild<PictureBox *>(field);
    QVERIFY(box);
    const bool antialiased = box == w->picHighScore;
    box->setForeColor(w->charColor);
    const QImage blank = box->canvas().copy();

    for (const QString &text : courseTexts(course)) {
        for (const QPointF &at : gamePositions(box, text)) {
            box->cls();
            moveTo(box, at);
            box->print(text);
            // Twice, as the game draws the same character tick after tick.
            moveTo(box, at);
            box->print(text);

            moveTo(box, at);
            const QImage expected = drawnAfresh(box, blank, text, antialiased, 2);
            QVERIFY2(expected != blank, qPrintable(where(text, at)));
            QVERIFY2(box->canvas() == expected, qPrintable(where(text, at)));
        }
    }
}

void PictureBoxTest::glyphsAreThoseOfAPainterAtAnyPlaceAndColour_data()
{
    // Places in pixels of the play field: every 1/64 pixel along each axis
    // (the steps Qt keeps a text's place in), and places where the glyph
    // hangs over an edge; colours as the menu and the settings give them,
    // and one that lets the background through.
    QTest::addColumn<QList<QPointF>>("places");
    QTest::addColumn<QColor>("colour");
    QList<QPointF> across, down, edges;
    for (int fraction = 0; fraction < 64; ++fraction) {
        across << QPointF(60 + fraction / 64.0, 100.25);
        down << QPointF(60.5, 100 + fraction / 64.0);
    }
    edges << QPointF(-5.3, 40) << QPointF(195.7, 40) << QPointF(80, -9.6) << QPointF(80, 290.2)
          << QPointF(-20, -20) << QPointF(0.999, 0.999);
    const QColor green(0, 255, 0);
    QTest::newRow("across a pixel") << across << green;
    QTest::newRow("down a pixel") << down << green;
    QTest::newRow("over the edges") << edges << green;
    QTest::newRow("colour by hue") << down << QColor::fromHsv(200, 180, 230);
    QTest::newRow("colour by fractions") << across << QColor::fromRgbF(0.3f, 0.77f, 0.1234f);
    QTest::newRow("colour seen through") << down << QColor(255, 0, 0, 128);
}

void PictureBoxTest::glyphsAreThoseOfAPainterAtAnyPlaceAndColour()
{
    QFETCH(QList<QPointF>, places);
    QFETCH(QColor, colour);
    PictureBox *box = w->picMain;
    const QImage blank = box->canvas().copy();
    box->setForeColor(colour);
    for (const QString &text : courseTexts(COURSE_K) + courseTexts(COURSE_A)) {
        for (const QPointF &place : places) {
            const QString here = where(text, place);
            const QPointF at(place.x() * box->scaleWidth() / box->width(),
                             place.y() * box->scaleHeight() / box->height());
            box->cls();
            moveTo(box, at);
            box->print(text);

            moveTo(box, at);
            QVERIFY2(box->canvas() == drawnAfresh(box, blank, text, false), qPrintable(here));

            // Drawn again in the background colour, it is gone.
            box->setForeColor(box->backColor());
            moveTo(box, at);
            box->print(text);
            box->setForeColor(colour);
            if (colour.alpha() == 255)
                QVERIFY2(box->canvas() == blank, qPrintable(here + QStringLiteral(", erased")));
        }
    }
}

void PictureBoxTest::aLongerTextAfterACharacterIsItsOwn_data()
{
    // The game's play field only ever draws one character, whose pixels are
    // kept; a longer text drawn after one, on the same field, must not be
    // drawn from the character's pixels.
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("longer");
    QTest::newRow("letters") << QStringLiteral("A") << QStringLiteral("AB");
    QTest::newRow("kana") << QStringLiteral("ｱ") << QStringLiteral("ｱｲｳ");
    QTest::newRow("a digit, then a name") << QStringLiteral("7") << QStringLiteral("Nobody");
}

void PictureBoxTest::aLongerTextAfterACharacterIsItsOwn()
{
    QFETCH(QString, character);
    QFETCH(QString, longer);
    PictureBox *box = w->picMain;
    const QImage blank = box->canvas().copy();
    box->setForeColor(QColor(0, 255, 0));
    const QPointF at(20.25, 30.5);
    moveTo(box, at);
    box->print(character);
    box->cls();
    moveTo(box, at);
    box->print(longer);
    moveTo(box, at);
    QVERIFY(box->canvas() == drawnAfresh(box, blank, longer, false));
}

void PictureBoxTest::onlyTheGlyphsRectangleIsRepainted_data()
{
    QTest::addColumn<qint16>("course");
    QTest::newRow("letters") << COURSE_A;
    QTest::newRow("kana") << COURSE_K;
    QTest::newRow("digits") << COURSE_T;
}

void PictureBoxTest::onlyTheGlyphsRectangleIsRepainted()
{
    QFETCH(qint16, course);
    PictureBox *box = w->picMain;
    const QRgb background = box->backColor().rgb();
    box->setForeColor(w->charColor);
    QFont font = box->font();
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    PaintLog log;
    box->installEventFilter(&log);
    for (const QString &text : courseTexts(course)) {
        for (const QPointF &at : gamePositions(box, text)) {
            box->cls();
            flushPaints();
            log.region = QRegion();
            moveTo(box, at);
            box->print(text);
            flushPaints();
            const QRect ink = inkOf(box->canvas(), background);
            const QString here = where(text, at);
            QVERIFY2(!ink.isEmpty(), qPrintable(here));
            // Device pixels are widget pixels here (the offscreen screen has ratio 1).
            QVERIFY2(log.region.contains(ink) && (log.region & ink) == QRegion(ink),
                     qPrintable(here + QStringLiteral(": ink outside the repainted part")));
            // No more than the text's line and its ink, and a few pixels of rounding.
            const QRect repainted = log.region.boundingRect();
            const QRect glyphBox = metrics.boundingRect(text).united(
                QRect(0, -metrics.ascent(), metrics.horizontalAdvance(text), metrics.height()));
            QVERIFY2(repainted.width() <= glyphBox.width() + 6
                         && repainted.height() <= glyphBox.height() + 6,
                     qPrintable(here + QStringLiteral(": repainted %1 x %2 for a glyph of %3 x %4")
                                            .arg(repainted.width()).arg(repainted.height())
                                            .arg(glyphBox.width()).arg(glyphBox.height())));
        }
    }
    box->removeEventFilter(&log);
}

void PictureBoxTest::clearingRepaintsWhatWasDrawnAndANewColourEverything()
{
    PictureBox *box = w->picMain;
    PaintLog log;
    box->installEventFilter(&log);
    box->setForeColor(w->charColor);
    box->cls();
    box->setCurrentX(40);
    box->setCurrentY(50);
    box->print(QStringLiteral("ﾜ"));
    flushPaints();
    const QRect ink = inkOf(box->canvas(), box->backColor().rgb());

    log.region = QRegion();
    box->cls();
    flushPaints();
    QCOMPARE(inkOf(box->canvas(), box->backColor().rgb()), QRect());
    QVERIFY((log.region & ink) == QRegion(ink));
    QVERIFY(log.region.boundingRect().width() < box->width() / 2);

    log.region = QRegion();
    box->setBackColor(QColor(0, 0, 128));
    flushPaints();
    QCOMPARE(log.region.boundingRect(), box->rect());
    QCOMPARE(inkOf(box->canvas(), qRgb(0, 0, 128)), QRect());
    box->removeEventFilter(&log);
}

QTEST_MAIN(PictureBoxTest)
#include "tst_picturebox.moc"
