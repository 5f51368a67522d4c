// What the game does with high-score files that are missing, damaged, huge,
// not files at all, or that cannot be read or written: every row names the
// outcome it checks. Common to all: no crash, no hang, a whole ranking in
// memory, the old file left as it was when a save fails, and a message that
// names the file when a game could not be recorded.

#include "app/frmmain.h"
#include "highscore/nonregularfiles.h"
#include "support/ordinaryuser.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"
#include "highscore/ranking.h"
#include "text/shiftjis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTest>

#include <filesystem>
#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <fcntl.h>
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
    void playersOwnLinkKeepsWorking();
    void saveKeepsTheGroupAndModeOfTheReplacedFile();
    void leftoversOfAKilledSaveAreRemovedAtTheNextSave();
    void leftoversStayWhileAnotherWindowHoldsTheLock();
    void pipeAtTheLockNameNeitherHangsNorIsUsed();
    void linkToAFolderNamedInShiftJisWorksLikeAnyOther();
    void folderWhoseNameIsNotUtf8WorksLikeAnyOther();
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
    // The other window entered B1 (95) and B2 (15) after this one loaded A1..A10.
    QTest::newRow("the other window's entries stay")
        << 50 << QByteArrayList{"A1", "B1", "A2", "A3", "A4", "A5", "A6", "Ann", "A7", "A8"} << 30;
    QTest::newRow("a game the ranking no longer takes is not entered")
        << 12 << QByteArrayList{"A1", "B1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "B2"} << 15;
}

// Two windows on one folder: each loaded the file before the other entered.
void HighScoreFaultsTest::entryGoesIntoTheRankingAsTheFileHoldsItNow()
{
    QFETCH(int, score);
    QFETCH(QByteArrayList, names);
    QFETCH(int, lowest);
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
    QVERIFY(messages().isEmpty());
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

void HighScoreFaultsTest::leftoversOfAKilledSaveAreRemovedAtTheNextSave()
{
    // Of the game's own naming (the file's name, a dot, six letters or
    // digits) and only those.
    const QStringList leftovers{QStringLiteral("HSA_LV1.DAT.a1B2c3"), QStringLiteral("HSA_LV1.DAT.ZZZZZZ")};
    const QStringList others{QStringLiteral("HSA_LV1.DAT.abc"), QStringLiteral("HSA_LV1.DAT.a1B2c3d"),
                             QStringLiteral("HSA_LV1.DAT.a1-2c3"), QStringLiteral("HSA_LV2.DAT.a1B2c3"),
                             QStringLiteral("HSA_LV1.DATXa1B2c3"), QStringLiteral("notes.txt")};
    for (const QString &name : leftovers + others)
        QVERIFY(writeBytes(m_fixture->dir.filePath(name), ranking()));
    load();
    enter(61);
    QVERIFY(messages().isEmpty());
    for (const QString &name : leftovers)
        QVERIFY2(!QFile::exists(m_fixture->dir.filePath(name)), qPrintable(name));
    for (const QString &name : others)
        QVERIFY2(QFile::exists(m_fixture->dir.filePath(name)), qPrintable(name));
    QCOMPARE(QDir(m_fixture->dir.path()).entryList(QDir::Files).size(), others.size() + 1);
}

void HighScoreFaultsTest::leftoversStayWhileAnotherWindowHoldsTheLock()
{
    const QString leftover = m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT.a1B2c3"));
    QVERIFY(writeBytes(leftover, ranking()));
    QVERIFY(writeBytes(path(), ranking()));
    load();
    QLockFile other(path() + QStringLiteral(".lock"));
    QVERIFY(other.tryLock(0));
    enter(61);  // waits a moment for the lock, then gives up and says so
    verifyToldAboutThisFile();
    QVERIFY(QFile::exists(leftover));
    QCOMPARE(fileBytes(path()), ranking());
}

void HighScoreFaultsTest::pipeAtTheLockNameNeitherHangsNorIsUsed()
{
    // Telling a stale lock from a live one reads it: a pipe would never answer.
    QVERIFY(writeBytes(path(), ranking()));
    load();
    QCOMPARE(mkfifo(QFile::encodeName(path() + QStringLiteral(".lock")).constData(), 0644), 0);
    alarm(20);  // an entry that waits ends the test as a failure, not a hang
    enter(61);
    alarm(0);
    verifyToldAboutThisFile();
    QCOMPARE(fileBytes(path()), ranking());
    QCOMPARE(fileKindAt(path() + QStringLiteral(".lock")), mode_t(S_IFIFO));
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
