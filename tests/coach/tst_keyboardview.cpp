// The keyboard as the coach draws it, read back from its own rendering: every
// key tinted by its finger, every legend against its key's face in every
// state the guide and the heat map give a key, the finger colours' legend,
// the legends' size at the window's default size, the keyboard filling the
// page in its own proportions, and the keys a board must have.

#include "coach/coachwindow.h"
#include "coach/fingerlegend.h"
#include "coach/gamelistener.h"
#include "coach/history.h"
#include "coach/keyboardview.h"
#include "coach/legendcolor.h"
#include "course/courses.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <map>
#include <memory>

Q_DECLARE_METATYPE(Board)
Q_DECLARE_METATYPE(Finger)

namespace {

enum class KeyState { Plain, Lit, ShiftLit, Flashed, Heat };

// Pixels that stand out this much from the face are a legend's ink.
constexpr double kInk = 3.0;

struct Face
{
    QColor fill;     // the colour most of the face has
    QColor ink;      // the pixel that stands out from it most
    int inkPixels;   // how many pixels are clearly ink
};

Face faceOf(const QImage &image, const QRect &area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb fill = 0;
    int most = 0;
    for (const auto &[rgb, count] : counts)
        if (count > most)
            std::tie(fill, most) = std::tie(rgb, count);
    Face face{QColor(fill), QColor(fill), 0};
    for (const auto &[rgb, count] : counts) {
        const double contrast = contrastRatio(QColor(rgb), face.fill);
        if (contrast > contrastRatio(face.ink, face.fill))
            face.ink = QColor(rgb);
        if (contrast >= kInk)
            face.inkPixels += count;
    }
    return face;
}

// The face of a key in the view's picture, a pixel inside its rounded edge.
QRect faceArea(const KeyboardView &view, int evdev)
{
    return view.keyRect(evdev).toAlignedRect().adjusted(2, 2, -2, -2);
}

// Rows of ink within `area`: how tall a legend is drawn.
int inkHeight(const QImage &image, const QRect &area, const QColor &fill)
{
    int top = area.bottom() + 1;
    int bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrastRatio(image.pixelColor(x, y), fill) >= kInk) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return std::max(0, bottom - top + 1);
}

// How far apart two colours look: the distance of their CIELAB coordinates
// (D65 white). About 2 is just noticeable; 50 and more are different colours.
double colourDifference(const QColor &a, const QColor &b)
{
    const auto lab = [](const QColor &color) {
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        const double r = linear(color.redF()), g = linear(color.greenF()), b = linear(color.blueF());
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
        const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    const auto p = lab(a), q = lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

bool hasLegend(const KeyCap &key)
{
    return !key.latin.isEmpty() || plainKana(key) != 0;
}

const KeyboardLayout &layoutOf(Board board, qint16 course)
{
    return course == COURSE_T ? tenKeyPad() : mainBlock(board);
}

// The rectangle all the keys of the view's board take.
QRectF drawnKeyboard(const KeyboardView &view)
{
    QRectF all;
    for (const KeyCap &key : layoutOf(view.board(), view.course()).keys)
        all = all.united(view.keyRect(key.evdev));
    return all;
}

}  // namespace

class KeyboardViewTest : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatioOfKnownPairs_data();
    void contrastRatioOfKnownPairs();
    void keysAreTintedByTheirFinger_data();
    void keysAreTintedByTheirFinger();
    void fingerTintsLeaveEveryStateUnmistakable();
    void fingerLegendShowsTheTintsLegibly();
    void everyLegendReadsOnItsKey_data();
    void everyLegendReadsOnItsKey();
    void legendsReadAtArmsLengthAtTheDefaultSize();
    void keyboardFillsThePageInItsProportions_data();
    void keyboardFillsThePageInItsProportions();
    void jisEnterIsOneKeyAndBothBoardsHaveTheirKeys();
};

void KeyboardViewTest::contrastRatioOfKnownPairs_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(0x3a, 0x3a, 0x40) << QColor(0x3a, 0x3a, 0x40) << 1.0;
    // The guidelines' own example of a grey just short of 4.5:1.
    QTest::newRow("#777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    // The light grey legend that was drawn on the lit key.
    QTest::newRow("light grey on yellow") << QColor(0xe8, 0xe8, 0xe8) << QColor(0xf0, 0xc0, 0x20) << 1.40;
    QTest::newRow("pure red on black") << QColor(Qt::red) << QColor(Qt::black) << 5.25;
}

void KeyboardViewTest::contrastRatioOfKnownPairs()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QCOMPARE(qRound(contrastRatio(a, b) * 100), qRound(ratio * 100));
    QCOMPARE(qRound(contrastRatio(b, a) * 100), qRound(ratio * 100));
}

void KeyboardViewTest::keysAreTintedByTheirFinger_data()
{
    QTest::addColumn<Board>("board");
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("evdev");
    QTest::addColumn<Finger>("finger");
    // Home row: the little fingers on A and ;, the index fingers on F and J
    // and the keys beside them, toward the middle.
    QTest::newRow("A") << Board::Jis << int(COURSE_K) << 30 << Finger::LeftLittle;
    QTest::newRow("S") << Board::Jis << int(COURSE_K) << 31 << Finger::LeftRing;
    QTest::newRow("D") << Board::Jis << int(COURSE_K) << 32 << Finger::LeftMiddle;
    QTest::newRow("G") << Board::Jis << int(COURSE_K) << 34 << Finger::LeftIndex;
    QTest::newRow("H") << Board::Jis << int(COURSE_K) << 35 << Finger::RightIndex;
    QTest::newRow("K") << Board::Jis << int(COURSE_K) << 37 << Finger::RightMiddle;
    QTest::newRow("L") << Board::Jis << int(COURSE_K) << 38 << Finger::RightRing;
    // Up and down the columns, and the little finger's keys outward.
    QTest::newRow("3 (ｱ)") << Board::Jis << int(COURSE_K) << 4 << Finger::LeftMiddle;
    QTest::newRow("B") << Board::Jis << int(COURSE_K) << 48 << Finger::LeftIndex;
    QTest::newRow("¥ (ｰ)") << Board::Jis << int(COURSE_K) << 124 << Finger::RightLittle;
    QTest::newRow("] (ﾑ)") << Board::Jis << int(COURSE_K) << 43 << Finger::RightLittle;
    QTest::newRow("ろ") << Board::Jis << int(COURSE_K) << 89 << Finger::RightLittle;
    QTest::newRow("left Shift") << Board::Jis << int(COURSE_K) << EVDEV_LEFTSHIFT << Finger::LeftLittle;
    QTest::newRow("space bar") << Board::Jis << int(COURSE_K) << 57 << Finger::Thumb;
    QTest::newRow("Esc, no finger") << Board::Jis << int(COURSE_K) << 1 << Finger::None;
    QTest::newRow("US `") << Board::Us << int(COURSE_A) << 41 << Finger::LeftLittle;
    QTest::newRow("US P") << Board::Us << int(COURSE_A) << 25 << Finger::RightLittle;
    // The pad, the right hand's index finger on 4, the thumb on 0.
    QTest::newRow("pad 4") << Board::Jis << int(COURSE_T) << 75 << Finger::RightIndex;
    QTest::newRow("pad 5") << Board::Jis << int(COURSE_T) << 76 << Finger::RightMiddle;
    QTest::newRow("pad 9") << Board::Jis << int(COURSE_T) << 73 << Finger::RightRing;
    QTest::newRow("pad 0") << Board::Jis << int(COURSE_T) << 82 << Finger::Thumb;
    QTest::newRow("pad Enter") << Board::Jis << int(COURSE_T) << 96 << Finger::RightLittle;
}

void KeyboardViewTest::keysAreTintedByTheirFinger()
{
    QFETCH(Board, board);
    QFETCH(int, course);
    QFETCH(int, evdev);
    QFETCH(Finger, finger);
    KeyboardView view;
    view.showBoard(board, qint16(course));
    view.resize(view.sizeHint());
    QCOMPARE(faceOf(view.grab().toImage(), faceArea(view, evdev)).fill, KeyboardView::fingerTint(finger));
    // Lit, the key takes the lit colour over its finger's; a heat map does
    // not tint by finger at all, a key without misses stays plain.
    view.setLit({evdev, false});
    QCOMPARE(faceOf(view.grab().toImage(), faceArea(view, evdev)).fill, KeyboardView::kLitColor);
    view.setHeat({});
    QCOMPARE(faceOf(view.grab().toImage(), faceArea(view, evdev)).fill, KeyboardView::kKeyColor);
}

void KeyboardViewTest::fingerTintsLeaveEveryStateUnmistakable()
{
    const QList<Finger> fingers = {Finger::None,      Finger::LeftLittle, Finger::LeftRing,
                                   Finger::LeftMiddle, Finger::LeftIndex,  Finger::Thumb};
    // A hand's fingers mirror the other's.
    QCOMPARE(KeyboardView::fingerTint(Finger::RightIndex), KeyboardView::fingerTint(Finger::LeftIndex));
    QCOMPARE(KeyboardView::fingerTint(Finger::RightLittle), KeyboardView::fingerTint(Finger::LeftLittle));
    for (qsizetype i = 0; i < fingers.size(); ++i) {
        const QColor tint = KeyboardView::fingerTint(fingers[i]);
        for (const QColor &state : {KeyboardView::kLitColor, KeyboardView::kShiftLitColor, KeyboardView::kMissColor}) {
            const double apart = colourDifference(tint, state);
            QVERIFY2(apart >= 50, qPrintable(QStringLiteral("%1 beside %2: %3 apart")
                                                 .arg(tint.name(), state.name()).arg(apart, 0, 'f', 0)));
        }
        // Each finger's keys part from the next finger's.
        for (qsizetype j = i + 1; j < fingers.size(); ++j) {
            const QColor other = KeyboardView::fingerTint(fingers[j]);
            const double apart = colourDifference(tint, other);
            QVERIFY2(apart >= 15, qPrintable(QStringLiteral("%1 beside %2: %3 apart")
                                                 .arg(tint.name(), other.name()).arg(apart, 0, 'f', 0)));
        }
    }
}

void KeyboardViewTest::fingerLegendShowsTheTintsLegibly()
{
    FingerLegend legend;
    legend.resize(legend.sizeHint());
    const QImage image = legend.grab().toImage();
    for (const Finger finger : FingerLegend::fingers()) {
        const Face face = faceOf(image, legend.swatchRect(finger).adjusted(2, 2, -2, -2));
        const double contrast = contrastRatio(face.ink, face.fill);
        const QString what = QStringLiteral("%1 on %2, %3:1, %4 pixels of ink")
                                 .arg(face.ink.name(), face.fill.name())
                                 .arg(contrast, 0, 'f', 2)
                                 .arg(face.inkPixels);
        QCOMPARE(face.fill, KeyboardView::fingerTint(finger));
        QVERIFY2(contrast >= 4.5 && face.inkPixels >= 20, qPrintable(what));
    }
}

void KeyboardViewTest::everyLegendReadsOnItsKey_data()
{
    QTest::addColumn<Board>("board");
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("pitch");
    // Plain, each key shows its finger's tint.
    const QList<std::pair<const char *, KeyState>> states = {
        {"plain", KeyState::Plain},   {"lit", KeyState::Lit},   {"Shift lit", KeyState::ShiftLit},
        {"red flash", KeyState::Flashed}, {"heat map", KeyState::Heat}};
    // The default size, and the smaller one the coach takes beside a game
    // on a 1280x1024 screen.
    for (const int pitch : {KeyboardView::PREFERRED_PITCH, 34}) {
        for (const auto &[name, state] : states) {
            QTest::addRow("JIS %s, pitch %d", name, pitch) << Board::Jis << int(COURSE_K) << int(state) << pitch;
            QTest::addRow("US %s, pitch %d", name, pitch) << Board::Us << int(COURSE_A) << int(state) << pitch;
            if (state != KeyState::ShiftLit)
                QTest::addRow("keypad %s, pitch %d", name, pitch)
                    << Board::Jis << int(COURSE_T) << int(state) << pitch;
        }
    }
}

void KeyboardViewTest::everyLegendReadsOnItsKey()
{
    QFETCH(Board, board);
    QFETCH(int, course);
    QFETCH(int, state);
    QFETCH(int, pitch);
    KeyboardView view;
    view.showBoard(board, qint16(course));
    const KeyboardLayout &layout = layoutOf(board, qint16(course));
    view.resize((layout.size * pitch).toSize());
    // Which keys take the state: every key with a legend for the plain
    // board and the heat map (its shades run from one miss to the most, its
    // keys of the course carry their characters and counts).
    QList<int> keys;
    switch (KeyState(state)) {
    case KeyState::Plain:
    case KeyState::Heat:
        for (const KeyCap &key : layout.keys)
            if (hasLegend(key))
                keys << key.evdev;
        break;
    case KeyState::Lit:
        keys = course == COURSE_T ? QList<int>{71, 76, 82, 96} : QList<int>{4, 30, 12, 28};
        break;
    case KeyState::ShiftLit:
        keys = {EVDEV_LEFTSHIFT, EVDEV_RIGHTSHIFT};
        break;
    case KeyState::Flashed:
        keys = course == COURSE_T ? QList<int>{69, 78, 83, 96} : QList<int>{1, 14, 41, 52};
        break;
    }
    if (KeyState(state) == KeyState::Heat) {
        // Every character of the course missed, from once to a dozen times.
        QHash<quint8, int> heat;
        const CourseInfo *info = courseInfo(qint16(course));
        for (int code = info->firstCode; code <= info->lastCode; ++code)
            heat[quint8(code)] = (code - info->firstCode) % 12 + 1;
        view.setHeat(heat);
    }

    for (const int evdev : keys) {
        if (KeyState(state) == KeyState::Lit)
            view.setLit({evdev, false});
        else if (KeyState(state) == KeyState::ShiftLit)
            view.setLit({4, true});
        else if (KeyState(state) == KeyState::Flashed)
            view.flashMiss({evdev, false});
        const QImage image = view.grab().toImage();
        const Face face = faceOf(image, faceArea(view, evdev));
        const double contrast = contrastRatio(face.ink, face.fill);
        const QString what = QStringLiteral("key %1: legend %2 on %3, %4:1, %5 pixels of ink")
                                 .arg(evdev)
                                 .arg(face.ink.name(), face.fill.name())
                                 .arg(contrast, 0, 'f', 2)
                                 .arg(face.inkPixels);
        QVERIFY2(contrast >= 4.5, qPrintable(what));
        QVERIFY2(face.inkPixels >= 2, qPrintable(what));  // the keypad's . is a dot
        const QColor tint = KeyboardView::fingerTint(fingerForCourseKey(qint16(course), evdev));
        if (KeyState(state) == KeyState::Plain)
            QVERIFY2(face.fill == tint, qPrintable(what));
        else if (KeyState(state) != KeyState::Heat)
            QVERIFY2(face.fill != tint, qPrintable(what));  // the state shows
    }
}

void KeyboardViewTest::legendsReadAtArmsLengthAtTheDefaultSize()
{
    QTemporaryDir dir;
    GameListener listener{QDBusConnection(QStringLiteral("no bus"))};
    CoachWindow window(listener, std::make_unique<History>(dir.filePath(QStringLiteral("coach.sqlite"))),
                       Board::Jis);
    window.resize(window.sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    emit listener.courseSetUp(1, COURSE_K, 1);
    KeyboardView *guide = window.guide();
    const QImage image = guide->grab().toImage();
    // ﾁ on A: the Latin A at the left, the kana at the right, nothing above.
    const QRect face = faceArea(*guide, 30);
    const QColor fill = faceOf(image, face).fill;
    const int latin = inkHeight(image, QRect(face.left(), face.top(), face.width() / 2, face.height()), fill);
    const int kana = inkHeight(image, QRect(face.center().x(), face.top(), face.width() / 2, face.height()), fill);
    // About 3 mm and 4 mm on a screen of 96 dots to the inch.
    QVERIFY2(latin >= 10, qPrintable(QStringLiteral("the Latin legend is %1 px high").arg(latin)));
    QVERIFY2(kana >= 15, qPrintable(QStringLiteral("the kana legend is %1 px high").arg(kana)));

    // At that size the keyboard takes most of its page.
    const QRectF keys = drawnKeyboard(*guide);
    const QWidget *page = window.tabs()->currentWidget();
    const double share = keys.width() * keys.height() / (page->width() * page->height());
    QVERIFY2(share >= 0.75, qPrintable(QStringLiteral("the keyboard takes %1 % of its page").arg(share * 100, 0, 'f', 0)));
}

void KeyboardViewTest::keyboardFillsThePageInItsProportions_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("course");
    QTest::newRow("wide") << QSize(1400, 420) << int(COURSE_A);
    QTest::newRow("tall") << QSize(700, 800) << int(COURSE_A);
    QTest::newRow("keypad, wide") << QSize(900, 420) << int(COURSE_T);
}

void KeyboardViewTest::keyboardFillsThePageInItsProportions()
{
    QFETCH(QSize, window);
    QFETCH(int, course);
    QTemporaryDir dir;
    GameListener listener{QDBusConnection(QStringLiteral("no bus"))};
    CoachWindow coach(listener, std::make_unique<History>(dir.filePath(QStringLiteral("coach.sqlite"))),
                      Board::Us);
    coach.resize(window);
    coach.show();
    QVERIFY(QTest::qWaitForWindowExposed(&coach));
    emit listener.courseSetUp(1, course, 1);
    KeyboardView *guide = coach.guide();
    const QRectF keys = drawnKeyboard(*guide);
    // The pitch from two neighbours; the caps stand a gap inside their places.
    const int first = course == COURSE_T ? 71 : 2;
    const QRectF one = guide->keyRect(first);
    const double pitch = guide->keyRect(first + 1).left() - one.left();
    const double gap = (pitch - one.width()) / 2;
    const QSizeF board = layoutOf(Board::Us, qint16(course)).size;
    // The keys keep the board's shape...
    QVERIFY(qAbs(keys.width() - ((board.width() - 1) * pitch + one.width())) <= 1);
    QVERIFY(qAbs(keys.height() - ((board.height() - 1) * pitch + one.height())) <= 1);
    // ...fill one side of the view...
    const QRectF drawn = keys.adjusted(-gap, -gap, gap, gap);
    QVERIFY2(drawn.width() >= guide->width() - 1 || drawn.height() >= guide->height() - 1,
             qPrintable(QStringLiteral("keys %1x%2 in %3x%4").arg(drawn.width()).arg(drawn.height())
                            .arg(guide->width()).arg(guide->height())));
    // ...and share the room left over evenly on both sides.
    QVERIFY(qAbs(drawn.left() - (guide->width() - drawn.right())) <= 1);
    QVERIFY(qAbs(drawn.top() - (guide->height() - drawn.bottom())) <= 1);
}

void KeyboardViewTest::jisEnterIsOneKeyAndBothBoardsHaveTheirKeys()
{
    for (const Board board : {Board::Jis, Board::Us}) {
        const QList<KeyCap> &keys = mainBlock(board).keys;
        const auto count = [&keys](int evdev) {
            return std::count_if(keys.begin(), keys.end(), [evdev](const KeyCap &key) { return key.evdev == evdev; });
        };
        // Esc, Enter, the Windows keys and the menu key, each once.
        for (const int evdev : {1, 28, 125, 126, 127})
            QVERIFY2(count(evdev) == 1, qPrintable(QStringLiteral("board %1, key %2 drawn %3 times")
                                                       .arg(int(board)).arg(evdev).arg(count(evdev))));
    }
    // Between the two rows of the JIS Enter there is no gap: one cap.
    KeyboardView view;
    view.showBoard(Board::Jis, COURSE_K);
    view.resize(view.sizeHint());
    const QImage image = view.grab().toImage();
    const QRectF upper = view.keyRect(28);
    const QPoint seam(int(upper.right() - upper.width() / 3), int(upper.bottom() + 3));
    const QColor enter = KeyboardView::fingerTint(fingerForKey(28));
    QCOMPARE(image.pixelColor(seam), enter);
    // Beside it, between [ and ] below it, the gap is there.
    const QRectF bracket = view.keyRect(27);
    QCOMPARE(KeyboardView::fingerTint(fingerForKey(43)), enter);
    QVERIFY(image.pixelColor(QPoint(int(bracket.center().x()), int(bracket.bottom() + 3))) != enter);
}

QTEST_MAIN(KeyboardViewTest)
#include "tst_keyboardview.moc"
