// For every character of the three courses, the key the coach lights (and
// Shift with it) is a key the game judges a hit for that character: the key
// is pressed through the X server with the keyboard's own layout (us for the
// US board, jp for the JIS board), and the key event Qt delivers goes through
// the game's key mapping and judging. Needs a real X server: run through
// tests/platform/run-on-xvfb.sh.

#include "coach/keyboardlayout.h"
#include "course/courses.h"
#include "game/gamerules.h"
#include "game/keymapping.h"
#include "game/typedkey.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include "platform/xinput.h"

Q_DECLARE_METATYPE(Board)

namespace {

constexpr unsigned X_KEYCODE_OFFSET = 8;

// The key events of typing keys, as the game's window reads them.
class KeyReader : public QWidget
{
public:
    QList<TypedKey> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Shift)
            return;
        keys << typedKeyOf(*event);
    }
};

void pressThroughX(Display *display, LitKey key)
{
    const unsigned shift = EVDEV_LEFTSHIFT + X_KEYCODE_OFFSET;
    if (key.shift)
        XTestFakeKeyEvent(display, shift, True, 0);
    XTestFakeKeyEvent(display, unsigned(key.evdev) + X_KEYCODE_OFFSET, True, 0);
    XTestFakeKeyEvent(display, unsigned(key.evdev) + X_KEYCODE_OFFSET, False, 0);
    if (key.shift)
        XTestFakeKeyEvent(display, shift, False, 0);
    XFlush(display);
}

}  // namespace

class LitKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void litKeyIsJudgedAHit_data();
    void litKeyIsJudgedAHit();
};

void LitKeysTest::litKeyIsJudgedAHit_data()
{
    QTest::addColumn<Board>("board");
    QTest::addColumn<QString>("layout");
    QTest::newRow("US board, us layout") << Board::Us << QStringLiteral("us");
    QTest::newRow("JIS board, jp layout") << Board::Jis << QStringLiteral("jp");
}

void LitKeysTest::litKeyIsJudgedAHit()
{
    QFETCH(Board, board);
    QFETCH(QString, layout);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QFAIL("this test needs a real X server (run it through its Xvfb wrapper)");
    QCOMPARE(QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout}), 0);

    KeyReader reader;
    reader.resize(200, 100);
    reader.show();
    QVERIFY(QTest::qWaitForWindowExposed(&reader));
    focusThroughX(reader.winId());
    QTest::qWait(100);
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);

    int checked = 0;
    for (const CourseInfo &course : kCourses) {
        for (int code = course.firstCode; code <= course.lastCode; ++code) {
            const LitKey lit = litKeyFor(board, course.id, quint8(code));
            reader.keys.clear();
            pressThroughX(display, lit);
            for (int wait = 0; wait < 600 && reader.keys.isEmpty(); ++wait)
                QTest::qWait(5);
            QCOMPARE(reader.keys.size(), 1);
            const QList<qint16> typed = typedCodes(reader.keys.first(), course.id);
            const QString what = QStringLiteral("course %1, character %2: key %3%4 typed %5 (text '%6')")
                                     .arg(course.id)
                                     .arg(code, 2, 16)
                                     .arg(lit.shift ? QStringLiteral("Shift+") : QString())
                                     .arg(lit.evdev)
                                     .arg(typed.isEmpty() ? -1 : typed.first())
                                     .arg(reader.keys.first().text);
            QVERIFY2(typed.size() == 1, qPrintable(what));
            const KeyJudgement judged = judgeKey(typed.first(), course.id == COURSE_A, course.firstCode,
                                                 course.lastCode, qint16(code));
            QVERIFY2(judged.verdict == KeyVerdict::Hit, qPrintable(what));
            ++checked;
        }
    }
    QCOMPARE(checked, ALPHA_COUNT + KANA_COUNT + TENKEY_COUNT);
    XCloseDisplay(display);
}

QTEST_MAIN(LitKeysTest)
#include "tst_litkeys.moc"
