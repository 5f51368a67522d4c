// Entering a finished game into the ranking of the current course and level.

#include "app/frmmain.h"
#include "highscore/ranking.h"
#include "highscore/rankingfile.h"
#include "platform/dialogs.h"
#include "platform/timeport.h"

namespace {
const QChar CR(13);
}

void frmMain::EnterRanking()
{
    const QString answer = m_dialogs.inputBox(rankingPrompt(),
                                              QStringLiteral("ハイスコアに登録する名前"),
                                              QString::fromLatin1(DEFAULT_PLAYER_NAME));
    const QString name = playerName(answer);

    // Another window on the same folder, or another program, may have entered
    // games since this ranking was loaded: the entry goes into the ranking as
    // the file holds it now, read and replaced under the ranking's lock, and
    // that ranking is the one the window goes on with.
    const RankingFile file(hsFileName);
    const HighScoreFileRead now = file.error().isEmpty()
        ? file.read(defaultTableOfCurrent())
        : HighScoreFileRead{hsTable, HighScoreFileRead::Status::Unreadable, file.error()};
    const bool readable = now.status != HighScoreFileRead::Status::Unreadable;
    if (readable) {
        hsTable = now.table;
        hsNewTable = hsTable.entries;
        m_unreadableHsFile.clear();
    }

    const int position = rankingPosition(hsTable.entries, score);
    if (position != 0) {
        HighScoreEntry entry;
        entry.name = nameForFile(name);
        entry.date = rankingDate(m_time.today());
        entry.score = ' ' + QByteArray::number(score);
        hsNewTable = insertIntoRanking(hsTable.entries, hsNewTable, position, entry);
    }
    lowestRankedScore = roundedScoreValue(hsNewTable.back().score);
    if (position == 0)
        return;  // games entered meanwhile all beat this one: nothing to write
    hsTable.entries = hsNewTable;

    if (!file.error().isEmpty()) {
        tellSaveFailure(file.error());
        return;
    }
    // A ranking that cannot be read is still somebody's ranking: a new entry
    // must not replace it with the default one. (A reset, which the player
    // confirms, may.)
    if (!readable) {
        tellSaveFailure(QStringLiteral("読めなかったファイルなので、上書きしません。") + CR + now.error);
        return;
    }
    const QString error = file.write(hsTable);
    if (!error.isEmpty())
        tellSaveFailure(error);
}
