// What the game does with high-score files that are missing, damaged, huge,
// not files at all, or that cannot be read or written: every row names the
// outcome it checks. Common to all: no crash, no hang, a whole ranking in
// memory, the old file left as it was when a save fails, and a message that
// names the file when a game could not be recorded.

#include "app/frmmain.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"
#include "text/shiftjis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kHeading = toShiftJis(QStringLiteral("アルファベット\r\n初級\r\n"));

// Ten entries named A1..A10 scoring 100, 90, ... 10, each line ended by `end`.
QByteArray ranking(const QByteArray &end = "\r\n")
{
    QByteArray bytes = kHeading;
    if (end != "\r\n")
        bytes.replace("\r\n", end);
    for (int i = 1; i <= 10; ++i)
        bytes += "A" + QByteArray::number(i) + end + "26/01/0" + QByteArray::number(i % 10) + end
            + QByteArray::number(110 - 10 * i) + end;
    return bytes;
}

QByteArray withValue(QByteArray bytes, int line, const QByteArray &value)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines[line - 1] = value + '\r';
    return lines.join('\n');
}

qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Runs as an ordinary user for a while: permissions mean nothing to root,
// which the tests may well be running as.
class AsOrdinaryUser
{
public:
    AsOrdinaryUser()
    {
        if (geteuid() == 0)
            m_switched = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (m_switched) {
            [[maybe_unused]] const int u = seteuid(0);
            [[maybe_unused]] const int g = setegid(0);
        }
    }
    bool ok() const { return geteuid() != 0; }

private:
    bool m_switched = false;
};

}  // namespace

class HighScoreFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void missingFileGivesTheDefaultRankingAndTheFirstEntryCreatesIt();
    void damagedFileKeepsWhatCanBeReadAndSavesWhole_data();
    void damagedFileKeepsWhatCanBeReadAndSavesWhole();
    void outlandishScoreTextsDecideWhoEnters_data();
    void outlandishScoreTextsDecideWhoEnters();
    void hugeFileIsReadOnlyAsFarAsNeeded_data();
    void hugeFileIsReadOnlyAsFarAsNeeded();
    void folderAtThePathIsLeftAloneAndTheGameIsToldLost();
    void pipeAtThePathNeitherHangsNorIsReplaced();
    void unreadableFileIsNotOverwrittenByAnEntry();
    void readOnlyFolderKeepsTheOldFileAndTellsThePlayer();
    void fullDiskKeepsTheOldFileAndTellsThePlayer();

private:
    QString path() const { return m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT")); }
    // Loads the alphabet 初級 ranking again, as choosing the course does.
    void load() { w->CourseSetUpA(); }
    // Enters a finished game of `score` under the name Ann.
    void enter(int score)
    {
        w->score = qint16(score);
        m_fixture->dialogs.inputAnswers = {QStringLiteral("Ann")};
        w->EnterRanking();
    }
    QList<ScriptedDialogs::Shown> messages() const
    {
        return m_fixture->dialogs.shownOf(ScriptedDialogs::Shown::Kind::Message);
    }
    void verifyToldAboutThisFile()
    {
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages()[0].text.contains(path()), qPrintable(messages()[0].text));
    }

    std::unique_ptr<WindowFixture> m_fixture;
    frmMain *w = nullptr;
};

void HighScoreFaultsTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
    m_fixture->dialogs.shown.clear();
}

void HighScoreFaultsTest::cleanup()
{
    w = nullptr;
    m_fixture.reset();
}

void HighScoreFaultsTest::missingFileGivesTheDefaultRankingAndTheFirstEntryCreatesIt()
{
    QVERIFY(!QFile::exists(path()));
    load();
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("*****"));
    QCOMPARE(int(w->lowestRankedScore), 60);
    enter(61);
    QCOMPARE(fileBytes(path()).count("\r\n"), 32);
    QCOMPARE(fileBytes(path()).split('\n')[29], QByteArray("Ann\r"));
    QVERIFY(messages().isEmpty());
}

void HighScoreFaultsTest::damagedFileKeepsWhatCanBeReadAndSavesWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("firstName");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<QByteArray>("keptLine1");  // the first line as the save writes it back
    QTest::newRow("empty: the default ranking")
        << QByteArray() << QByteArray("*****") << 60 << toShiftJis(QStringLiteral("アルファベット"));
    QTest::newRow("20 of 32 lines: the rest from the default")
        << ranking().left(ranking().indexOf("A7")) << QByteArray("A1") << 60
        << toShiftJis(QStringLiteral("アルファベット"));
    QTest::newRow("LF line ends: read as lines, saved with CR LF")
        << ranking("\n") << QByteArray("A1") << 10 << toShiftJis(QStringLiteral("アルファベット"));
    QTest::newRow("CR line ends: one long first value, the rest from the default")
        << ranking("\r") << QByteArray("*****") << 60 << ranking("\r").chopped(1);
    QTest::newRow("a lone CR stays inside its value")
        << withValue(ranking(), 3, "A\rB") << QByteArray("A\rB") << 10
        << toShiftJis(QStringLiteral("アルファベット"));
    QTest::newRow("NUL bytes are kept")
        << withValue(ranking(), 3, QByteArray("A\0B", 3)) << QByteArray("A\0B", 3) << 10
        << toShiftJis(QStringLiteral("アルファベット"));
    QTest::newRow("bytes that are not Shift-JIS are kept")
        << withValue(withValue(ranking(), 1, "\x81\x7F\xFF"), 3, "\xA0\x80\xFD") << QByteArray("\xA0\x80\xFD")
        << 10 << QByteArray("\x81\x7F\xFF");
}

void HighScoreFaultsTest::damagedFileKeepsWhatCanBeReadAndSavesWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, firstName);
    QFETCH(int, lowest);
    QFETCH(QByteArray, keptLine1);
    QVERIFY(writeBytes(path(), bytes));
    load();
    QCOMPARE(w->hsTable.entries[0].name, firstName);
    QCOMPARE(int(w->lowestRankedScore), lowest);

    enter(500);  // a new first entry: everything read is written back below it
    const QByteArray saved = fileBytes(path());
    QCOMPARE(saved.count("\r\n"), 32);
    QVERIFY(saved.endsWith("\r\n"));
    const QList<QByteArray> lines = saved.split('\n');
    QCOMPARE(lines.size(), 33);
    QCOMPARE(lines[0], keptLine1 + '\r');
    QCOMPARE(lines[2], QByteArray("Ann\r"));
    QCOMPARE(lines[5], firstName + '\r');
    QVERIFY(messages().isEmpty());
}

void HighScoreFaultsTest::outlandishScoreTextsDecideWhoEnters_data()
{
    QTest::addColumn<QByteArray>("tenthScore");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("enters");
    QTest::newRow("99999 is more than any game: none enters")
        << QByteArray("99999") << 32767 << 32767 << false;
    QTest::newRow("-5 is less than any game: even 0 enters") << QByteArray("-5") << -5 << 0 << true;
    QTest::newRow("no number counts as 0") << QByteArray("abc") << 0 << 1 << true;
}

void HighScoreFaultsTest::outlandishScoreTextsDecideWhoEnters()
{
    QFETCH(QByteArray, tenthScore);
    QFETCH(int, lowest);
    QFETCH(int, score);
    QFETCH(bool, enters);
    QVERIFY(writeBytes(path(), withValue(ranking(), 32, tenthScore)));
    load();
    QCOMPARE(int(w->lowestRankedScore), lowest);
    QCOMPARE(w->lowestRankedScore < score, enters);
    if (enters) {
        enter(score);
        QCOMPARE(fileBytes(path()).split('\n')[29], QByteArray("Ann\r"));
        QCOMPARE(fileBytes(path()).split('\n')[31], ' ' + QByteArray::number(score) + '\r');
    }
}

void HighScoreFaultsTest::hugeFileIsReadOnlyAsFarAsNeeded_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("firstName");
    QTest::newRow("32 lines, then 100 MB more") << ranking() << QByteArray("A1");
    QTest::newRow("100 MB without a line end") << QByteArray("x") << QByteArray("*****");
}

void HighScoreFaultsTest::hugeFileIsReadOnlyAsFarAsNeeded()
{
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, firstName);
    QVERIFY(writeBytes(path(), start));
    QVERIFY(QFile::resize(path(), qint64(100) << 20));  // the rest reads as NUL bytes
    const qint64 before = bytesReadSoFar();
    load();
    const qint64 read = bytesReadSoFar() - before;
    QCOMPARE(w->hsTable.entries[0].name, firstName);
    if (before >= 0)
        QVERIFY2(read < (qint64(4) << 20), qPrintable(QStringLiteral("%1 bytes read").arg(read)));
    QCOMPARE(QFileInfo(path()).size(), qint64(100) << 20);  // loading leaves it alone
}

void HighScoreFaultsTest::folderAtThePathIsLeftAloneAndTheGameIsToldLost()
{
    QVERIFY(QDir(m_fixture->dir.path()).mkdir(QStringLiteral("HSA_LV1.DAT")));
    load();
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("*****"));
    enter(61);
    verifyToldAboutThisFile();
    QVERIFY(QFileInfo(path()).isDir());
}

void HighScoreFaultsTest::pipeAtThePathNeitherHangsNorIsReplaced()
{
    QCOMPARE(mkfifo(QFile::encodeName(path()).constData(), 0644), 0);
    load();  // opening a pipe for reading would wait for a writer forever
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("*****"));
    enter(61);
    verifyToldAboutThisFile();
    struct stat status {};
    QCOMPARE(stat(QFile::encodeName(path()).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
}

void HighScoreFaultsTest::unreadableFileIsNotOverwrittenByAnEntry()
{
    QVERIFY(writeBytes(path(), ranking()));
    QCOMPARE(chmod(QFile::encodeName(path()).constData(), 0), 0);
    QCOMPARE(chmod(QFile::encodeName(m_fixture->dir.path()).constData(), 0777), 0);
    {
        AsOrdinaryUser user;
        QVERIFY2(user.ok(), "cannot drop root for this test");
        load();
        QCOMPARE(w->hsTable.entries[0].name, QByteArray("*****"));
        enter(61);
    }
    verifyToldAboutThisFile();
    QCOMPARE(fileBytes(path()), ranking());
    // A reset is the player's own choice, and may replace it.
    m_fixture->dialogs.shown.clear();
    w->ResetHighScoreFile();
    QVERIFY(messages().isEmpty());
    QCOMPARE(fileBytes(path()), fixture(QStringLiteral("HSA_LV1.reset.DAT")));
}

void HighScoreFaultsTest::readOnlyFolderKeepsTheOldFileAndTellsThePlayer()
{
    QVERIFY(writeBytes(path(), ranking()));
    QCOMPARE(chmod(QFile::encodeName(m_fixture->dir.path()).constData(), 0555), 0);
    {
        AsOrdinaryUser user;
        QVERIFY2(user.ok(), "cannot drop root for this test");
        load();
        QCOMPARE(w->hsTable.entries[0].name, QByteArray("A1"));
        enter(61);
    }
    QCOMPARE(chmod(QFile::encodeName(m_fixture->dir.path()).constData(), 0755), 0);
    verifyToldAboutThisFile();
    QCOMPARE(fileBytes(path()), ranking());
}

void HighScoreFaultsTest::fullDiskKeepsTheOldFileAndTellsThePlayer()
{
    // A disk that fills up half-way through the save: the file-size limit
    // stops the write the way a full disk does.
    QVERIFY(writeBytes(path(), ranking()));
    load();
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 100;
    std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    enter(61);
    setrlimit(RLIMIT_FSIZE, &saved);
    verifyToldAboutThisFile();
    QCOMPARE(fileBytes(path()), ranking());
}

QTEST_MAIN(HighScoreFaultsTest)
#include "tst_highscorefaults.moc"
