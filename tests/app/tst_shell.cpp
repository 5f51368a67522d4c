// The shell's commands: the availability switch in both busy states, quit,
// the About box, the background colour and the default button.

#include "app/controls/clicklabel.h"
#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "support/windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Everything the availability switch flips, with the high-score entry last.
struct Availability
{
    QList<bool> set;
    bool highScore;
    QList<bool> permanentlyDisabled;

    bool operator==(const Availability &other) const
    {
        return set == other.set && highScore == other.highScore
            && permanentlyDisabled == other.permanentlyDisabled;
    }
};

Availability availabilityOf(const frmMain &w)
{
    Availability a;
    a.set = {w.cmdQuit->isEnabled(), w.cmdStart->isEnabled()};
    for (QAction *entry : {w.mnuStart, w.mnuZOVMode->menuAction(), w.mnuQuit, w.mnuCourseA,
                           w.mnuCourseK, w.mnuCourseT, w.mnuLevel1, w.mnuLevel2, w.mnuLevel3,
                           w.mnuSoundMode, w.mnuChangeBackColor, w.mnuAbout})
        a.set << entry->isEnabled();
    for (QScrollBar *slider : {w.HScroll1, w.HScroll2, w.HScroll3, w.HScroll4})
        a.set << slider->isEnabled();
    a.highScore = w.mnuHighScore->isEnabled();
    for (QAction *entry : {w.mnuSaveSetting, w.mnuChangeColor, w.mnuChangeFont, w.mnuPrintHSDataFile,
                           w.mnuStandardMode, w.mnuExpertMode, w.mnuExpert1, w.mnuExpert2,
                           w.mnuExpert3, w.mnuHowToPlay})
        a.permanentlyDisabled << entry->isEnabled();
    return a;
}

}  // namespace

class ShellTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gamePairDisablesAndRestoresEverything();
    void highScoreViewPairKeepsItsOwnEntry();
    void menuTitlesStayOpenWhileBusy();
    void quitEntryPressesQuitButton();
    void aboutBoxShowsVersionAndTitle();
    void backgroundColourDialogRemembersTheLastChoice();
    void backgroundColourShowsThroughLabelsOnly();
    void enterPressesTheDefaultButton();

private:
    std::unique_ptr<WindowFixture> m_fixture;
    frmMain *w = nullptr;
};

void ShellTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
}

void ShellTest::cleanup()
{
    w = nullptr;
    m_fixture.reset();
}

void ShellTest::gamePairDisablesAndRestoresEverything()
{
    const Availability idle = availabilityOf(*w);
    QVERIFY(!idle.set.contains(false));
    QVERIFY(idle.highScore);

    // Entering a game: the view is closed, so the high-score entry goes with the rest.
    w->ToggleCommandAvailability();
    const Availability busy = availabilityOf(*w);
    QVERIFY(!busy.set.contains(true));
    QVERIFY(!busy.highScore);
    QCOMPARE(busy.permanentlyDisabled, QList<bool>(10, false));
    // The labels stay usable while busy.
    QVERIFY(w->lblCourse->isEnabled() && w->lblLevel->isEnabled());

    w->ToggleCommandAvailability();
    QCOMPARE(availabilityOf(*w), idle);
}

void ShellTest::highScoreViewPairKeepsItsOwnEntry()
{
    const Availability idle = availabilityOf(*w);

    // Opening: the table is already visible when the switch runs.
    w->picHighScore->show();
    w->ToggleCommandAvailability();
    w->highScoreShown = true;
    Availability open = availabilityOf(*w);
    QVERIFY(!open.set.contains(true));
    QVERIFY(open.highScore);

    // Closing: the table is hidden, but the flag is still set when the switch runs.
    w->picHighScore->hide();
    w->ToggleCommandAvailability();
    w->highScoreShown = false;
    QCOMPARE(availabilityOf(*w), idle);
}

void ShellTest::menuTitlesStayOpenWhileBusy()
{
    w->ToggleCommandAvailability();
    for (QMenu *menu : {w->mnuMain, w->mnuCourse, w->mnuLevel, w->mnuSetting, w->mnuHelp})
        QVERIFY(menu->menuAction()->isEnabled());
    // Disabling the ZOV Mode entry makes its file and reset commands unreachable.
    QVERIFY(!w->mnuZOVMode->menuAction()->isEnabled());
}

void ShellTest::quitEntryPressesQuitButton()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QSignalSpy pressed(w->cmdQuit, &QPushButton::clicked);
    w->mnuQuit->trigger();
    QCOMPARE(pressed.count(), 1);
    QVERIFY(!w->isVisible());
    QVERIFY(m_fixture->dialogs.shown.isEmpty());  // no question asked
}

void ShellTest::aboutBoxShowsVersionAndTitle()
{
    w->mnuAbout->trigger();
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    const ScriptedDialogs::Shown &box = m_fixture->dialogs.shown.first();
    QCOMPARE(box.kind, ScriptedDialogs::Shown::Kind::Message);
    QCOMPARE(box.title, QStringLiteral("About Kestrava"));
    QCOMPARE(box.buttons, Dialogs::Buttons::Ok);
    QVERIFY(!box.text.contains(QLatin1Char('\n')));  // CR only
    const QStringList lines = box.text.split(QChar(13));
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QString());
    QCOMPARE(lines[1], QStringLiteral("        Version  2.0.0"));
    QCOMPARE(lines[2], QString());
    QVERIFY(lines[3].contains(QStringLiteral("2026")));
    QCOMPARE(lines[4], QString());
    QVERIFY(!lines[5].isEmpty() && !lines[6].isEmpty());
}

void ShellTest::backgroundColourDialogRemembersTheLastChoice()
{
    const QColor chosen(10, 20, 30);
    m_fixture->dialogs.colorChoices = {chosen, std::nullopt};
    w->mnuChangeBackColor->trigger();
    // The first opening preselects the design colour, not the window's colour.
    QCOMPARE(m_fixture->dialogs.shown.at(0).startColor, QColor(191, 0, 96));
    QCOMPARE(w->backColor(), chosen);

    w->mnuChangeBackColor->trigger();  // cancelled
    QCOMPARE(m_fixture->dialogs.shown.at(1).startColor, chosen);
    QCOMPARE(w->backColor(), chosen);

    w->mnuChangeBackColor->trigger();  // cancelled again: still the last chosen colour
    QCOMPARE(m_fixture->dialogs.shown.at(2).startColor, chosen);
}

void ShellTest::backgroundColourShowsThroughLabelsOnly()
{
    m_fixture->dialogs.colorChoices = {QColor(200, 100, 0)};
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QList<QWidget *> ownColours = {w->HScroll1, w->HScroll4, w->cmdQuit, w->cmdStart};
    QList<QImage> before;
    for (QWidget *control : ownColours)
        before << control->grab().toImage();
    w->mnuChangeBackColor->trigger();
    const QImage shot = w->centralWidget()->grab().toImage();
    // Sliders and buttons look exactly as before, their outlines included.
    for (qsizetype i = 0; i < ownColours.size(); ++i)
        QVERIFY2(ownColours[i]->grab().toImage() == before[i], qPrintable(ownColours[i]->objectName()));
    // Behind a caption (in a gap between its letters), the window colour.
    const QRect caption = w->lblSc->geometry();
    QCOMPARE(QColor(shot.pixel(caption.right() - 1, caption.top() + 1)), QColor(200, 100, 0));
    // The play field and the start button keep their own colours.
    QCOMPARE(QColor(shot.pixel(w->picMain->geometry().center())), QColor(0, 0, 0));
    const QRect button = w->cmdStart->geometry();
    const QColor face(shot.pixel(button.left() + 6, button.center().y()));
    QVERIFY2(face.red() > 200 && face.green() < 80 && face.blue() < 80, qPrintable(face.name()));
}

void ShellTest::enterPressesTheDefaultButton()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QSignalSpy started(w->cmdStart, &QPushButton::clicked);
    QSignalSpy quitted(w->cmdQuit, &QPushButton::clicked);

    // With the focus on a slider (no button), Enter presses Start.
    w->HScroll2->setFocus();
    QTest::keyClick(w->HScroll2, Qt::Key_Return);
    QCOMPARE(started.count(), 1);
    QVERIFY(w->gameRunning);
    // Once the character has landed, Start is back; with the focus on it, too.
    while (w->gameRunning)
        w->Timer1_Timer();
    w->cmdStart->setFocus();
    QTest::keyClick(w->cmdStart, Qt::Key_Enter);
    QCOMPARE(started.count(), 2);
    while (w->gameRunning)
        w->Timer1_Timer();
    // Nothing happens while Start is disabled.
    w->ToggleCommandAvailability();
    w->picMain->setFocus();
    QTest::keyClick(w->picMain, Qt::Key_Return);
    QCOMPARE(started.count(), 2);
    QCOMPARE(quitted.count(), 0);
}

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
