// Entering a finished game into the ranking of the current course and level.

#include "app/frmmain.h"
#include "highscore/ranking.h"
#include "highscore/rankingfile.h"
#include "platform/dialogs.h"
#include "platform/timeport.h"

namespace {

const QChar CR(13);

// The end message promised a place in the ranking; games entered in another
// window since have taken it.
void tellPlaceTaken(Dialogs &dialogs)
{
    dialogs.messageBox(QStringLiteral("ほかのウィンドウで登録された記録がこのゲームを上回ったため、") + CR
                           + QStringLiteral("ハイスコア ランキングには登録されませんでした。"),
                       QStringLiteral("ハイスコア ランキング"), Dialogs::Buttons::Ok);
}

}  // namespace

void frmMain::EnterRanking()
{
    const QString answer = m_dialogs.inputBox(rankingPrompt(),
                                              QStringLiteral("ハイスコアに登録する名前"),
                                              QString::fromLatin1(DEFAULT_PLAYER_NAME));
    const QString name = playerName(answer);

    // Another window on the same folder, or another program, may have entered
    // games since this ranking was loaded: the entry goes into the ranking as
    // the file holds it now, read and replaced under the ranking's lock, and
    // that ranking is the one the window goes on with. When the game is not
    // recorded, the window shows the file's ranking, not one with the game in.
    const RankingFile file(hsFileName);
    if (!file.error().isEmpty()) {
        LoadHighScoreTable();
        tellSaveFailure(file.error());
        return;
    }
    const HighScoreFileRead now = file.read(defaultTableOfCurrent());
    // A ranking that cannot be read is still somebody's ranking: a new entry
    // must not replace it with the default one. (A reset, which the player
    // confirms, may.)
    if (now.status == HighScoreFileRead::Status::Unreadable) {
        LoadHighScoreTable();
        tellSaveFailure(QStringLiteral("読めなかったファイルなので、上書きしません。") + CR + now.error);
        return;
    }
    takeRanking(now.table);
    m_unreadableHsFile.clear();

    const int position = rankingPosition(hsTable.entries, score);
    if (position == 0) {
        tellPlaceTaken(m_dialogs);
        return;
    }
    HighScoreEntry entry;
    entry.name = nameForFile(name);
    entry.date = rankingDate(m_time.today());
    entry.score = ' ' + QByteArray::number(score);
    HighScoreTable entered = hsTable;
    entered.entries = insertIntoRanking(hsTable.entries, hsNewTable, position, entry);

    const QString error = file.write(entered);
    if (!error.isEmpty()) {
        tellSaveFailure(error);
        return;
    }
    takeRanking(entered);
    emit events.rankingEntryMade(hsFileName, position);
}

