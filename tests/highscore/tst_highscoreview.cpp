// The high-score view over the play field: showing and hiding it from the
// menu and with Esc, what it draws, the label clicks while it is open, and the
// reset command with its confirmation.

#include "app/controls/clicklabel.h"
#include "app/controls/picturebox.h"
#include "course/levels.h"
#include "app/frmmain.h"
#include "highscore/highscoreview.h"
#include "support/keys.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"
#include "text/shiftjis.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// Drives the main window through a fixture that supplies the window, a data directory and scripted
// dialogs, and checks the high-score view by its results: the texts its picture box recorded, the
// pixels it painted and the bytes of the ranking files. init() builds a new fixture before each
// test and cleanup() takes it down, so a ranking changed in one test does not reach the next.
// Tests that need their own ranking write the file first and only then make the window act on it,
// by LevelSetUp1(), a label click or the reset command.
const QChar CR(13);

// Drops the positions but keeps the drawing order, so comparing two lists also catches swapped,
// repeated or lost fields.
QStringList textsOf(const PictureBox *box)
{
    QStringList texts;
    for (const PictureBox::DrawnText &drawn : box->drawnTexts())
        texts << drawn.text;
    return texts;
}

// Builds a ranking file of 32 lines ending in CR LF: two heading lines, then name, date and score
// for each of ten places. The scores fall from 999 to 990, and the modulo keeps the day at two
// digits, so the tenth date is 26/11/00. The same marker gives the same bytes again, which is how
// a test can tell that a file was left alone.
QByteArray customRanking(const char *marker)
{
    QByteArray bytes = toShiftJis(QStringLiteral("カスタム\r\n中級\r\n"));
    for (int i = 1; i <= 10; ++i)
        bytes += QByteArray(marker) + "\r\n26/11/0" + QByteArray::number(i % 10) + "\r\n"
            + QByteArray::number(1000 - i) + "\r\n";
    return bytes;
}

}  // namespace

class HighScoreViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viewDrawsTheLoadedRankingInColumns();
    void nameIsShownOnlyAsFarAsItFitsBeforeTheDate_data();
    void nameIsShownOnlyAsFarAsItFitsBeforeTheDate();
    void menuEntryShowsAndHidesTheView();
    void escapeClosesTheViewOnly();
    void showingAgainDrawsTheNewRanking();
    void labelClicksWhileShownLeaveTheDrawingAlone();
    void resetAsksFirstAndRewritesOnlyTheCurrentFile();
    void printEntryDoesNothing();

private:
    // The view is closed and everything it disabled is back.
    void verifyClosed()
    {
    // A failing check returns from this helper only, not from the test that called it; both
    // callers make it their last step.
    QVERIFY(!w->mnuHighScore->isChecked());
    QVERIFY(w->picHighScore->isHidden());
    QVERIFY(!w->highScoreShown);
    QVERIFY(!w->keyPreview());
    QVERIFY(commandsEnabled());
    QVERIFY(w->mnuHighScore->isEnabled());
    }
    bool commandsEnabled() const
    {
        return w->cmdStart->isEnabled() && w->cmdQuit->isEnabled() && w->mnuStart->isEnabled()
            && w->mnuCourseK->isEnabled() && w->HScroll1->isEnabled() && w->mnuAbout->isEnabled();
    }
    // Not the negation of commandsEnabled(): with some commands on and others off both return
    // false, so a half-switched window fails either check.
    bool commandsDisabled() const
    {
        return !w->cmdStart->isEnabled() && !w->cmdQuit->isEnabled() && !w->mnuStart->isEnabled()
            && !w->mnuCourseK->isEnabled() && !w->HScroll1->isEnabled() && !w->mnuAbout->isEnabled();
    }

    std::unique_ptr<WindowFixture> m_fixture;
    // Points into m_fixture, so it is valid only from init() to cleanup().
    frmMain *w = nullptr;
};

void HighScoreViewTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void HighScoreViewTest::cleanup()
{
    // Cleared first, so that the pointer does not outlive the window that reset() destroys.
    w = nullptr;
    m_fixture.reset();
}

void HighScoreViewTest::viewDrawsTheLoadedRankingInColumns()
{
    w->mnuHighScore->trigger();
    QStringList expected;
    for (const ViewLine &line : highScoreViewLines(w->hsTable))
        for (const ViewField &field : line)
            expected << field.text;
    QCOMPARE(textsOf(w->picHighScore), expected);
    QVERIFY(expected.contains(QStringLiteral("    アルファベット 初級")));

    // The fields of the ten rows start in the same columns, each as wide as
    // the font's average character.
    const auto &drawn = w->picHighScore->drawnTexts();
    // Text positions are percentages of the box's size, so a character width in pixels is
    // multiplied by 100 and divided by the box's width.
    const double column = QFontMetricsF(w->picHighScore->font()).averageCharWidth() * 100.0
        / w->picHighScore->width();
    const double line = w->picHighScore->textHeight(QString());
    for (int row = 0; row < 10; ++row) {
        // Blank lines record no text, so two texts come before the rows, and each row adds rank,
        // name, date and score: the tenth row starts at index 38.
        const int first = 2 + row * 4;  // after the heading and the titles
        QCOMPARE(drawn[first].x, 0.0);
        // The name stands at column 5 of its view line, counted from one, so it is drawn four
        // character widths from the left edge; likewise 13 gives 12 and 20 gives 19.
        QVERIFY(qAbs(drawn[first + 1].x - 4 * column) < 1e-9);
        QVERIFY(qAbs(drawn[first + 2].x - 12 * column) < 1e-9);
        QVERIFY(qAbs(drawn[first + 3].x - 19 * column) < 1e-9);
        QVERIFY(qAbs(drawn[first].y - (5 + row) * line) < 1e-9);
    }

    // On screen: the heading in the level colour, nothing below the last row.
    const QImage shot = w->picHighScore->grab().toImage();
    // One and a half line heights down is the middle of the second line, where the heading stands
    // under a blank one.
    const int headingRow = int(1.5 * line * shot.height() / 100.0);
    bool green = false;
    for (int x = 0; x < shot.width(); ++x)
        green = green || QColor(shot.pixel(x, headingRow)).green() > 200;
    QVERIFY(green);
    // The table takes 15 lines, five of heading and ten of ranking; one percent more keeps the
    // scan clear of the last row's edge.
    const int belowTable = int((15 * line + 1) * shot.height() / 100.0);
    for (int y = belowTable; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 2)
            QCOMPARE(QColor(shot.pixel(x, y)), QColor(0, 0, 0));
}

void HighScoreViewTest::nameIsShownOnlyAsFarAsItFitsBeforeTheDate_data()
{
    QTest::addColumn<QString>("name");
    // The name has the eight columns between 4 and 12. Full-width characters take more room than
    // half-width ones, so of two names with six characters one may be cut and the other not.
    QTest::addColumn<bool>("whole");  // shown whole, or cut
    QTest::newRow("six full-width characters") << QStringLiteral("山田太郎花子") << false;
    QTest::newRow("full-width letters and digits") << QStringLiteral("ＡＢＣ１２３") << false;
    QTest::newRow("six half-width letters") << QStringLiteral("Kawasa") << true;
    QTest::newRow("half-width kana") << QStringLiteral("ﾔﾏﾀﾞﾀﾛ") << true;
}

// Every field starts at its own column whatever the name holds; the file
// keeps the whole name.
void HighScoreViewTest::nameIsShownOnlyAsFarAsItFitsBeforeTheDate()
{
    QFETCH(QString, name);
    QFETCH(bool, whole);
    QByteArray bytes = fixture(QStringLiteral("HSA_LV1.reset.DAT"));
    // Replaces the name in every row of the default file, so that all ten rows are tried.
    bytes.replace("*****", toShiftJis(name));
    QVERIFY(writeBytes(m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT")), bytes));
    // Loads the file just written; the view draws the table in memory, so this has to come before
    // it is opened.
    w->LevelSetUp1();
    w->mnuHighScore->trigger();

    const auto &drawn = w->picHighScore->drawnTexts();
    const double column = QFontMetricsF(w->picHighScore->font()).averageCharWidth() * 100.0
        / w->picHighScore->width();
    for (int row = 0; row < 10; ++row) {
        const int first = 2 + row * 4;  // after the heading and the titles
        const PictureBox::DrawnText &shownName = drawn[first + 1];
        QVERIFY(qAbs(shownName.x - 4 * column) < 1e-9);
        QVERIFY(qAbs(drawn[first + 2].x - 12 * column) < 1e-9);
        QVERIFY(qAbs(drawn[first + 3].x - 19 * column) < 1e-9);
        // Strictly less: a name that ends exactly where the date begins would already touch it.
        QVERIFY2(shownName.x + w->picHighScore->textWidth(shownName.text) < drawn[first + 2].x,
                 qPrintable(shownName.text));
        // Needed beside the next check, because every string starts with the empty one.
        QVERIFY(!shownName.text.isEmpty());
        QVERIFY(name.startsWith(shownName.text));
        QCOMPARE(shownName.text == name, whole);
    }
    QCOMPARE(fileBytes(m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT"))), bytes);
}

void HighScoreViewTest::menuEntryShowsAndHidesTheView()
{
    w->mnuHighScore->trigger();
    QVERIFY(w->mnuHighScore->isChecked());
    QVERIFY(!w->picHighScore->isHidden());
    QVERIFY(w->highScoreShown);
    QVERIFY(w->keyPreview());
    QVERIFY(commandsDisabled());
    // The entry that opened the view must stay usable while the other commands are off, since it
    // also closes it.
    QVERIFY(w->mnuHighScore->isEnabled());

    w->mnuHighScore->trigger();
    verifyClosed();
}

void HighScoreViewTest::escapeClosesTheViewOnly()
{
    // Esc with the view hidden does nothing.
    typeKey(w, Qt::Key_Escape, QStringLiteral("\x1b"));
    QVERIFY(commandsEnabled());

    w->mnuHighScore->trigger();
    // Typed characters are not judged: no game runs.
    typeKey(w, Qt::Key_A, QStringLiteral("a"));
    // A judged key could have counted as a miss.
    QCOMPARE(int(w->missCount), 0);
    typeKey(w, Qt::Key_Escape, QStringLiteral("\x1b"));
    verifyClosed();
}

void HighScoreViewTest::showingAgainDrawsTheNewRanking()
{
    w->mnuHighScore->trigger();
    // Closes the view again, so that the third trigger below opens it afresh and has to draw the
    // changed table.
    w->mnuHighScore->trigger();
    // A game of 61 enters the default ranking as the tenth.
    w->score = 61;
    m_fixture->dialogs.inputAnswers = {QStringLiteral("Winner")};
    // Takes the scripted name and puts the score into the table while the view is hidden.
    w->EnterRanking();
    w->mnuHighScore->trigger();
    const QStringList texts = textsOf(w->picHighScore);
    // The last three texts are the tenth row without its rank; 61 is padded to four characters.
    QCOMPARE(texts.mid(texts.size() - 3), (QStringList{"Winner", "12/20", "  61"}));
}

void HighScoreViewTest::labelClicksWhileShownLeaveTheDrawingAlone()
{
    w->mnuHighScore->trigger();
    const QStringList drawn = textsOf(w->picHighScore);
    const QImage canvas = w->picHighScore->canvas();
    // Written before the click, so that finding this name in the table afterwards proves the click
    // loaded the other course's file.
    QVERIFY(writeBytes(m_fixture->dir.filePath(QStringLiteral("HSK_LV1.DAT")), customRanking("Kana")));
    QTest::mouseClick(w->lblCourse, Qt::LeftButton);
    QCOMPARE(w->currentCourse, COURSE_K);
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("Kana"));
    QTest::mouseClick(w->lblLevel, Qt::LeftButton);
    QCOMPARE(w->currentLevel, LEVEL_2);
    QCOMPARE(textsOf(w->picHighScore), drawn);
    // The texts alone would not show a repaint that recorded nothing, so the pixels are compared
    // as well.
    QCOMPARE(w->picHighScore->canvas(), canvas);
    QVERIFY(w->mnuHighScore->isChecked());
    QVERIFY(commandsDisabled());
}

void HighScoreViewTest::resetAsksFirstAndRewritesOnlyTheCurrentFile()
{
    const QString current = m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT"));
    const QString other = m_fixture->dir.filePath(QStringLiteral("HSK_LV1.DAT"));
    QVERIFY(writeBytes(current, customRanking("Mine")));
    QVERIFY(writeBytes(other, customRanking("Other")));

    // The scripted answer refuses the reset, so the file must still hold its own ranking
    // afterwards.
    m_fixture->dialogs.answers = {Dialogs::Answer::Cancel};
    w->mnuMakeHSDataFile->trigger();
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    QCOMPARE(m_fixture->dialogs.shown[0].text,
             QStringLiteral("ハイスコア ファイルを") + CR + QStringLiteral("Default に戻しますか？"));
    QCOMPARE(m_fixture->dialogs.shown[0].title, QStringLiteral("ハイスコア書き換え"));
    QCOMPARE(m_fixture->dialogs.shown[0].buttons, Dialogs::Buttons::OkCancel);
    QCOMPARE(fileBytes(current), customRanking("Mine"));

    m_fixture->dialogs.answers = {Dialogs::Answer::Ok};
    w->mnuMakeHSDataFile->trigger();
    QCOMPARE(fileBytes(current), fixture(QStringLiteral("HSA_LV1.reset.DAT")));
    QCOMPARE(fileBytes(other), customRanking("Other"));
    // The tenth score of the default ranking; a game has to beat it to enter.
    QCOMPARE(int(w->lowestRankedScore), 60);
    QVERIFY(w->picHighScore->isHidden());  // a reset draws nothing
}

void HighScoreViewTest::printEntryDoesNothing()
{
    QVERIFY(!w->mnuPrintHSDataFile->isEnabled());
    const HighScoreTable before = w->hsTable;
    // Called directly, because a disabled action does not emit its signal when triggered.
    w->mnuPrintHSDataFile_Click();
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    QCOMPARE(w->hsTable, before);
    QVERIFY(w->picHighScore->isHidden());
}

// The window needs a running QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(HighScoreViewTest)
#include "tst_highscoreview.moc"
