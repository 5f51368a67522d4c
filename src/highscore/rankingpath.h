#pragma once

#include "platform/fileidentity.h"

#include <QByteArray>
#include <QString>

// Where a ranking file stands: its folder, open, and its own name in that
// folder. The path is walked one name at a time from the root or the working
// folder, and a symbolic link anywhere on it, in a folder part as much as at
// the file's own name, is followed only where nobody else could have planted
// it: the link belongs to the player (or root) and its folder is one no other
// user may write, or a sticky folder of the player's. Another user's link in
// a shared folder would otherwise have the game replace whatever file of the
// player's it leads to.
//
// Every step goes through the descriptor of the folder reached so far, so a
// name is never spelt out again (a name that is not UTF-8 would not survive
// the round trip through a QString), and a folder swapped for another
// meanwhile is not the one written into.
struct RankingPlace
{
    UniqueFd folder;         // the file's folder, open for reading
    QByteArray folderShown;  // that folder's path as reached, for messages
    QByteArray leaf;         // the file's own name in it; it may not exist yet
    QString error;           // why the file cannot be reached; empty when it can
};

RankingPlace findRankingPlace(const QByteArray &path);

// `rest` after `folder`, as the path of something in it.
QByteArray joinedPath(const QByteArray &folder, const QByteArray &rest);
