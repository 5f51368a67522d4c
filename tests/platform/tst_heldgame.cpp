// The real game under a real X server, at settings where the character's
// visible time reaches the tick period: then every wait ends with a tick due,
// and the keys typed during a wait must still be judged before that tick
// runs, in the order typed, and the tick must then run once.

#include "app/frmmain.h"
#include "app/globals.h"
#include "game/gamerules.h"
#include "platform/qttimeport.h"
#include "support/scripteddialogs.h"
#include "support/scriptedsound.h"
#include "support/workdir.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "xinput.h"

namespace {

// What happened, in order: a wait began or ended, or a key was judged.
struct Happening
{
    enum Kind { HoldBegins, HoldEnds, KeyJudged } kind;
    int tick;
    int code = 0;
    bool running = true;
    double y = 0;  // where the character is drawn, when a wait begins
};

QList<Happening> *g_happenings = nullptr;
frmMain *g_window = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void recordJudgedKeys(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    int code = 0;
    if (g_happenings && qstrcmp(context.category, "kestrava.game") == 0
        && std::sscanf(qPrintable(message), "key %d judged", &code) == 1)
        g_happenings->append({Happening::KeyJudged, g_window->tickCount, code, g_window->gameRunning});
    if (type != QtDebugMsg)
        g_previousHandler(type, context, message);
}

// The real clock and waits, each wait noted with the tick it belongs to.
class NotedTime : public QtTimePort
{
public:
    void holdInput(Duration duration) override
    {
        happenings.append({Happening::HoldBegins, window->tickCount, 0, true, window->drawY});
        QtTimePort::holdInput(duration);
        happenings.append({Happening::HoldEnds, window->tickCount});
    }
    QList<Happening> happenings;
    frmMain *window = nullptr;
};

}  // namespace

class HeldGameTest : public QObject
{
    Q_OBJECT

private slots:
    void keysHeldByAWaitAreJudgedBeforeTheLateTick_data();
    void keysHeldByAWaitAreJudgedBeforeTheLateTick();
};

void HeldGameTest::keysHeldByAWaitAreJudgedBeforeTheLateTick_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("cpu");
    // The sliders at their defaults otherwise: the fastest tick of the level.
    QTest::newRow("中級, CPU 12: visible 1.4 × the period") << 2 << 12;
    QTest::newRow("中級, CPU 9: visible just over the period") << 2 << 9;
    QTest::newRow("上級, CPU 6: visible 1.6 × the period") << 3 << 6;
    QTest::newRow("初級, CPU 10: visible below the period") << 1 << 10;
}

void HeldGameTest::keysHeldByAWaitAreJudgedBeforeTheLateTick()
{
    QFETCH(int, level);
    QFETCH(int, cpu);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QFAIL("this test needs a real X server (run it through its Xvfb wrapper)");
    QLoggingCategory::setFilterRules(QStringLiteral("kestrava.game.debug=true"));

    ScopedWorkDir dir;
    ScriptedDialogs dialogs;
    NotedTime time;
    ScriptedSound sound;
    frmMain w(dialogs, time, sound);
    time.window = &w;
    g_window = &w;
    g_happenings = &time.happenings;
    g_previousHandler = qInstallMessageHandler(recordJudgedKeys);
    const auto restore = qScopeGuard([] {
        qInstallMessageHandler(g_previousHandler);
        g_happenings = nullptr;
    });

    w.CourseSetUpA();
    if (level == 1)
        w.LevelSetUp1();
    else if (level == 2)
        w.LevelSetUp2();
    else
        w.LevelSetUp3();
    w.HScroll4->setValue(cpu);
    QCOMPARE(w.HScroll4->value(), cpu);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    focusThroughX(w.winId());
    QVERIFY(QTest::qWaitForWindowActive(&w));

    w.cmdStart_Click();
    // Typed a few ticks into the fall, from inside whatever runs then: with
    // the visible time past the period, nearly always a wait. The falling
    // character first, then two that are not.
    QList<int> expected;
    QTimer::singleShot(400, &w, [&w, &expected] {
        const char falling = char(w.currentChar.at(0));
        expected << falling;
        QByteArray keys(1, char(falling - 'A' + 'a'));
        for (const char other : {'Q', 'J', 'X'})
            if (other != falling && expected.size() < 3) {
                expected << other;
                keys += char(other - 'A' + 'a');
            }
        typeThroughX(keys.constData());
    });
    const auto judged = [&time] {
        int count = 0;
        for (const Happening &h : std::as_const(time.happenings))
            count += h.kind == Happening::KeyJudged;
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(judged(), 3, 8000);
    // And the next tick's wait after them.
    const auto waitAfterLastKey = [&time] {
        const QList<Happening> &h = time.happenings;
        for (qsizetype i = h.size() - 1; i >= 0 && h[i].kind != Happening::KeyJudged; --i)
            if (h[i].kind == Happening::HoldBegins)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(waitAfterLastKey(), 2000);
    w.Timer1->stop();
    w.gameRunning = false;

    const QList<Happening> &h = time.happenings;
    QList<int> codes;
    for (qsizetype i = 0; i < h.size(); ++i) {
        if (h[i].kind != Happening::KeyJudged)
            continue;
        codes << h[i].code;
        QVERIFY2(h[i].running && h[i].tick < FALL_TICKS,
                 qPrintable(QStringLiteral("key %1 judged on tick %2, the game over").arg(h[i].code).arg(h[i].tick)));
        // After a wait has ended, not inside one; the tick that waited ...
        qsizetype before = i - 1;
        while (before >= 0 && h[before].kind == Happening::KeyJudged)
            --before;
        QVERIFY2(before >= 0 && h[before].kind == Happening::HoldEnds,
                 qPrintable(QStringLiteral("key %1 judged inside a wait").arg(h[i].code)));
        // ... and then the tick that fell due, once: the next wait is the next tick's.
        qsizetype after = i + 1;
        while (after < h.size() && h[after].kind == Happening::KeyJudged)
            ++after;
        if (after < h.size()) {
            QCOMPARE(h[after].kind, Happening::HoldBegins);
            QVERIFY2(h[after].tick == h[before].tick + 1 || h[after].tick == 1,
                     qPrintable(QStringLiteral("the wait of tick %1 came after a key judged on tick %2")
                                    .arg(h[after].tick).arg(h[before].tick)));
        }
    }
    QCOMPARE(codes, expected);

    // The hit's new character is drawn from the top: the tick that waited had
    // returned before the key was judged, or its erase step would have moved
    // the new character to where the old one was going.
    const auto hit = std::find_if(h.begin(), h.end(), [](const Happening &each) {
        return each.kind == Happening::KeyJudged;
    });
    const auto nextWait = std::find_if(hit, h.end(), [](const Happening &each) {
        return each.kind == Happening::HoldBegins;
    });
    QVERIFY(nextWait != h.end());
    QCOMPARE(nextWait->tick, 1);
    QCOMPARE(nextWait->y, h.first().y);
}

QTEST_MAIN(HeldGameTest)
#include "tst_heldgame.moc"
