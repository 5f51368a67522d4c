// What the game does with high-score files that are missing, damaged, huge,
// not files at all, or that cannot be read or written: every row names the
// outcome it checks. Common to all: no crash, no hang, a whole ranking in
// memory, the old file left as it was when a save fails, and a message that
// names the file when a game could not be recorded.

#include "app/frmmain.h"
#include "highscore/lockholder.h"
#include "highscore/nonregularfiles.h"
#include "support/ordinaryuser.h"
#include "highscore/ranking.h"
#include "highscore/rankingfile.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"
#include "text/shiftjis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The byte count of the process's address space, from /proc/self/status.
qint64 addressSpaceBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Unmounts what the test mounted, however the test ends.
struct Unmount
{
    QByteArray where;
    ~Unmount()
    {
        if (!where.isEmpty())
            ::umount2(where.constData(), MNT_DETACH);
    }
};

QByteArrayList namesIn(const QByteArray &bytes)
{
    QByteArrayList names;
    for (const HighScoreEntry &entry : parseHighScoreFile(bytes, HighScoreTable{}).table.entries)
        names << entry.name;
    return names;
}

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
    void resetOntoAPipeLeavesIt();
    void terminalLinkedAtThePathDoesNotBlockLoading();
    void entryGoesIntoTheRankingAsTheFileHoldsItNow_data();
    void entryGoesIntoTheRankingAsTheFileHoldsItNow();
    void fileThatBecameUnreadableIsNotOverwrittenByAnEntry();
    void plantedLinkInASharedFolderIsNotFollowed_data();
    void plantedLinkInASharedFolderIsNotFollowed();
    void linksAnywhereOnThePathFollowOneRule_data();
    void linksAnywhereOnThePathFollowOneRule();
    void playersOwnLinkKeepsWorking();
    void saveKeepsTheGroupAndModeOfTheReplacedFile();
    void onlyTheGamesOwnLeftoversAreRemoved_data();
    void onlyTheGamesOwnLeftoversAreRemoved();
    void leftoversStayWhileAnotherWindowHoldsTheLock();
    void anotherGamesLock_data();
    void anotherGamesLock();
    void anotherWindowsEntryAtTheMomentOfLockingIsKept();
    void nothingBesideTheRankingCanStopAnEntry_data();
    void nothingBesideTheRankingCanStopAnEntry();
    void lockIsThePlayersAlone_data();
    void lockIsThePlayersAlone();
    void linkToAFolderNamedInShiftJisWorksLikeAnyOther();
    void folderWhoseNameIsNotUtf8WorksLikeAnyOther();
    void unreadableFileIsNotOverwrittenByAnEntry();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void readOnlyFileIsLeftAloneAndThePlayerTold_data();
    void readOnlyFileIsLeftAloneAndThePlayerTold();
    void fullDiskKeepsTheOldFileAndSaysSo_data();
    void fullDiskKeepsTheOldFileAndSaysSo();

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
    void verifyToldWhy(const QString &reason)
    {
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages()[0].text.contains(reason), qPrintable(messages()[0].text));
    }
    // After a game that could not be recorded the window goes on with the
    // ranking the file holds, not one with the game in it.
    void verifyWindowShowsTheFile(const QString &file)
    {
        const HighScoreTable held = parseHighScoreFile(fileBytes(file), HighScoreTable{}).table;
        QCOMPARE(asRead(w->hsTable), held);
        QCOMPARE(w->hsNewTable, w->hsTable.entries);
        QCOMPARE(int(w->lowestRankedScore), int(roundedScoreValue(held.entries.back().score)));
    }
    // Makes the fixture's folder one an ordinary user may enter.
    void openFolderToOthers(mode_t mode = 0755)
    {
        QCOMPARE(chmod(QFile::encodeName(m_fixture->dir.path()).constData(), mode), 0);
    }

    std::unique_ptr<WindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_runtime;  // the player's runtime folder, mode 0700
    frmMain *w = nullptr;
};

void HighScoreFaultsTest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
    m_fixture->dialogs.shown.clear();
}

void HighScoreFaultsTest::cleanup()
{
    RankingLock::setBeforeTaking({});
    w = nullptr;
    m_fixture.reset();
    qunsetenv("XDG_RUNTIME_DIR");
    m_runtime.reset();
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
    QVERIFY2(before >= 0, "/proc/self/io cannot be read: how much was read is unknown");
    load();
    const qint64 after = bytesReadSoFar();
    QVERIFY2(after >= 0, "/proc/self/io cannot be read: how much was read is unknown");
    QCOMPARE(w->hsTable.entries[0].name, firstName);
    const qint64 read = after - before;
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

void HighScoreFaultsTest::resetOntoAPipeLeavesIt()
{
    // A reset writes even over an unread file: never over a pipe.
    QCOMPARE(mkfifo(QFile::encodeName(path()).constData(), 0644), 0);
    w->ResetHighScoreFile();
    verifyToldAboutThisFile();
    QCOMPARE(fileKindAt(path()), mode_t(S_IFIFO));
    QCOMPARE(w->hsTable.entries[9].score, QByteArray("60"));
}

void HighScoreFaultsTest::terminalLinkedAtThePathDoesNotBlockLoading()
{
    // Reading a terminal would wait for 32 lines typed into it: no window.
    int terminal = -1;
    QVERIFY(makeNonRegularFile(NonRegular::LinkToTerminal, path(), &terminal));
    alarm(20);  // a load that waits ends the test as a failure, not a hang
    load();
    alarm(0);
    close(terminal);
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("*****"));
    enter(61);
    verifyToldAboutThisFile();
    QCOMPARE(fileKindAt(path()), mode_t(S_IFLNK));
}

void HighScoreFaultsTest::entryGoesIntoTheRankingAsTheFileHoldsItNow_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<QByteArrayList>("names");  // the file's names afterwards
    QTest::addColumn<int>("lowest");
    QTest::addColumn<bool>("told");  // that the place the end message promised was taken
    // The other window entered B1 (95) and B2 (15) after this one loaded A1..A10.
    QTest::newRow("the other window's entries stay")
        << 50 << QByteArrayList{"A1", "B1", "A2", "A3", "A4", "A5", "A6", "Ann", "A7", "A8"} << 30 << false;
    QTest::newRow("a game the ranking no longer takes is not entered, and the player is told")
        << 12 << QByteArrayList{"A1", "B1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "B2"} << 15 << true;
}

// Two windows on one folder: each loaded the file before the other entered.
void HighScoreFaultsTest::entryGoesIntoTheRankingAsTheFileHoldsItNow()
{
    QFETCH(int, score);
    QFETCH(QByteArrayList, names);
    QFETCH(int, lowest);
    QFETCH(bool, told);
    QVERIFY(writeBytes(path(), ranking()));
    load();
    QCOMPARE(int(w->lowestRankedScore), 10);
    // Meanwhile another window enters two games.
    HighScoreTable now = parseHighScoreFile(ranking(), HighScoreTable{}).table;
    HighScoreEntries shifted = now.entries;
    shifted = insertIntoRanking(now.entries, shifted, 2, {"B1", "26/01/01", " 95"});
    now.entries = shifted;
    shifted = insertIntoRanking(now.entries, shifted, 10, {"B2", "26/01/02", " 15"});
    now.entries = shifted;
    QVERIFY(writeBytes(path(), serialiseHighScoreTable(now)));

    enter(score);
    if (told) {
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages()[0].text.contains(QStringLiteral("登録されませんでした")), qPrintable(messages()[0].text));
        QCOMPARE(messages()[0].title, QStringLiteral("ハイスコア ランキング"));
    } else {
        QVERIFY(messages().isEmpty());
    }
    const HighScoreTable saved = parseHighScoreFile(fileBytes(path()), HighScoreTable{}).table;
    QByteArrayList savedNames;
    for (const HighScoreEntry &entry : saved.entries)
        savedNames << entry.name;
    QCOMPARE(savedNames, names);
    // The window goes on with that ranking.
    QCOMPARE(asRead(w->hsTable), saved);
    QCOMPARE(w->hsNewTable, w->hsTable.entries);
    QCOMPARE(int(w->lowestRankedScore), lowest);
}

void HighScoreFaultsTest::fileThatBecameUnreadableIsNotOverwrittenByAnEntry()
{
    QVERIFY(writeBytes(path(), ranking()));
    QCOMPARE(chmod(QFile::encodeName(m_fixture->dir.path()).constData(), 0777), 0);
    {
        AsOrdinaryUser user;
        QVERIFY2(user.ok(), "cannot drop root for this test");
        load();
        QCOMPARE(w->hsTable.entries[0].name, QByteArray("A1"));
    }
    // Between the load and the entry the file stops being readable.
    QCOMPARE(chmod(QFile::encodeName(path()).constData(), 0), 0);
    {
        AsOrdinaryUser user;
        enter(61);
    }
    verifyToldAboutThisFile();
    QCOMPARE(fileBytes(path()), ranking());
}

void HighScoreFaultsTest::plantedLinkInASharedFolderIsNotFollowed_data()
{
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<bool>("reset");
    QTest::newRow("a link to the player's file, an entry") << false << false;
    QTest::newRow("a link to the player's file, a reset") << false << true;
    QTest::newRow("a dangling link, a reset") << true << true;
}

// Another user plants the ranking's name in a folder everybody may write
// (mode 1777), as a link to a file of the player's: nothing is written
// through it, and the player is told which file was not saved.
void HighScoreFaultsTest::plantedLinkInASharedFolderIsNotFollowed()
{
    QFETCH(bool, dangling);
    QFETCH(bool, reset);
    const QString shared = m_fixture->dir.filePath(QStringLiteral("shared"));
    const QString victim = m_fixture->dir.filePath(QStringLiteral("bashrc"));
    QVERIFY(QDir(m_fixture->dir.path()).mkdir(QStringLiteral("shared")));
    QCOMPARE(chmod(QFile::encodeName(shared).constData(), 01777), 0);
    QCOMPARE(chmod(QFile::encodeName(m_fixture->dir.path()).constData(), 0755), 0);
    if (!dangling)
        QVERIFY(writeBytes(victim, "the player's own lines\n"));
    const QString planted = shared + QStringLiteral("/HSA_LV1.DAT");
    {
        AsOrdinaryUser nobody;
        QVERIFY2(nobody.ok(), "cannot become another user for this test");
        QCOMPARE(symlink(QFile::encodeName(victim).constData(), QFile::encodeName(planted).constData()), 0);
    }
    w->hsFileA1 = planted;
    load();
    if (reset)
        w->ResetHighScoreFile();
    else
        enter(500);
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages()[0].text.contains(planted), qPrintable(messages()[0].text));
    QCOMPARE(fileKindAt(planted), mode_t(S_IFLNK));
    if (dangling)
        QVERIFY(!QFileInfo::exists(victim));
    else
        QCOMPARE(fileBytes(victim), QByteArray("the player's own lines\n"));
}

void HighScoreFaultsTest::linksAnywhereOnThePathFollowOneRule_data()
{
    QTest::addColumn<bool>("folderPart");   // the link stands for a folder on the path, not the file
    QTest::addColumn<bool>("nobodysLink");  // made by another user, not the player
    QTest::addColumn<int>("folderMode");    // of the folder the link stands in
    QTest::addColumn<bool>("nobodysFolder");
    QTest::addColumn<bool>("followed");
    QTest::newRow("another user's link for a folder, in a shared folder (1777): not followed")
        << true << true << 01777 << false << false;
    QTest::newRow("the player's link for a folder, in another user's shared folder (1777): not followed")
        << true << false << 01777 << true << false;
    QTest::newRow("the player's link for the file, in another user's shared folder (1777): not followed")
        << false << false << 01777 << true << false;
    QTest::newRow("the player's link for the file, in the player's folder anyone may write (0777): not followed")
        << false << false << 0777 << false << false;
    QTest::newRow("the player's link for a folder, in the player's own folder: followed")
        << true << false << 0755 << false << true;
}

// A ranking chosen as shared/sub/HSA_LV1.DAT (or shared/HSA_LV1.DAT) where
// the link leads to the player's own ranking folder (or file): followed only
// where nobody else could have made it or swapped it, wherever on the path
// it stands. Another user is nobody.
void HighScoreFaultsTest::linksAnywhereOnThePathFollowOneRule()
{
    QFETCH(bool, folderPart);
    QFETCH(bool, nobodysLink);
    QFETCH(int, folderMode);
    QFETCH(bool, nobodysFolder);
    QFETCH(bool, followed);
    if ((nobodysLink || nobodysFolder) && geteuid() != 0)
        QSKIP("another user's link or folder needs root to make");
    openFolderToOthers();
    const QString home = m_fixture->dir.filePath(QStringLiteral("home"));
    const QString shared = m_fixture->dir.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(home) && QDir().mkdir(shared));
    QVERIFY(writeBytes(home + QStringLiteral("/HSA_LV1.DAT"), ranking()));
    QCOMPARE(chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
    if (nobodysFolder)
        QCOMPARE(chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);

    const QString link = shared + (folderPart ? QStringLiteral("/sub") : QStringLiteral("/HSA_LV1.DAT"));
    const QByteArray target = QFile::encodeName(folderPart ? home : home + QStringLiteral("/HSA_LV1.DAT"));
    if (nobodysLink) {
        AsOrdinaryUser nobody;
        QVERIFY2(nobody.ok(), "cannot become another user for this test");
        QCOMPARE(symlink(target.constData(), QFile::encodeName(link).constData()), 0);
    } else {
        QCOMPARE(symlink(target.constData(), QFile::encodeName(link).constData()), 0);
    }
    const QString chosen = folderPart ? link + QStringLiteral("/HSA_LV1.DAT") : link;
    w->hsFileA1 = chosen;
    load();
    enter(500);
    QCOMPARE(fileKindAt(link), mode_t(S_IFLNK));
    if (followed) {
        QVERIFY(messages().isEmpty());
        QCOMPARE(fileBytes(home + QStringLiteral("/HSA_LV1.DAT")).split('\n').value(2), QByteArray("Ann\r"));
    } else {
        verifyToldWhy(chosen);
        verifyToldWhy(QStringLiteral("リンク"));
        QCOMPARE(fileBytes(home + QStringLiteral("/HSA_LV1.DAT")), ranking());
    }
}

void HighScoreFaultsTest::playersOwnLinkKeepsWorking()
{
    const QString mine = m_fixture->dir.filePath(QStringLiteral("mine.DAT"));
    QVERIFY(writeBytes(mine, ranking()));
    QCOMPARE(symlink("mine.DAT", QFile::encodeName(path()).constData()), 0);
    load();
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("A1"));
    enter(500);
    QVERIFY(messages().isEmpty());
    QCOMPARE(fileKindAt(path()), mode_t(S_IFLNK));
    QCOMPARE(fileBytes(mine).split('\n')[2], QByteArray("Ann\r"));
    w->ResetHighScoreFile();
    QCOMPARE(fileKindAt(path()), mode_t(S_IFLNK));
    QCOMPARE(fileBytes(mine), fixture(QStringLiteral("HSA_LV1.reset.DAT")));
}

void HighScoreFaultsTest::saveKeepsTheGroupAndModeOfTheReplacedFile()
{
    QVERIFY2(geteuid() == 0, "giving a file another group needs root here");
    QVERIFY(writeBytes(path(), ranking()));
    const QByteArray name = QFile::encodeName(path());
    QCOMPARE(chown(name.constData(), uid_t(-1), 65534), 0);
    QCOMPARE(chmod(name.constData(), 0640), 0);
    load();
    enter(61);
    QVERIFY(messages().isEmpty());
    struct stat saved {};
    QCOMPARE(stat(name.constData(), &saved), 0);
    QVERIFY(fileBytes(path()).contains("\r\nAnn\r\n"));
    QCOMPARE(int(saved.st_gid), 65534);
    QCOMPARE(int(saved.st_mode & 07777), 0640);
}

void HighScoreFaultsTest::onlyTheGamesOwnLeftoversAreRemoved_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("an entry") << false;
    QTest::newRow("a reset") << true;
}

// A save cut short leaves a hidden file of the game's own mark beside the
// ranking; the next entry or reset removes those, and never a copy the
// player made of the ranking, whatever it is called.
void HighScoreFaultsTest::onlyTheGamesOwnLeftoversAreRemoved()
{
    QFETCH(bool, reset);
    const QStringList leftovers{QStringLiteral(".HSA_LV1.DAT.kestrava-a1B2c3"),
                                QStringLiteral(".HSA_LV1.DAT.kestrava-ZZZZZZ")};
    const QStringList players{
        QStringLiteral("HSA_LV1.DAT.backup"), QStringLiteral("HSA_LV1.DAT.before"),
        QStringLiteral("HSA_LV1.DAT.202612"),  // a careful player's copies before a reset
        QStringLiteral("HSA_LV1.DAT.a1B2c3"),  // not the game's mark, however random it looks
        QStringLiteral("HSA_LV1.DAT.kestrava-a1B2c3"),  // not hidden
        QStringLiteral(".HSA_LV1.DAT.kestrava-abc"), QStringLiteral(".HSA_LV1.DAT.kestrava-a1B2c3d"),
        QStringLiteral(".HSA_LV1.DAT.kestrava-a1-2c3"), QStringLiteral(".HSA_LV2.DAT.kestrava-a1B2c3"),
        QStringLiteral(".HSA_LV1.DATXkestrava-a1B2c3"), QStringLiteral("notes.txt")};
    for (const QString &name : leftovers + players)
        QVERIFY(writeBytes(m_fixture->dir.filePath(name), ranking() + name.toUtf8()));
    // The mark on what is not a regular file of the player's: left alone too.
    const QString pipe = m_fixture->dir.filePath(QStringLiteral(".HSA_LV1.DAT.kestrava-pIpE00"));
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    QStringList kept = players;
    if (geteuid() == 0) {
        const QString others = QStringLiteral(".HSA_LV1.DAT.kestrava-n0B0dy");
        QVERIFY(writeBytes(m_fixture->dir.filePath(others), ranking()));
        QCOMPARE(chown(QFile::encodeName(m_fixture->dir.filePath(others)).constData(), 65534, 65534), 0);
        kept << others;
    }

    load();
    if (reset)
        w->ResetHighScoreFile();
    else
        enter(61);
    QVERIFY(messages().isEmpty());
    for (const QString &name : players)
        QVERIFY2(fileBytes(m_fixture->dir.filePath(name)) == ranking() + name.toUtf8(), qPrintable(name));
    for (const QString &name : leftovers)
        QVERIFY2(!QFile::exists(m_fixture->dir.filePath(name)), qPrintable(name));
    QCOMPARE(fileKindAt(pipe), mode_t(S_IFIFO));
    const QStringList left = QDir(m_fixture->dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(left.size(), kept.size() + 2);  // and the pipe and the ranking
}

// A leftover may be a save in progress in the window that holds the lock.
void HighScoreFaultsTest::leftoversStayWhileAnotherWindowHoldsTheLock()
{
    QVERIFY(writeBytes(path(), ranking()));
    load();
    const RankingFile other(path());
    QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
    const QString leftover = m_fixture->dir.filePath(QStringLiteral(".HSA_LV1.DAT.kestrava-a1B2c3"));
    QVERIFY(writeBytes(leftover, ranking()));
    enter(61);  // waits a moment for the lock, then gives up and says so
    verifyToldAboutThisFile();
    verifyToldWhy(QStringLiteral("書き込み中"));
    QVERIFY(QFile::exists(leftover));
    QCOMPARE(fileBytes(path()), ranking());
    verifyWindowShowsTheFile(path());
}

void HighScoreFaultsTest::anotherGamesLock_data()
{
    QTest::addColumn<int>("holdMs");   // how long the other game keeps the lock; -1: until it ends
    QTest::addColumn<bool>("killed");  // it is killed at once, holding the lock
    QTest::addColumn<bool>("enters");
    QTest::newRow("another window holding it a moment: this one waits its turn") << 500 << false << true;
    QTest::newRow("a game killed while holding it: taken over at once") << -1 << true << true;
    QTest::newRow("another game holding it past the wait: nothing written, the player told")
        << -1 << false << false;
}

// Another game of the player's holds the ranking's lock, and enters its own
// game (B1) just before it lets go: an entry here waits for that and keeps it.
void HighScoreFaultsTest::anotherGamesLock()
{
    QFETCH(int, holdMs);
    QFETCH(bool, killed);
    QFETCH(bool, enters);
    QVERIFY(writeBytes(path(), ranking()));
    load();
    const QByteArray where = RankingFile(path()).lockedAt();
    QVERIFY(!where.isEmpty());
    HighScoreTable theirs = parseHighScoreFile(ranking(), HighScoreTable{}).table;
    theirs.entries = insertIntoRanking(theirs.entries, theirs.entries, 1, {"B1", "26/01/01", " 200"});
    LockHolder other(where, holdMs, QFile::encodeName(path()), serialiseHighScoreTable(theirs));
    QVERIFY(other.held());
    if (killed)
        other.kill();
    enter(61);
    if (enters) {
        QVERIFY2(messages().isEmpty(), messages().isEmpty() ? "" : qPrintable(messages()[0].text));
        const QByteArrayList names = namesIn(fileBytes(path()));
        QVERIFY2(names.contains("Ann"), names.join(' ').constData());
        QCOMPARE(names.front(), killed ? QByteArray("A1") : QByteArray("B1"));
    } else {
        verifyToldWhy(QStringLiteral("書き込み中"));
        QCOMPARE(fileBytes(path()), ranking());
        verifyWindowShowsTheFile(path());
    }
}

// The other window's entry is played at the moment this window takes the
// ranking's lock, every time it does: had this window let go of the lock
// after its read and taken it anew for its write, the other's second entry
// would fall between them and be lost.
void HighScoreFaultsTest::anotherWindowsEntryAtTheMomentOfLockingIsKept()
{
    QVERIFY(writeBytes(path(), ranking()));
    load();
    int theirs = 0;
    RankingLock::setBeforeTaking([&] {
        HighScoreTable now = parseHighScoreFile(fileBytes(path()), HighScoreTable{}).table;
        ++theirs;
        now.entries = insertIntoRanking(now.entries, now.entries, 1,
                                        {"B" + QByteArray::number(theirs), "26/01/01", " 200"});
        QVERIFY(writeBytes(path(), serialiseHighScoreTable(now)));
    });
    enter(61);
    RankingLock::setBeforeTaking({});
    QVERIFY(messages().isEmpty());
    QVERIFY(theirs >= 1);
    const QByteArrayList names = namesIn(fileBytes(path()));
    for (int i = 1; i <= theirs; ++i)
        QVERIFY2(names.contains("B" + QByteArray::number(i)), names.join(' ').constData());
    QVERIFY2(names.contains("Ann"), names.join(' ').constData());
}

void HighScoreFaultsTest::nothingBesideTheRankingCanStopAnEntry_data()
{
    QTest::addColumn<QString>("beside");  // what stands beside the ranking
    QTest::addColumn<bool>("swapDuringWait");
    QTest::newRow("another user's stale lock file and a pipe at .lock.rmlock") << "stale+pipe" << false;
    QTest::newRow("another user's stale lock file and a link to /dev/zero at .lock.rmlock")
        << "stale+zero" << false;
    QTest::newRow("a pipe at .lock") << "pipe" << false;
    QTest::newRow("a pipe swapped in for .lock while another window holds the lock") << "stale" << true;
    QTest::newRow("another user's lock file in a shared sticky folder") << "sticky" << false;
}

// Files any user can leave in a shared folder, named as lock files beside the
// ranking: none of them is opened, waited on or removed, none makes the entry
// fail, and reading none of them grows the game's memory.
void HighScoreFaultsTest::nothingBesideTheRankingCanStopAnEntry()
{
    QFETCH(QString, beside);
    QFETCH(bool, swapDuringWait);
    if (geteuid() != 0 && beside != QLatin1String("pipe"))
        QSKIP("another user's files need root to make");
    openFolderToOthers();
    const bool sticky = beside == QLatin1String("sticky");
    QString folder = m_fixture->dir.path();
    if (sticky) {
        // The player is nobody here, and the lock file root's, which nobody may not remove.
        folder = m_fixture->dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), 01777), 0);
    }
    const QString ranking_ = folder + QStringLiteral("/HSA_LV1.DAT");
    const QByteArray lock = QFile::encodeName(ranking_ + QStringLiteral(".lock"));
    const QByteArray rmlock = lock + ".rmlock";
    QVERIFY(writeBytes(ranking_, ranking()));
    QCOMPARE(chmod(QFile::encodeName(ranking_).constData(), 0666), 0);
    // The lock file of a game of this machine that is gone: its process is no more.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    QVERIFY(gone > 0 && waitpid(gone, nullptr, 0) == gone);
    const QByteArray staleLock = QByteArray::number(gone) + "\nkestrava\n" + QSysInfo::machineHostName().toUtf8() + '\n';
    if (beside != QLatin1String("pipe")) {
        QVERIFY(writeBytes(QFile::decodeName(lock), staleLock));
        if (!sticky)
            QCOMPARE(chown(lock.constData(), 65534, 65534), 0);
    }
    if (beside == QLatin1String("pipe") || beside == QLatin1String("stale+pipe"))
        QCOMPARE(mkfifo((beside == QLatin1String("pipe") ? lock : rmlock).constData(), 0666), 0);
    if (beside == QLatin1String("stale+zero"))
        QCOMPARE(symlink("/dev/zero", rmlock.constData()), 0);

    std::unique_ptr<AsOrdinaryUser> player;
    if (sticky)
        player = std::make_unique<AsOrdinaryUser>();
    w->hsFileA1 = ranking_;
    load();
    std::unique_ptr<LockHolder> other;
    std::thread swapper;
    if (swapDuringWait) {
        const QByteArray where = RankingFile(ranking_).lockedAt();
        other = std::make_unique<LockHolder>(where, 600);
        QVERIFY(other->held());
        swapper = std::thread([lock] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::unlink(lock.constData());
            ::mkfifo(lock.constData(), 0666);
        });
    }
    // An entry that waits ends the test as a failure, not a hang; one that
    // reads without end runs out of room long before the machine does.
    rlimit room{};
    QCOMPARE(getrlimit(RLIMIT_AS, &room), 0);
#ifndef KESTRAVA_SANITIZE  // the address sanitizer maps as it likes
    rlimit tight = room;
    tight.rlim_cur = rlim_t(addressSpaceBytes() + (qint64(1) << 30));
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
#endif
    alarm(20);
    enter(61);
    alarm(0);
    setrlimit(RLIMIT_AS, &room);
    if (swapper.joinable())
        swapper.join();
    player.reset();

    QVERIFY2(messages().isEmpty(), messages().isEmpty() ? "" : qPrintable(messages()[0].text));
    QVERIFY2(namesIn(fileBytes(ranking_)).contains("Ann"), namesIn(fileBytes(ranking_)).join(' ').constData());
    if (beside == QLatin1String("pipe") || swapDuringWait)
        QCOMPARE(fileKindAt(QFile::decodeName(lock)), mode_t(S_IFIFO));
    else
        QCOMPARE(fileBytes(QFile::decodeName(lock)), staleLock);
    if (beside == QLatin1String("stale+pipe"))
        QCOMPARE(fileKindAt(QFile::decodeName(rmlock)), mode_t(S_IFIFO));
    if (beside == QLatin1String("stale+zero"))
        QCOMPARE(fileKindAt(QFile::decodeName(rmlock)), mode_t(S_IFLNK));
}

void HighScoreFaultsTest::lockIsThePlayersAlone_data()
{
    QTest::addColumn<int>("runtimeMode");  // of $XDG_RUNTIME_DIR; -1: there is none
    QTest::addColumn<bool>("nobodys");     // the runtime folder is another user's
    QTest::addColumn<bool>("inRuntime");   // the lock is a file there, not the ranking's folder
    QTest::newRow("the player's runtime folder (0700)") << 0700 << false << true;
    QTest::newRow("a runtime folder others may enter (0755)") << 0755 << false << false;
    QTest::newRow("another user's runtime folder") << 0700 << true << false;
    QTest::newRow("no runtime folder") << -1 << false << false;
}

// The lock is a file only in a folder no one else can reach; otherwise the
// ranking's own folder is locked. Every way to the same file meets one lock.
void HighScoreFaultsTest::lockIsThePlayersAlone()
{
    QFETCH(int, runtimeMode);
    QFETCH(bool, nobodys);
    QFETCH(bool, inRuntime);
    if (nobodys && geteuid() != 0)
        QSKIP("another user's folder needs root to make");
    const QByteArray runtime = QFile::encodeName(m_runtime->path());
    if (runtimeMode < 0)
        qunsetenv("XDG_RUNTIME_DIR");
    else
        QCOMPARE(chmod(runtime.constData(), mode_t(runtimeMode)), 0);
    if (nobodys)
        QCOMPARE(chown(runtime.constData(), 65534, 65534), 0);
    QVERIFY(writeBytes(path(), ranking()));
    QCOMPARE(symlink("HSA_LV1.DAT", QFile::encodeName(m_fixture->dir.filePath(QStringLiteral("mine.DAT"))).constData()), 0);
    QCOMPARE(symlink(".", QFile::encodeName(m_fixture->dir.filePath(QStringLiteral("here"))).constData()), 0);

    const QByteArray where = RankingFile(path()).lockedAt();
    if (inRuntime) {
        QVERIFY2(where.startsWith(runtime + "/kestrava/") && where.endsWith(".lock"), where.constData());
        struct stat folder {};
        QCOMPARE(stat((runtime + "/kestrava").constData(), &folder), 0);
        QCOMPARE(int(folder.st_mode & 07777), 0700);
    } else {
        QCOMPARE(where, QFile::encodeName(m_fixture->dir.path()));
    }
    QCOMPARE(RankingFile(m_fixture->dir.filePath(QStringLiteral("mine.DAT"))).lockedAt(), where);
    QCOMPARE(RankingFile(m_fixture->dir.filePath(QStringLiteral("here/HSA_LV1.DAT"))).lockedAt(), where);
}

// The player's own link into a folder whose name a QString cannot hold: the
// file and its lock are reached through the folder itself.
void HighScoreFaultsTest::linkToAFolderNamedInShiftJisWorksLikeAnyOther()
{
    const QByteArray folder = QFile::encodeName(m_fixture->dir.path()) + "/\x93\xfa\x96\x7b\x8c\xea";
    QCOMPARE(mkdir(folder.constData(), 0755), 0);
    struct Remove
    {
        QByteArray folder;
        ~Remove() { std::filesystem::remove_all(std::filesystem::path(folder.toStdString())); }
    } remove{folder};
    QCOMPARE(symlink((folder + "/mine.DAT").constData(), QFile::encodeName(path()).constData()), 0);
    load();
    enter(61);
    QVERIFY2(messages().isEmpty(), messages().isEmpty() ? "" : qPrintable(messages()[0].text));
    QCOMPARE(fileKindAt(path()), mode_t(S_IFLNK));
    QCOMPARE(fileBytes(path()).split('\n').value(29), QByteArray("Ann\r"));
}

// Old archives unpack folder names in Shift-JIS: 日本語 here. Such a name
// does not survive a trip through a QString, so the test goes by bytes.
void HighScoreFaultsTest::folderWhoseNameIsNotUtf8WorksLikeAnyOther()
{
    const QByteArray folder = QFile::encodeName(m_fixture->dir.path()) + "/\x93\xfa\x96\x7b\x8c\xea";
    QCOMPARE(mkdir(folder.constData(), 0755), 0);
    struct Leave
    {
        QByteArray back, folder;
        ~Leave()
        {
            [[maybe_unused]] const int left = chdir(back.constData());
            std::filesystem::remove_all(std::filesystem::path(folder.toStdString()));
        }
    } leave{QFile::encodeName(m_fixture->dir.path()), folder};
    QCOMPARE(chdir(folder.constData()), 0);
    const auto savedLines = [&](const QByteArray &name) {
        QFile saved;
        const int fd = open((folder + '/' + name).constData(), O_RDONLY);
        if (fd < 0 || !saved.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArrayList();
        return saved.readAll().split('\n');
    };

    load();
    enter(61);
    QVERIFY2(messages().isEmpty(), messages().isEmpty() ? "" : qPrintable(messages()[0].text));
    QCOMPARE(savedLines("HSA_LV1.DAT").value(29), QByteArray("Ann\r"));

    w->ResetHighScoreFile();
    QVERIFY(messages().isEmpty());
    QCOMPARE(savedLines("HSA_LV1.DAT").value(29), QByteArray("*****\r"));

    // A failed save there still names a file the player can make out.
    QCOMPARE(mkdir((folder + "/HSA_LV2.DAT").constData(), 0755), 0);
    w->LevelSetUp2();
    enter(500);
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages()[0].text.contains(m_fixture->dir.path() + QLatin1Char('/'))
                 && messages()[0].text.contains(QStringLiteral("/HSA_LV2.DAT")),
             qPrintable(messages()[0].text));
}

void HighScoreFaultsTest::unreadableFileIsNotOverwrittenByAnEntry()
{
    // Its owner may write it but nobody may read it.
    QVERIFY(writeBytes(path(), ranking()));
    QCOMPARE(chmod(QFile::encodeName(path()).constData(), 0200), 0);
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

void HighScoreFaultsTest::readOnlyFolder_data()
{
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("saved");
    QTest::newRow("a file the player may not write: kept, the player told") << 0644 << false;
    QTest::newRow("a file the player may write: saved in place") << 0666 << true;
}

// A folder the player may not write (0555, root's) takes no new file beside
// the ranking; the ranking itself is written where its own mode allows.
void HighScoreFaultsTest::readOnlyFolder()
{
    QFETCH(int, fileMode);
    QFETCH(bool, saved);
    QVERIFY(writeBytes(path(), ranking()));
    const QByteArray name = QFile::encodeName(path());
    QCOMPARE(chmod(name.constData(), mode_t(fileMode)), 0);
    struct stat before {};
    QCOMPARE(stat(name.constData(), &before), 0);
    openFolderToOthers(0555);
    {
        AsOrdinaryUser user;
        QVERIFY2(user.ok(), "cannot drop root for this test");
        load();
        QCOMPARE(w->hsTable.entries[0].name, QByteArray("A1"));
        enter(61);
    }
    openFolderToOthers();
    struct stat after {};
    QCOMPARE(stat(name.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(int(after.st_mode & 07777), fileMode);
    if (saved) {
        QVERIFY2(messages().isEmpty(), messages().isEmpty() ? "" : qPrintable(messages()[0].text));
        QCOMPARE(fileBytes(path()).count("\r\n"), 32);
        QVERIFY(namesIn(fileBytes(path())).contains("Ann"));
        QCOMPARE(asRead(w->hsTable), parseHighScoreFile(fileBytes(path()), HighScoreTable{}).table);
    } else {
        verifyToldAboutThisFile();
        verifyToldWhy(QStringLiteral("読み取り専用"));
        QCOMPARE(fileBytes(path()), ranking());
        verifyWindowShowsTheFile(path());
    }
}

void HighScoreFaultsTest::readOnlyFileIsLeftAloneAndThePlayerTold_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("an entry") << false;
    QTest::newRow("a reset") << true;
}

// The player made the ranking read-only (0444) to keep it as it is: it is not
// replaced, though the folder would let the game, and root decides by the
// mode as anyone else does. The player is told why in Japanese.
void HighScoreFaultsTest::readOnlyFileIsLeftAloneAndThePlayerTold()
{
    QFETCH(bool, reset);
    QVERIFY(writeBytes(path(), ranking()));
    QCOMPARE(chmod(QFile::encodeName(path()).constData(), 0444), 0);
    load();
    if (reset)
        w->ResetHighScoreFile();
    else
        enter(61);
    verifyToldAboutThisFile();
    verifyToldWhy(QStringLiteral("読み取り専用"));
    QCOMPARE(fileBytes(path()), ranking());
    struct stat kept {};
    QCOMPARE(stat(QFile::encodeName(path()).constData(), &kept), 0);
    QCOMPARE(int(kept.st_mode & 07777), 0444);
    verifyWindowShowsTheFile(path());
}

void HighScoreFaultsTest::fullDiskKeepsTheOldFileAndSaysSo_data()
{
    QTest::addColumn<bool>("mounted");  // a real full disk, not the file size limit
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a disk that fills half-way through the save (the file size limit)")
        << false << int(EFBIG) << QStringLiteral("ファイルの大きさの上限");
    QTest::newRow("a full disk") << true << int(ENOSPC) << QStringLiteral("ディスクに空きがありません");
}

// A save that finds no room fails whole: the old file stays, the window shows
// it, and the player is told why, in Japanese and then in the system's words.
void HighScoreFaultsTest::fullDiskKeepsTheOldFileAndSaysSo()
{
    QFETCH(bool, mounted);
    QFETCH(int, error);
    QFETCH(QString, reason);
    QString file = path();
    Unmount unmount;
    if (mounted) {
        if (geteuid() != 0)
            QSKIP("a small full disk is made by mounting one, which needs root");
        const QString disk = m_fixture->dir.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkdir(disk));
        QVERIFY2(mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") == 0,
                 qPrintable(systemError(errno)));
        unmount.where = QFile::encodeName(disk);
        file = disk + QStringLiteral("/HSA_LV1.DAT");
        QVERIFY(writeBytes(file, ranking()));
        QFile filler(disk + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        w->hsFileA1 = file;
    } else {
        QVERIFY(writeBytes(file, ranking()));
    }
    load();
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    if (!mounted) {
        rlimit tight = saved;
        tight.rlim_cur = 100;
        std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    }
    enter(61);
    setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages()[0].text.contains(file), qPrintable(messages()[0].text));
    verifyToldWhy(reason);
    verifyToldWhy(systemError(error));
    QCOMPARE(fileBytes(file), ranking());
    verifyWindowShowsTheFile(file);
}

QTEST_MAIN(HighScoreFaultsTest)
#include "tst_highscorefaults.moc"
