#pragma once

#include "platform/fileidentity.h"

#include <QByteArray>
#include <QString>

#include <functional>

// The lock a window holds on one ranking from its read to its write, so no
// other window of the player's comes in between.
//
// It is a flock() on a descriptor the game opened itself, never a file opened
// by name beside the ranking: whatever another user leaves in a shared folder
// (a stale lock file, a pipe, a link to a device) is not opened, not waited on
// and not in the way. Where the player has a runtime folder of their own
// ($XDG_RUNTIME_DIR: the player's, mode 0700), the lock is a file in its
// kestrava folder, named after the ranking's folder (device and inode) and
// the ranking's name, so every way of reaching one file meets the same lock
// and no other user can take it. Without such a folder, the lock is the
// ranking's folder itself. A game that dies lets go of its lock at once.
class RankingLock
{
public:
    // Takes the lock of the ranking `leaf` in `folder` (reached as
    // `folderShown`), waiting up to `waitMs` for another window to let go.
    RankingLock(int folder, const QByteArray &folderShown, const QByteArray &leaf, int waitMs);

    // Why the lock was not taken (another window holds it), for the player;
    // empty when it is held.
    QString error() const { return m_error; }
    // What is locked: the lock file, or the ranking's folder.
    QByteArray where() const { return m_where; }

    // Runs just before any ranking lock is taken. For tests: another window's
    // entry is played at the very moment it must not slip between this
    // window's read and its write.
    static void setBeforeTaking(std::function<void()> hook);

private:
    UniqueFd m_fd;
    QByteArray m_where;
    QString m_error;
};
