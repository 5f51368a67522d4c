#include "highscore/rankinglock.h"

#include "highscore/rankingpath.h"
#include "highscore/rankingproblem.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kRetryEvery(10);

std::function<void()> &beforeTaking()
{
    static std::function<void()> hook;
    return hook;
}

// A folder only the player can enter: theirs, with no rights for anyone else.
bool isPrivateFolder(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The game's folder in the player's runtime folder, made when missing; none
// when there is no runtime folder or it is not the player's alone.
UniqueFd privateLockFolder(QByteArray *path)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.startsWith('/'))
        return UniqueFd();
    const UniqueFd base(::open(runtime.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!base.valid() || !isPrivateFolder(base.get()))
        return UniqueFd();
    if (::mkdirat(base.get(), "kestrava", 0700) != 0 && errno != EEXIST)
        return UniqueFd();
    UniqueFd folder(::openat(base.get(), "kestrava", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid() || !isPrivateFolder(folder.get()))
        return UniqueFd();
    *path = joinedPath(runtime, "kestrava");
    return folder;
}

// One lock file per ranking: its folder's device and inode, and a digest of
// its name (which may be as long as a name can be, and any bytes).
QByteArray lockFileName(int folder, const QByteArray &leaf)
{
    struct stat info {};
    if (::fstat(folder, &info) != 0)
        return QByteArray();
    return QByteArray::number(quint64(info.st_dev), 16) + '-' + QByteArray::number(quint64(info.st_ino), 16)
        + '-' + QCryptographicHash::hash(leaf, QCryptographicHash::Sha256).toHex().left(16) + ".lock";
}

// Opened without blocking and without following a link, and kept only when
// it is a regular file of the player's: even the player's own pipe there
// cannot hold the game.
UniqueFd openLockFile(int folder, const QByteArray &name)
{
    UniqueFd fd(::openat(folder, name.constData(),
                         O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return UniqueFd();
    return fd;
}

}  // namespace

void RankingLock::setBeforeTaking(std::function<void()> hook)
{
    beforeTaking() = std::move(hook);
}

RankingLock::RankingLock(int folder, const QByteArray &folderShown, const QByteArray &leaf, int waitMs)
{
    if (beforeTaking())
        beforeTaking()();

    QByteArray lockFolderPath;
    const UniqueFd lockFolder = privateLockFolder(&lockFolderPath);
    const QByteArray name = lockFolder.valid() ? lockFileName(folder, leaf) : QByteArray();
    if (!name.isEmpty()) {
        m_fd = openLockFile(lockFolder.get(), name);
        m_where = joinedPath(lockFolderPath, name);
    }
    if (!m_fd.valid()) {
        // A descriptor of its own, not a copy of the caller's: a lock belongs
        // to the open folder, and each window must open its own.
        m_fd.reset(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        m_where = folderShown;
    }
    const QString shown = QFile::decodeName(joinedPath(folderShown, leaf));
    if (!m_fd.valid()) {
        m_error = rankingSystemProblem(errno, QStringLiteral("cannot lock %1").arg(shown));
        return;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            // A file system that cannot lock (some network ones): the save
            // goes on without, and the rename still keeps the file whole.
            qWarning().noquote() << "The ranking" << shown << "cannot be locked:" << systemError(errno);
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kRetryEvery);
    }
    m_error = rankingProblem(QStringLiteral("ほかのウィンドウかプログラムが書き込み中です。"),
                             QStringLiteral("%1 is being written by another program").arg(shown));
    m_fd.reset();
}
