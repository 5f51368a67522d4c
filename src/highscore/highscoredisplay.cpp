// The high-score view over the play field, the reset command and the print
// entry that has no function.

#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "highscore/highscoreview.h"
#include "platform/dialogs.h"
#include "text/characters.h"

#include <QAction>

#include <algorithm>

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

namespace {

// Where a print column starts on the surface, in its user units.
double columnStart(PictureBox &box, int column)
{
    const double x = box.currentX();
    box.setCurrentX(0.0);
    box.tabToColumn(column);
    const double start = box.currentX();
    box.setCurrentX(x);
    return start;
}

// As much of a field as fits before the next field's column, with a
// column's room to spare: a full-width name is twice as wide as a half-width
// one, and would otherwise run into the date.
QString fittedBefore(PictureBox &box, const QString &text, int nextColumn)
{
    const double room = columnStart(box, nextColumn - 1) - box.currentX();
    // No character is narrower than a quarter of an average one, so a value
    // of a damaged file a megabyte long is cut at once, not measured whole.
    const double column = columnStart(box, 2) - columnStart(box, 1);
    const int most = column > 0 ? int(std::max(0.0, room) / column * 4) + 1 : 0;
    QString fitted = firstCharacters(text, most);
    while (!fitted.isEmpty() && box.textWidth(fitted) > room)
        fitted = firstCharacters(fitted, int(fitted.toUcs4().size()) - 1);
    return fitted;
}

}  // namespace

void frmMain::DrawHighScoreTable()
{
    picHighScore->cls();
    for (const ViewLine &line : highScoreViewLines(hsTable)) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            const ViewField &field = line[i];
            if (field.column > 0)
                picHighScore->tabToColumn(field.column);
            const bool last = i + 1 == line.size();
            picHighScore->printPart(last ? field.text
                                         : fittedBefore(*picHighScore, field.text, line[i + 1].column));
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
