// The high-score view over the play field, the reset command and the print
// entry that has no function.

#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "highscore/highscoreview.h"
#include "platform/dialogs.h"

#include <QAction>

namespace {
const QChar CR(13);
}

void frmMain::mnuHighScore_Click()
{
    mnuHighScore->setChecked(!mnuHighScore->isChecked());
    picHighScore->setVisible(picHighScore->isHidden());
    if (!picHighScore->isHidden()) {
        DrawHighScoreTable();
        highScoreShown = true;
        setKeyPreview(true);
    }
    ToggleCommandAvailability();
    if (picHighScore->isHidden()) {
        highScoreShown = false;
        setKeyPreview(false);
    }
}

void frmMain::DrawHighScoreTable()
{
    picHighScore->cls();
    for (const ViewLine &line : highScoreViewLines(hsTable)) {
        for (const ViewField &field : line) {
            if (field.column > 0)
                picHighScore->tabToColumn(field.column);
            picHighScore->printPart(field.text);
        }
        picHighScore->endLine();
    }
}

void frmMain::mnuMakeHSDataFile_Click()
{
    const Dialogs::Answer answer = m_dialogs.messageBox(
        QStringLiteral("ハイスコア ファイルを") + CR + QStringLiteral("Default に戻しますか？"),
        QStringLiteral("ハイスコア書き換え"), Dialogs::Buttons::OkCancel);
    if (answer == Dialogs::Answer::Ok)
        ResetHighScoreFile();
}

void frmMain::mnuPrintHSDataFile_Click()
{
    // Printing is offered in the menu but not carried out.
}
