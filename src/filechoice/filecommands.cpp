// The two commands that replace a high-score or sound file for the rest of
// the run: first the file-choice dialog, then the open-file dialog.

#include "app/frmmain.h"
#include "app/globals.h"
#include "filechoice/filechoicecodes.h"
#include "filechoice/frmopenfile.h"
#include "platform/dialogs.h"

namespace {

const char kHighScoreTitle[] = "ハイスコアファイルの指定";
const char kHighScoreFilter[] = "DataFile(*.dat)|*.dat|All files(*.*)|*.*";
const char kSoundTitle[] = "サウンドファイルの指定";
const char kSoundFilter[] = "WaveFile(*.wav)|*.wav|";

// Asks which file to replace, then for the new file. The full path chosen, or
// an empty text with fileChoice 0 when the player cancelled either dialog.
// The open-file dialog opens without a file name every time, so nothing of
// one choice is offered again at the next.
QString askForReplacement(QWidget *parent, Dialogs &dialogs, const char *title, const char *filter)
{
    {
        // Made anew for every choice; it is gone once it has closed.
        frmOpenFile dialog(parent);
        dialog.exec();
    }
    if (fileChoice == FILE_CHOICE_NONE)
        return QString();
    const QString chosen = dialogs.openFile(QString::fromUtf8(title), QString::fromUtf8(filter));
    if (chosen.isEmpty())
        fileChoice = FILE_CHOICE_NONE;
    return chosen;
}

}  // namespace

void frmMain::mnuOpenHSDataFile_Click()
{
    fileChoice = FILE_CHOICE_NONE;
    fileChoicePreset = highScoreFileCode(currentCourse, currentLevel);
    const QString chosen = askForReplacement(this, m_dialogs, kHighScoreTitle, kHighScoreFilter);
    // The table in memory stays as it is: the new file is read when its
    // course and level is next set up or reset.
    if (const std::optional<CourseAndLevel> target = courseAndLevelOfCode(fileChoice))
        this->*slotFor(target->course, target->level)->fileName = chosen;
}

void frmMain::mnuOpenSoundFile_Click()
{
    fileChoice = FILE_CHOICE_NONE;
    fileChoicePreset = FILE_CHOICE_SOUND_PRESET;
    const QString chosen = askForReplacement(this, m_dialogs, kSoundTitle, kSoundFilter);
    // Played from the next hit or landing on.
    switch (fileChoice) {
    case FILE_CHOICE_HIT_SOUND: hitSoundFile = chosen; break;
    case FILE_CHOICE_CRASH_SOUND: crashSoundFile = chosen; break;
    default: break;
    }
}
