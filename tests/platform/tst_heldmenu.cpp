// The real game under a real X server: Alt and a menu's letter typed during
// one of the game's waits open that menu, as they do between waits, once the
// wait is over (the keys typed before it are judged first, as always).

#include "app/frmmain.h"
#include "platform/qttimeport.h"
#include "support/scripteddialogs.h"
#include "support/scriptedsound.h"
#include "support/workdir.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "xinput.h"

using namespace std::chrono;

namespace {

// The real clock and waits; at the first wait of the game, the chord is typed
// and that wait made long enough that the keys surely come inside it.
class ChordInAWait : public QtTimePort
{
public:
    KeySym letter = 0;
    bool typed = false;
    QWidget *popupAtTheWaitsEnd = nullptr;

    void holdInput(Duration duration) override
    {
        if (typed) {
            QtTimePort::holdInput(duration);
            return;
        }
        typed = true;
        chordThroughX(XK_Alt_L, letter);
        QtTimePort::holdInput(std::max<Duration>(duration, milliseconds(600)));
        popupAtTheWaitsEnd = QApplication::activePopupWidget();
    }
};

}  // namespace

class HeldMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void altLetterTypedDuringAWaitOpensItsMenuAfterIt_data();
    void altLetterTypedDuringAWaitOpensItsMenuAfterIt();
};

void HeldMenuTest::altLetterTypedDuringAWaitOpensItsMenuAfterIt_data()
{
    QTest::addColumn<int>("letter");
    QTest::addColumn<QString>("menu");
    QTest::newRow("ファイル(&F)") << int(XK_f) << QStringLiteral("mnuMain");
    QTest::newRow("コース(&C)") << int(XK_c) << QStringLiteral("mnuCourse");
    QTest::newRow("ヘルプ(&H)") << int(XK_h) << QStringLiteral("mnuHelp");
}

void HeldMenuTest::altLetterTypedDuringAWaitOpensItsMenuAfterIt()
{
    QFETCH(int, letter);
    QFETCH(QString, menu);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QFAIL("this test needs a real X server (run it through its Xvfb wrapper)");

    ScopedWorkDir dir;
    ScriptedDialogs dialogs;
    ChordInAWait time;
    time.letter = KeySym(letter);
    ScriptedSound sound;
    frmMain w(dialogs, time, sound);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    focusThroughX(w.winId());
    QVERIFY(QTest::qWaitForWindowActive(&w));

    w.cmdStart_Click();
    QTRY_VERIFY(time.typed);
    auto *expected = w.findChild<QMenu *>(menu);
    QVERIFY(expected);
    QTRY_COMPARE(QApplication::activePopupWidget(), expected);
    QCOMPARE(time.popupAtTheWaitsEnd, nullptr);
    QVERIFY(w.gameRunning);

    expected->close();
    w.Timer1->stop();
    w.gameRunning = false;
}

QTEST_MAIN(HeldMenuTest)
#include "tst_heldmenu.moc"
