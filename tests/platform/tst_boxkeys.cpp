// The game's boxes under a real X server: keys typed during the wait before a
// box opens (the landing sound at a game's end) were meant for the game, and
// answer neither the end-of-game message nor the name box; keys typed once a
// box is on screen answer it as usual.

#include "platform/dialogs.h"
#include "platform/inputhold.h"
#include "platform/qtdialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "xinput.h"

using namespace std::chrono;

namespace {

// What became of a box: whether it was still open a moment after it was
// shown, and whether the keys typed then closed it.
struct Outcome
{
    bool openAfterAMoment = false;
};

// Types `before` during a wait, then opens a box at once, as the game's end
// does after the landing sound; once the box has been on screen a moment,
// notes whether it is still open and types `after` into it.
template<typename OpenBox>
Outcome keysBeforeAndAfter(QWidget &window, const char *before, const char *after, OpenBox open)
{
    Outcome outcome;
    QTimer::singleShot(50, &window, [before] { typeThroughX(before); });
    InputHold hold;
    hold.arm();
    hold.hold(milliseconds(400));

    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, &window, [&outcome, after] {
        QWidget *box = QApplication::activeModalWidget();
        outcome.openAfterAMoment = box != nullptr;
        if (box) {
            focusThroughX(box->winId());
            typeThroughX(after);
        }
    });
    look.start(800);
    // Should the keys not answer it, the box closes before the test gives up.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &window, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    giveUp.start(3000);
    open();
    return outcome;
}

}  // namespace

class BoxKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keysTypedBeforeTheMessageDoNotCloseIt_data();
    void keysTypedBeforeTheMessageDoNotCloseIt();
    void keysTypedBeforeTheNameBoxDoNotAnswerIt();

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
    focusThroughX(m_window.winId());
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void BoxKeysTest::keysTypedBeforeTheMessageDoNotCloseIt_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("Return") << QByteArray("\r\r");
    QTest::newRow("Space") << QByteArray("  ");
    QTest::newRow("Escape") << QByteArray("\x1b\x1b");
}

void BoxKeysTest::keysTypedBeforeTheMessageDoNotCloseIt()
{
    QFETCH(QByteArray, before);
    Dialogs::Answer answer = Dialogs::Answer::Cancel;
    const Outcome outcome = keysBeforeAndAfter(m_window, before.constData(), "\r", [&] {
        answer = m_dialogs.messageBox(QStringLiteral("残念でした！！"), QStringLiteral("ゲーム終了"),
                                      Dialogs::Buttons::Ok);
    });
    QVERIFY2(outcome.openAfterAMoment, "keys typed before the message closed it");
    QCOMPARE(answer, Dialogs::Answer::Ok);
    focusThroughX(m_window.winId());
}

void BoxKeysTest::keysTypedBeforeTheNameBoxDoNotAnswerIt()
{
    QString name;
    const Outcome outcome = keysBeforeAndAfter(m_window, "\r", "kestrel\r", [&] {
        name = m_dialogs.inputBox(QStringLiteral("名前"), QStringLiteral("ハイスコアに登録する名前"),
                                  QString());
    });
    QVERIFY2(outcome.openAfterAMoment, "a key typed before the name box answered it");
    QCOMPARE(name, QStringLiteral("kestrel"));
    focusThroughX(m_window.winId());
}

QTEST_MAIN(BoxKeysTest)
#include "tst_boxkeys.moc"
