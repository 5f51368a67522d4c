// The two file commands of the main window: which file each one replaces
// after the player's steps in both dialogs, when a new high-score file is
// read, and the real open-file dialog leaving the working directory alone.

#include "app/globals.h"
#include "course/levels.h"
#include "filechoice/dialogdriver.h"
#include "filechoice/frmopenfile.h"
#include "highscore/highscoretable.h"
#include "platform/qtdialogs.h"
#include "support/modalscript.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <memory>

using Slots = QMap<QString, QString>;

namespace {

// The eleven file names the commands can replace, by the names the game gives them.
Slots fileSlots(const frmMain &w)
{
    // The nine high-score names belong to the window, but the two sound names are globals.
    // Gathering them in one map lets a test compare the whole state at once, so a change to the
    // wrong slot shows as well as a missing one.
    return {{"hsFileA1", w.hsFileA1}, {"hsFileA2", w.hsFileA2}, {"hsFileA3", w.hsFileA3},
            {"hsFileK1", w.hsFileK1}, {"hsFileK2", w.hsFileK2}, {"hsFileK3", w.hsFileK3},
            {"hsFileT1", w.hsFileT1}, {"hsFileT2", w.hsFileT2}, {"hsFileT3", w.hsFileT3},
            {"hitSoundFile", hitSoundFile}, {"crashSoundFile", crashSoundFile}};
}

// Both set-ups run through the window's own methods, so the current file name and table match the
// pair before a command starts. Any course or level outside the named cases falls to the ten-key
// course or the third level.
void setUp(frmMain &w, int course, int level)
{
    switch (course) {
    case COURSE_A: w.CourseSetUpA(); break;
    case COURSE_K: w.CourseSetUpK(); break;
    default: w.CourseSetUpT(); break;
    }
    switch (level) {
    case LEVEL_1: w.LevelSetUp1(); break;
    case LEVEL_2: w.LevelSetUp2(); break;
    default: w.LevelSetUp3(); break;
    }
}

enum class Command { HighScore, Sound };

// The dialogs open inside this call, so a ModalScript that is to answer them must exist before it.
void run(frmMain &w, Command command)
{
    if (command == Command::HighScore)
        w.mnuOpenHSDataFile_Click();
    else
        w.mnuOpenSoundFile_Click();
}

// Resolves symbolic links, so a temporary directory reached by two paths compares equal. The path
// must exist, because a missing one gives an empty string.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The names the open-file dialog lists in the folder it shows.
QStringList listedNames(const QFileDialog &dialog)
{
    // The view is found by the object name it has in Qt's own dialog; if there is none, the list
    // stays empty. Rows are counted under the view's root index, which is the folder shown, not
    // the top of the model.
    QStringList names;
    if (const auto *view = dialog.findChild<QListView *>(QStringLiteral("listView")))
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    return names;
}

}  // namespace

// Lets the enum be the type of a test data column. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Command)

class FileCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandReplacesOnlyTheChosenFile_data();
    void commandReplacesOnlyTheChosenFile();
    void newHighScoreFileIsReadAtTheNextSetUpOnly();
    void realOpenFileDialogKeepsTheWorkingDirectory_data();
    void realOpenFileDialogKeepsTheWorkingDirectory();

private:
    std::unique_ptr<WindowFixture> m_fixture;
    // Borrowed from the fixture, which owns the window; valid only between init() and cleanup().
    frmMain *w = nullptr;
};

// Qt Test calls this before every data row, so a file replaced in one row's window does not reach
// the next row.
void FileCommandsTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
}

void FileCommandsTest::cleanup()
{
    w = nullptr;
    m_fixture.reset();
}

void FileCommandsTest::commandReplacesOnlyTheChosenFile_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("steps");     // in the file-choice dialog
    QTest::addColumn<QString>("answer");        // of the open-file dialog; empty: Cancel
    QTest::addColumn<QStringList>("openedOn");  // the option selected when the dialog opened
    QTest::addColumn<bool>("askedForFile");
    QTest::addColumn<QString>("replaced");      // the one slot that changes, if any

    // No file is created at this path: the command is expected to take over the name as answered,
    // whether or not it can be read.
    const QString file = QStringLiteral("/home/player/scores/NEW.DAT");
    const QStringList k2 = {"optK2"};
    const Command hs = Command::HighScore;

    QTest::newRow("katakana 中級 as opened, Enter")
        << hs << 2 << 2 << QStringList{"Enter"} << file << k2 << true << "hsFileK2";
    // A column switched to without picking a level leaves the choice where it was.
    QTest::newRow("katakana 中級, ten-key label, OK")
        << hs << 2 << 2 << QStringList{"lblT", "cmdOK"} << file << k2 << true << "hsFileK2";
    // The current course is still katakana, so this row shows that the picked option decides the
    // slot, not the course being played.
    QTest::newRow("katakana 中級, ten-key 初級 picked")
        << hs << 2 << 2 << QStringList{"lblT", "optT1", "cmdOK"} << file << k2 << true << "hsFileT1";
    // Closing by the frame goes on to the open-file dialog with the selected option, just as OK
    // does. Cancel and Esc in the rows below end the command instead.
    QTest::newRow("alphabet 上級, closed by the window frame")
        << hs << 1 << 3 << QStringList{"close"} << file << QStringList{"optA3"} << true << "hsFileA3";
    QTest::newRow("ten-key 初級, Cancel") << hs << 3 << 1 << QStringList{"cmdCancel"} << file
                                      << QStringList{"optT1"} << false << "";
    QTest::newRow("katakana 中級, Esc") << hs << 2 << 2 << QStringList{"Esc"} << file << k2 << false << "";
    // The second dialog is shown here but answers with an empty name, which must leave every slot
    // as it was.
    QTest::newRow("katakana 中級, open-file dialog cancelled")
        << hs << 2 << 2 << QStringList{"Enter"} << QString() << k2 << true << "";

    const QString wave = QStringLiteral("/home/player/sounds/BOOM.WAV");
    const QStringList hit = {"optSound1"};
    const Command sound = Command::Sound;
    // Course and level play no part in the sound command: this row runs with 2 and 2, the next
    // with 1 and 1, and both open on the first option.
    QTest::newRow("hit sound as opened, Enter")
        << sound << 2 << 2 << QStringList{"Enter"} << wave << hit << true << "hitSoundFile";
    QTest::newRow("landing sound picked")
        << sound << 1 << 1 << QStringList{"optSound2", "cmdOK"} << wave << hit << true << "crashSoundFile";
    QTest::newRow("sound, Cancel") << sound << 1 << 1 << QStringList{"cmdCancel"} << wave << hit << false << "";
    QTest::newRow("sound, Esc after picking the landing sound")
        << sound << 1 << 1 << QStringList{"optSound2", "Esc"} << wave << hit << false << "";
    QTest::newRow("sound, open-file dialog cancelled")
        << sound << 1 << 1 << QStringList{"optSound2", "cmdOK"} << QString() << hit << true << "";
}

void FileCommandsTest::commandReplacesOnlyTheChosenFile()
{
    QFETCH(Command, command);
    QFETCH(int, course);
    QFETCH(int, level);
    QFETCH(QStringList, steps);
    QFETCH(QString, answer);
    QFETCH(QStringList, openedOn);
    QFETCH(bool, askedForFile);
    QFETCH(QString, replaced);

    setUp(*w, course, level);
    // Taken after the set-up and before the command, then changed in at most one entry, so it
    // describes the complete state the command should leave.
    Slots expected = fileSlots(*w);
    if (!replaced.isEmpty())
        expected[replaced] = answer;
    // Queued even for rows that never reach the open-file dialog; if the command asked anyway, the
    // answer would land in a slot and the comparison would fail.
    m_fixture->dialogs.openFileAnswers = {answer};

    QStringList selectedAtOpening;
    ModalScript<frmOpenFile> player([&](frmOpenFile &dialog) {
        // Must be read before the steps run, since a click on another option changes the
        // selection.
        selectedAtOpening = selectedOptions(dialog);
        for (const QString &step : steps)
            playStep(dialog, step);
    });
    run(*w, command);

    QVERIFY(player.opened());
    // A row whose steps leave the dialog open is a mistake in the row, so it gets its own message
    // before the slots are compared.
    QVERIFY2(!player.leftOpen(), "the steps did not close the file-choice dialog");
    QCOMPARE(selectedAtOpening, openedOn);

    const auto asked = m_fixture->dialogs.shownOf(ScriptedDialogs::Shown::Kind::OpenFile);
    QCOMPARE(asked.size(), askedForFile ? 1 : 0);
    if (askedForFile && command == Command::HighScore) {
        QCOMPARE(asked.first().title, QStringLiteral("ハイスコアファイルの指定"));
        QCOMPARE(asked.first().text, QStringLiteral("DataFile(*.dat)|*.dat|All files(*.*)|*.*"));
    } else if (askedForFile) {
        QCOMPARE(asked.first().title, QStringLiteral("サウンドファイルの指定"));
        QCOMPARE(asked.first().text, QStringLiteral("WaveFile(*.wav)|*.wav|"));
    }
    QCOMPARE(fileSlots(*w), expected);
    // Nothing else is asked, and nothing is played, until the player does something else.
    QCOMPARE(m_fixture->dialogs.shown.size(), asked.size());
    QVERIFY(m_fixture->sound.played.isEmpty());
}

void FileCommandsTest::newHighScoreFileIsReadAtTheNextSetUpOnly()
{
    // A ranking whose best name tells which file was read.
    HighScoreTable marked = defaultHighScoreTable("heading", "heading");
    marked.entries[0].name = "CHOSEN";
    const QString chosen = m_fixture->dir.filePath(QStringLiteral("chosen.dat"));
    // The writer returns an error text, and an empty one means the file was written.
    QVERIFY(writeHighScoreFile(chosen, marked).isEmpty());

    // A copy, because the table in the window has to be compared with its state before the
    // command.
    const HighScoreTable before = w->hsTable;
    m_fixture->dialogs.openFileAnswers = {chosen};
    ModalScript<frmOpenFile> player([](frmOpenFile &dialog) { playStep(dialog, "Enter"); });
    w->mnuOpenHSDataFile_Click();
    QVERIFY(player.opened());

    // The command changes only the slot. The name in use and the loaded ranking stay, so a game in
    // progress keeps the table it started with.
    QCOMPARE(w->hsFileA1, chosen);
    QCOMPARE(w->hsFileName, QStringLiteral("HSA_LV1.DAT"));
    QCOMPARE(w->hsTable, before);

    // Choosing the current course again is a full set-up: it picks the slot for alphabet and level
    // 1 anew and reads the file named there.
    w->mnuCourseA_Click();
    QCOMPARE(w->hsFileName, chosen);
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("CHOSEN"));
}

void FileCommandsTest::realOpenFileDialogKeepsTheWorkingDirectory_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QStringList>("filters");  // as the player reads them
    QTest::addColumn<QString>("listed");       // a file the first filter shows
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("replaced");

    const QStringList hsFilters = {"DataFile(*.dat)", "All files(*.*)"};
    QTest::newRow("high-score file") << Command::HighScore << hsFilters << "HSK_LV3.DAT" << true << "hsFileA1";
    QTest::newRow("high-score, cancelled") << Command::HighScore << hsFilters << "HSK_LV3.DAT" << false << "";
    QTest::newRow("hit sound") << Command::Sound << QStringList{"WaveFile(*.wav)"} << "SHOOT.WAV" << true
                               << "hitSoundFile";
}

void FileCommandsTest::realOpenFileDialogKeepsTheWorkingDirectory()
{
    QFETCH(Command, command);
    QFETCH(QStringList, filters);
    QFETCH(QString, listed);
    QFETCH(bool, accept);
    QFETCH(QString, replaced);

    // The game's own window with the dialogs the player sees.
    ScopedWorkDir dir;
    // One file for each first filter and one that neither matches; their single byte does not
    // matter, as only the names are listed.
    for (const char *name : {"HSK_LV3.DAT", "SHOOT.WAV", "notes.txt"})
        QVERIFY(writeBytes(dir.filePath(QString::fromLatin1(name)), "x"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ScriptedTime time;
    ScriptedSound sound;
    QtDialogs dialogs;
    frmMain window(dialogs, time, sound);
    // The window takes the dialogs by reference and so has to be built after them, which leaves
    // the parent to be set once both exist.
    dialogs.setParent(&window);
    Slots expected = fileSlots(window);
    if (!replaced.isEmpty())
        expected[replaced] = QDir(elsewhere).filePath(QStringLiteral("NEW.DAT"));

    ModalScript<frmOpenFile> choice([](frmOpenFile &dialog) { playStep(dialog, "cmdOK"); });
    QString openedIn;
    QStringList shownFilters;
    bool listedTheGamesFile = false;
    // This script runs while the command is still inside the second dialog. Results go into outer
    // variables, because a failed check in here leaves only the lambda and not the test function.
    ModalScript<QFileDialog> files([&](QFileDialog &dialog) {
        openedIn = dialog.directory().absolutePath();
        if (const auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < types->count(); ++i)
                shownFilters << types->itemText(i);
        // The first filter is active, and it matches the game's upper-case names.
        QTRY_VERIFY_WITH_TIMEOUT(listedNames(dialog).contains(listed), 10000);
        // Reached only if the wait succeeded, which the test function checks once the command has
        // returned.
        listedTheGamesFile = true;
        QVERIFY(!listedNames(dialog).contains(QStringLiteral("notes.txt")));

        // Browsing elsewhere, even a dialog that moved the process's directory
        // along, must leave the relative default names where they were.
        dialog.setDirectory(elsewhere);
        // Moves the process away on purpose, so that the later check proves the command brings the
        // directory back rather than that nothing moved it.
        QDir::setCurrent(elsewhere);
        if (accept) {
            // Typed by the player; the file need not exist.
            auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->clear();
            QTest::keyClicks(name, QStringLiteral("NEW.DAT"));
            // Return accepts the typed name, which the dialog completes with the folder it shows;
            // the expected slot therefore holds the full path under elsewhere.
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            dialog.reject();
        }
    });
    run(window, command);

    QVERIFY(choice.opened() && files.opened());
    QVERIFY(!choice.leftOpen() && !files.leftOpen());
    QVERIFY(listedTheGamesFile);
    QCOMPARE(canonical(openedIn), canonical(dir.path()));
    // The filter text ends in a bar for sounds, and that must not add an empty entry: one filter
    // is expected there and two for high scores.
    QCOMPARE(shownFilters, filters);
    // Holds for the cancelled row too, so the directory has to be restored on both ways out of the
    // dialog.
    QCOMPARE(canonical(QDir::currentPath()), canonical(dir.path()));
    QCOMPARE(fileSlots(window), expected);
    // A default name still finds the game's file in the directory it started in.
    QVERIFY(QFileInfo::exists(window.hsFileK3));
}

QTEST_MAIN(FileCommandsTest)
#include "tst_filecommands.moc"
