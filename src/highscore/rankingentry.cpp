// Entering a finished game into the ranking of the current course and level.

#include "app/frmmain.h"
#include "highscore/ranking.h"
#include "platform/dialogs.h"
#include "platform/timeport.h"

void frmMain::EnterRanking()
{
    const QString answer = m_dialogs.inputBox(rankingPrompt(),
                                              QStringLiteral("ハイスコアに登録する名前"),
                                              QString::fromLatin1(DEFAULT_PLAYER_NAME));
    const QString name = playerName(answer);

    const int position = rankingPosition(hsTable.entries, score);
    if (position == 0)
        return;  // the caller only asks for a score that beats the tenth entry

    HighScoreEntry entry;
    entry.name = nameForFile(name);
    entry.date = rankingDate(m_time.today());
    entry.score = ' ' + QByteArray::number(score);
    hsNewTable = insertIntoRanking(hsTable.entries, hsNewTable, position, entry);
    lowestRankedScore = roundedScoreValue(hsNewTable.back().score);
    SaveHighScoreTable();
}
