// Loading, saving and resetting the ranking of the current course and level.

#include "app/frmmain.h"
#include "course/levels.h"
#include "platform/dialogs.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

const QChar CR(13);

// For the default ranking a course or level that is none of the known ones
// counts as the last of them (the level test knows levels 1 and 2 only).
const CourseInfo &courseOrLast(qint16 course)
{
    const CourseInfo *info = courseInfo(course);
    return info ? *info : kCourses.back();
}

const LevelInfo &levelOrLast(qint16 level)
{
    const LevelInfo *info = levelInfo(level);
    return info ? *info : kLevels.back();
}

}  // namespace

HighScoreTable frmMain::defaultTableOfCurrent() const
{
    // The headings come ready in Shift-JIS: loading the converter for them
    // would cost every start-up about a megabyte.
    return defaultHighScoreTable(courseOrLast(currentCourse).heading,
                                 levelOrLast(currentLevel).heading);
}

void frmMain::LoadHighScoreTable()
{
    // A missing, unreadable or short file never stops the game: what can be
    // read is kept and the rest comes from the default ranking.
    const HighScoreFileRead read = readHighScoreFile(hsFileName, defaultTableOfCurrent());
    switch (read.status) {
    case HighScoreFileRead::Status::Complete:
    case HighScoreFileRead::Status::Missing:
        break;
    case HighScoreFileRead::Status::Unreadable:
        qWarning().noquote() << "High-score file" << hsFileName
                             << "cannot be read, using the default ranking:" << read.error;
        break;
    case HighScoreFileRead::Status::Short:
        qWarning().noquote() << "High-score file" << hsFileName
                             << "is incomplete; the missing values come from the default ranking";
        break;
    }
    takeRanking(read.table);
    m_unreadableHsFile = read.status == HighScoreFileRead::Status::Unreadable ? hsFileName : QString();
}

void frmMain::takeRanking(const HighScoreTable &table)
{
    hsTable = table;
    hsNewTable = hsTable.entries;
    lowestRankedScore = roundedScoreValue(hsTable.entries.back().score);
}

void frmMain::SaveHighScoreTable()
{
    hsTable.entries = hsNewTable;
    // A ranking that could not be read is still somebody's ranking: a new
    // entry must not silently replace it with the default one. (A reset,
    // which the player confirms, may.)
    if (!m_unreadableHsFile.isEmpty() && m_unreadableHsFile == hsFileName) {
        tellSaveFailure(QStringLiteral("読めなかったファイルなので、上書きしません。"));
        return;
    }
    writeHighScoreTable();
}

void frmMain::writeHighScoreTable()
{
    const QString error = writeHighScoreFile(hsFileName, hsTable);
    if (!error.isEmpty())
        tellSaveFailure(error);
}

void frmMain::tellSaveFailure(const QString &reason)
{
    // A failed save must not lose the game silently; the full path tells the
    // player which folder could not be written.
    m_dialogs.messageBox(QStringLiteral("ハイスコアを保存できませんでした。") + CR + CR
                             + QDir::toNativeSeparators(QFileInfo(hsFileName).absoluteFilePath())
                             + CR + reason,
                         QStringLiteral("ハイスコア ファイル"), Dialogs::Buttons::Ok);
}

void frmMain::ResetHighScoreFile()
{
    hsFileName = this->*slotFor(courseOrLast(currentCourse).id, levelOrLast(currentLevel).id)->fileName;

    hsTable = defaultTableOfCurrent();
    writeHighScoreTable();
    LoadHighScoreTable();
}
