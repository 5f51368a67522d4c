// Loading, saving and resetting the ranking of the current course and level
// through the main window, with the real files in a scratch directory.

#include "app/frmmain.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"
#include "text/shiftjis.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(writeBytes(path, bytes));
}

}  // namespace

class HighScoreFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resetWritesTheDefaultFileAndLoadsIt();
    void resetUsesTheFileNowInTheTable();
    void saveWritesBackWhatWasRead();
    void shortFileKeepsWhatCanBeRead();
    void failedSaveTellsThePlayer();
    void chosenFileIsLoadedAtTheNextSetUp();

private:
    std::unique_ptr<WindowFixture> m_fixture;
    frmMain *w = nullptr;
};

void HighScoreFilesTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
}

void HighScoreFilesTest::cleanup()
{
    w = nullptr;
    m_fixture.reset();
}

void HighScoreFilesTest::resetWritesTheDefaultFileAndLoadsIt()
{
    // An old ranking with other scores is replaced whole.
    writeFile(m_fixture->dir.filePath("HSA_LV1.DAT"), fixture("roundtrip.in.DAT"));
    w->LevelSetUp1();
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("\"Quoted"));

    w->ResetHighScoreFile();
    QCOMPARE(fileBytes(m_fixture->dir.filePath("HSA_LV1.DAT")), fixture("HSA_LV1.reset.DAT"));
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("*****"));
    QCOMPARE(w->hsTable.entries[0].date, QByteArray("53/01/06"));
    QCOMPARE(w->hsTable.entries[0].score, QByteArray("150"));  // read back without the blank
    QCOMPARE(w->hsTable.entries[9].score, QByteArray("60"));
    QCOMPARE(w->hsNewTable, w->hsTable.entries);
    QCOMPARE(int(w->lowestRankedScore), 60);
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
}

void HighScoreFilesTest::resetUsesTheFileNowInTheTable()
{
    w->CourseSetUpK();
    w->LevelSetUp3();
    QCOMPARE(w->hsFileName, QStringLiteral("HSK_LV3.DAT"));
    // The player has pointed katakana 上級 at another file since the set-up.
    w->hsFileK3 = m_fixture->dir.filePath("mine.dat");

    w->ResetHighScoreFile();
    QCOMPARE(w->hsFileName, w->hsFileK3);
    QCOMPARE(fileBytes(w->hsFileK3), fixture("HSK_LV3.reset.DAT"));
    QCOMPARE(w->hsTable.courseName, toShiftJis(QStringLiteral("カタカナ")));
    QCOMPARE(w->hsTable.levelName, toShiftJis(QStringLiteral("上級")));
    // Only that one file is written.
    QVERIFY(!QFile::exists(m_fixture->dir.filePath("HSK_LV3.DAT")));
    QVERIFY(!QFile::exists(m_fixture->dir.filePath("HSA_LV1.DAT")));
}

void HighScoreFilesTest::saveWritesBackWhatWasRead()
{
    // Mixed leading blanks, commas, quotes, undecodable bytes and extra lines.
    writeFile(m_fixture->dir.filePath("HSA_LV1.DAT"), fixture("roundtrip.in.DAT"));
    w->LevelSetUp1();
    w->SaveHighScoreTable();
    QCOMPARE(fileBytes(m_fixture->dir.filePath("HSA_LV1.DAT")), fixture("roundtrip.expected.DAT"));

    // A value that changes is written in the form held in memory; the others stay.
    w->hsNewTable[9] = {QByteArrayLiteral("Nobody"), QByteArrayLiteral("26/12/20"),
                        QByteArrayLiteral(" 77")};
    w->SaveHighScoreTable();
    const QList<QByteArray> lines = fileBytes(m_fixture->dir.filePath("HSA_LV1.DAT")).split('\n');
    const QList<QByteArray> expected = fixture("roundtrip.expected.DAT").split('\n');
    QCOMPARE(lines.size(), 33);  // 32 lines and the empty rest after the last line end
    QCOMPARE(lines.mid(0, 29), expected.mid(0, 29));
    QCOMPARE(lines[31], QByteArray(" 77\r"));
    QCOMPARE(w->hsTable.entries[9].name, QByteArray("Nobody"));
}

void HighScoreFilesTest::shortFileKeepsWhatCanBeRead()
{
    QByteArray bytes = toShiftJis(QStringLiteral("アルファベット\r\n初級\r\n"));
    for (int i = 1; i <= 6; ++i)
        bytes += "P" + QByteArray::number(i) + "\r\n26/01/01\r\n" + QByteArray::number(500 - i) + "\r\n";
    writeFile(m_fixture->dir.filePath("HSA_LV1.DAT"), bytes);  // 20 of the 32 values
    w->LevelSetUp1();
    QCOMPARE(w->hsTable.entries[5].name, QByteArray("P6"));
    QCOMPARE(w->hsTable.entries[5].score, QByteArray("494"));
    QCOMPARE(w->hsTable.entries[6].name, QByteArray("*****"));
    QCOMPARE(w->hsTable.entries[6].score, QByteArray("90"));  // entry 7 of the default ranking
    QCOMPARE(int(w->lowestRankedScore), 60);
    // Loading never rewrites the file.
    QCOMPARE(fileBytes(m_fixture->dir.filePath("HSA_LV1.DAT")), bytes);
}

void HighScoreFilesTest::failedSaveTellsThePlayer()
{
    // A relative name is told with its full path: the player sees which folder failed.
    const QString unwritable = m_fixture->dir.filePath("no-such-folder/HSA_LV1.DAT");
    w->hsFileName = QStringLiteral("no-such-folder/HSA_LV1.DAT");
    w->SaveHighScoreTable();
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    QCOMPARE(m_fixture->dialogs.shown[0].buttons, Dialogs::Buttons::Ok);
    QVERIFY(m_fixture->dialogs.shown[0].text.contains(unwritable));
    QVERIFY(!m_fixture->dialogs.shown[0].title.isEmpty());

    // A reset that cannot write says so too, and the game still has a whole ranking.
    w->hsFileA1 = unwritable;
    w->ResetHighScoreFile();
    QCOMPARE(m_fixture->dialogs.shown.size(), 2);
    QCOMPARE(w->hsTable.entries[9].score, QByteArray("60"));
}

void HighScoreFilesTest::chosenFileIsLoadedAtTheNextSetUp()
{
    QByteArray bytes = fixture("HSA_LV1.reset.DAT");
    bytes.replace("*****", "Chosen");
    writeFile(m_fixture->dir.filePath("chosen.dat"), bytes);
    w->hsFileA1 = m_fixture->dir.filePath("chosen.dat");
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("*****"));  // not loaded at once
    w->CourseSetUpA();
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("Chosen"));
}

QTEST_MAIN(HighScoreFilesTest)
#include "tst_highscorefiles.moc"
