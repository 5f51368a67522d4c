// The game's boxes under a real X server. Keys typed in a game's last moments
// were meant for the game: those held by the wait before a box opens (the
// landing sound), those that reach the box before it is on screen, and those
// of its first moments on screen answer neither the end-of-game message nor
// the name box, and a key held down from before does not answer by
// repeating. Keys typed once a box has been on screen a moment answer it as
// usual.

#include "platform/dialogs.h"
#include "platform/freshinput.h"
#include "platform/inputhold.h"
#include "platform/qtdialogs.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <functional>

#include "xinput.h"

using namespace std::chrono;

namespace {

constexpr int kMessage = 0;
constexpr int kNameBox = 1;

// Which box, and what answering it gave.
struct Answered
{
    Dialogs::Answer answer = Dialogs::Answer::Cancel;
    QString name;
};

Answered openBox(QtDialogs &dialogs, int box)
{
    Answered answered;
    if (box == kMessage)
        answered.answer = dialogs.messageBox(QStringLiteral("残念でした！！"), QStringLiteral("ゲーム終了"),
                                             Dialogs::Buttons::Ok);
    else
        answered.name = dialogs.inputBox(QStringLiteral("名前"), QStringLiteral("ハイスコアに登録する名前"),
                                         QString());
    return answered;
}

// What a box answered with the keys typed once it was on screen a moment.
void compareWithTheRealAnswer(const Answered &answered, int box)
{
    if (box == kMessage)
        QCOMPARE(answered.answer, Dialogs::Answer::Ok);
    else
        QCOMPARE(answered.name, QStringLiteral("kestrel"));
}

const char *realAnswer(int box)
{
    return box == kMessage ? "\r" : "kestrel\r";
}

// What reaches the main window's keys once every filter of the application
// has let it pass, as the game's key preview sees it.
class KeysReaching : public QObject
{
public:
    explicit KeysReaching(QWindow *window) : m_window(window) { window->installEventFilter(this); }
    ~KeysReaching() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    QString typed;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            typed += static_cast<QKeyEvent *>(event)->text();
        return false;
    }

private:
    QPointer<QWindow> m_window;
};

// The box the game opens, as it is shown, and when its window was first
// exposed; and what reaches the main window's keys meanwhile.
class Watch : public QObject
{
public:
    explicit Watch(QWidget &mainWindow) : m_mainKeys(mainWindow.windowHandle())
    {
        qApp->installEventFilter(this);
    }
    ~Watch() override { qApp->removeEventFilter(this); }

    QPointer<QDialog> box;
    std::function<void()> onExposed;  // runs once, when the box's window is first exposed
    QString keysToMainWindow() const { return m_mainKeys.typed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !box)
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                box = dialog;
        if (event->type() == QEvent::Expose && box && watched == box->windowHandle()
            && box->windowHandle()->isExposed() && onExposed)
            std::exchange(onExposed, nullptr)();
        return false;
    }

private:
    KeysReaching m_mainKeys;
};

// Keeps from the program the window system's word that a window is mapped,
// for every window but one, while it is on: those windows are on the X
// server's screen and take keys there, but to the program they are not
// exposed yet, as a box is for a moment on a slow display. Notes the first
// window it kept that from.
class UnexposedWindows : public QAbstractNativeEventFilter
{
public:
    explicit UnexposedWindows(WId except) : m_except(except)
    {
        qApp->installNativeEventFilter(this);
    }
    ~UnexposedWindows() override { qApp->removeNativeEventFilter(this); }

    bool keeping = true;
    WId firstKept = 0;
    std::function<void()> onFirstKept;
    QObject context;  // the call it makes goes with it

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (!keeping || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            return false;
        const WId window = static_cast<const xcb_map_notify_event_t *>(message)->window;
        if (window == m_except)
            return false;
        if (!firstKept) {
            firstKept = window;
            if (onFirstKept)
                QTimer::singleShot(0, &context, onFirstKept);
        }
        return true;
    }

private:
    WId m_except;
};

// Closes a box the keys did not answer, so that the test goes on to report it.
void giveUpAfter(int ms, Watch &watch)
{
    QTimer::singleShot(ms, &watch, [&watch] {
        if (watch.box)
            watch.box->reject();
    });
}

}  // namespace

class BoxKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void boxes_data();
    void keysHeldByTheWaitBeforeABoxAnswerNothing_data() { boxes_data(); }
    void keysHeldByTheWaitBeforeABoxAnswerNothing();
    void keysReachingABoxBeforeItIsOnScreenDoNotAnswerIt_data() { boxes_data(); }
    void keysReachingABoxBeforeItIsOnScreenDoNotAnswerIt();
    void keysInABoxsFirstMomentsOnScreenDoNotAnswerIt_data() { boxes_data(); }
    void keysInABoxsFirstMomentsOnScreenDoNotAnswerIt();
    void aKeyHeldDownFromBeforeTheMessageDoesNotAnswerIt();

private:
    QWidget m_window;
    QtDialogs m_dialogs{&m_window};
};

void BoxKeysTest::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QFAIL("this test needs a real X server (run it through its Xvfb wrapper)");
    m_window.resize(300, 200);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
}

void BoxKeysTest::init()
{
    // Without a window manager the focus stays with a closed box's window.
    focusThroughX(m_window.winId());
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void BoxKeysTest::boxes_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QByteArray>("early");
    QTest::newRow("message, Return") << kMessage << QByteArray("\r");
    QTest::newRow("message, Space") << kMessage << QByteArray(" ");
    QTest::newRow("message, Esc") << kMessage << QByteArray("\x1b");
    // Letters typed on would be the name, Return would take it.
    QTest::newRow("name box, letters and Return") << kNameBox << QByteArray("abc\r");
}

// Typed during the landing sound, to the main window: the wait holds them,
// and the box that follows forgets them; neither it nor the window behind it
// gets them.
void BoxKeysTest::keysHeldByTheWaitBeforeABoxAnswerNothing()
{
    QFETCH(int, box);
    QFETCH(QByteArray, early);
    Watch watch(m_window);
    QTimer::singleShot(50, &m_window, [early] { typeThroughX(early.constData()); });
    InputHold hold;
    hold.arm();
    hold.hold(milliseconds(400));

    bool openAfterAMoment = false;
    QTimer::singleShot(900, &watch, [&] {
        openAfterAMoment = watch.box && watch.box->isVisible();
        if (watch.box) {
            focusThroughX(watch.box->winId());
            typeThroughX(realAnswer(box));
        }
    });
    giveUpAfter(4000, watch);
    const Answered answered = openBox(m_dialogs, box);
    QVERIFY2(openAfterAMoment, "keys typed before the box closed it");
    compareWithTheRealAnswer(answered, box);
    QCOMPARE(watch.keysToMainWindow(), QString());
}

// Keys the X server sends the box itself while the program has not yet been
// told that it is on screen: first the early keys, then another Return half a
// second later (the box has been mapped a while, but the player still cannot
// see it), all dropped. Once it is drawn and has been on screen a moment,
// keys answer it.
void BoxKeysTest::keysReachingABoxBeforeItIsOnScreenDoNotAnswerIt()
{
    QFETCH(int, box);
    QFETCH(QByteArray, early);
    Watch watch(m_window);
    UnexposedWindows unexposed(m_window.winId());
    bool openBeforeItWasShown = false;
    unexposed.onFirstKept = [&] {
        focusThroughX(unexposed.firstKept);
        typeThroughX(early.constData());
        QTimer::singleShot(450, &watch, [&] { typeThroughX("\r"); });
        QTimer::singleShot(650, &watch, [&] {
            openBeforeItWasShown = watch.box && watch.box->isVisible();
            unexposed.keeping = false;
            remapThroughX(unexposed.firstKept);
        });
    };
    watch.onExposed = [&] {
        QTimer::singleShot(700, &watch, [&] { typeThroughX(realAnswer(box)); });
    };
    giveUpAfter(5000, watch);
    const Answered answered = openBox(m_dialogs, box);
    QVERIFY2(unexposed.firstKept, "the box's window was never mapped");
    QVERIFY2(openBeforeItWasShown, "keys that reached the box before it was on screen closed it");
    compareWithTheRealAnswer(answered, box);
}

// The box is exposed within milliseconds of being opened, so keys right
// behind the game's last key come after that; they are still too quick to be
// an answer to it. (On a machine so loaded that the program handles them
// only after the box's first moments, this test would fail: then the program
// has indeed shown the box for that long.)
void BoxKeysTest::keysInABoxsFirstMomentsOnScreenDoNotAnswerIt()
{
    QFETCH(int, box);
    QFETCH(QByteArray, early);
    Watch watch(m_window);
    bool openAfterTheEarlyKeys = false;
    watch.onExposed = [&] {
        focusThroughX(watch.box->winId());
        typeThroughX(early.constData());
        QTimer::singleShot(FreshInputOnly::kUnseen.count() + 200, &watch, [&] {
            openAfterTheEarlyKeys = watch.box && watch.box->isVisible();
            typeThroughX(realAnswer(box));
        });
    };
    giveUpAfter(4000, watch);
    const Answered answered = openBox(m_dialogs, box);
    QVERIFY2(openAfterTheEarlyKeys, "keys typed right after the box appeared closed it");
    compareWithTheRealAnswer(answered, box);
}

// Return pressed for the game and still held when the message appears: the
// X server repeats it long after the box's first moments, and then lets it go.
// Neither the repeats nor the release are the player's answer.
void BoxKeysTest::aKeyHeldDownFromBeforeTheMessageDoesNotAnswerIt()
{
    Watch watch(m_window);
    keyThroughX(XK_Return, true);
    const auto letGo = qScopeGuard([] { keyThroughX(XK_Return, false); });
    // Every press of the key while it is held down is a repeat, however Qt
    // marks it.
    struct RepeatCounter : QObject
    {
        bool counting = false;
        int repeats = 0;
        bool eventFilter(QObject *receiver, QEvent *event) override
        {
            repeats += counting && event->type() == QEvent::KeyPress && event->spontaneous()
                && receiver->isWindowType();
            return false;
        }
    } counter;

    bool openAfterTheRepeats = false;
    watch.onExposed = [&] {
        // The key now repeats into the box. Installed after the box's own
        // filter, the counter is asked first and sees what the box drops.
        focusThroughX(watch.box->winId());
        counter.counting = true;
        qApp->installEventFilter(&counter);
        QTimer::singleShot(1500, &watch, [&] {
            openAfterTheRepeats = watch.box && watch.box->isVisible();
            counter.counting = false;
            keyThroughX(XK_Return, false);
        });
        QTimer::singleShot(2100, &watch, [] { typeThroughX("\r"); });
    };
    giveUpAfter(5000, watch);
    const Answered answered = openBox(m_dialogs, kMessage);
    qApp->removeEventFilter(&counter);
    QVERIFY2(counter.repeats > 0, "the X server did not repeat the held key: nothing was tried");
    QVERIFY2(openAfterTheRepeats, "a key held down from before the message closed it by repeating");
    compareWithTheRealAnswer(answered, kMessage);
}

QTEST_MAIN(BoxKeysTest)
#include "tst_boxkeys.moc"
