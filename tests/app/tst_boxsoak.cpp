// The end of every game opens a real message box, and a game that ranks an
// input box: hundreds of them in a long session must not each leave
// something behind.

#include "app/gamestyle.h"
#include "platform/qtdialogs.h"
#include "support/heapinuse.h"
#include "support/modalscript.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

// Answers the box once it is on screen and drawn, as a player would.
template <class Box>
void answerWhenShown(Box &box)
{
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents();
    box.accept();
}

}  // namespace

class BoxSoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void manyBoxesHoldNoMoreMemory_data();
    void manyBoxesHoldNoMoreMemory();

private:
    void openBoxes(bool input, int count);

    QtDialogs m_dialogs;
};

void BoxSoakTest::initTestCase()
{
    // As the game runs: its own style draws the boxes' buttons.
    QApplication::setStyle(new GameStyle);
}

void BoxSoakTest::openBoxes(bool input, int count)
{
    for (int i = 0; i < count; ++i) {
        if (input) {
            ModalScript<QInputDialog> answer([](QInputDialog &box) { answerWhenShown(box); });
            m_dialogs.inputBox(QStringLiteral("名前"), QStringLiteral("ハイスコア"), QStringLiteral("Nobody"));
            QVERIFY(answer.opened() && !answer.leftOpen());
        } else {
            ModalScript<QMessageBox> answer([](QMessageBox &box) { answerWhenShown(box); });
            m_dialogs.messageBox(QStringLiteral("残念でした！！"), QStringLiteral("ゲーム終了"),
                                 Dialogs::Buttons::Ok);
            QVERIFY(answer.opened() && !answer.leftOpen());
        }
        // What a closed box deletes later goes now, as it would between games.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BoxSoakTest::manyBoxesHoldNoMoreMemory_data()
{
    QTest::addColumn<bool>("input");
    QTest::newRow("end-of-game message") << false;
    QTest::newRow("name box") << true;
}

void BoxSoakTest::manyBoxesHoldNoMoreMemory()
{
    QFETCH(bool, input);
    // The first boxes load fonts, translations and the style's pictures.
    openBoxes(input, 30);
    const qint64 afterWarmUp = heapInUse();
    openBoxes(input, 150);
    const qint64 afterFirstSpan = heapInUse();
    openBoxes(input, 150);
    const qint64 afterSecondSpan = heapInUse();
    const qint64 first = afterFirstSpan - afterWarmUp;
    const qint64 second = afterSecondSpan - afterFirstSpan;
    qInfo("heap in use over 150 boxes: %+lld, then %+lld bytes", first, second);
#ifndef KESTRAVA_SANITIZE
    // The sanitizer's allocator keeps its own books; its leak check at exit
    // stands in there. A box whose button icons are made anew leaves their
    // pictures in Qt's cache: 300 kB (message) and 600 kB (name box) a span
    // on X11. What stays is X11's own bookkeeping of the requests a box
    // sends (the C library's X client counts them until it next reads a
    // reply): about 20 kB a span, the same with or without the game's style.
    constexpr qint64 kAllowance = 64 * 1024;
    QVERIFY2(afterWarmUp > 0, "the allocator tells nothing");
    QVERIFY2(second <= kAllowance,
             qPrintable(QStringLiteral("150 more boxes hold %1 bytes more").arg(second)));
#endif
}

QTEST_MAIN(BoxSoakTest)
#include "tst_boxsoak.moc"
