/*
 * Builds the messages the ranking code returns on failure: a Japanese reason for the player, then
 * an English detail. An errno value picks the reason and also supplies the system's own text at
 * the end.
 */
#include "highscore/rankingproblem.h"

#include "platform/fileidentity.h"

#include <cerrno>

namespace {

QString reasonFor(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("ディスクに空きがありません。");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量が上限に達しています。");
    case EFBIG:
        return QStringLiteral("ファイルの大きさの上限を超えます。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("読み取り専用のディスクです。");
    // findRankingPlace takes a missing last name as a new file, so ENOENT from its look at a name
    // means a folder part is missing.
    case ENOENT:
        return QStringLiteral("フォルダーが見つかりません。");
    case ENOTDIR:
        return QStringLiteral("途中にフォルダーでないものがあります。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    // Also what an O_NOFOLLOW open gives when the name itself is a link, hence the second half of
    // the text.
    case ELOOP:
        return QStringLiteral("リンクが多すぎるか、途中でリンクに替えられました。");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    default:
        return QStringLiteral("システムがエラーを返しました。");
    }
}

}  // namespace

QString rankingProblem(const QString &reason, const QString &detail)
{
    return reason + QChar(13) + detail;
}

QString rankingSystemProblem(int error, const QString &detail)
{
    return rankingProblem(reasonFor(error), detail + QStringLiteral(": ") + systemError(error));
}
