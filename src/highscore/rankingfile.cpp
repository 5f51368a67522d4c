#include "highscore/rankingfile.h"

#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// A high-score file is 32 short lines, a few hundred bytes. Reading stops after
// this many bytes, so a huge or endless file cannot swallow the memory.
constexpr qint64 kMaxReadBytes = qint64(1) << 20;
constexpr qint64 kReadChunk = qint64(64) << 10;

// Another window holds the lock only from its read to its rename, a few
// milliseconds; one that holds it this long is not a game of ours.
constexpr int kLockWaitMs = 3000;
// Links that lead to links that lead to links: as many as the kernel follows.
constexpr int kMostLinks = 40;
constexpr int kLeftoverSuffix = 6;

// The folder part and the name part of a path, as bytes.
struct SplitPath
{
    QByteArray folder;
    QByteArray leaf;
};

SplitPath splitPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    if (slash == 0)
        return {QByteArrayLiteral("/"), path.mid(1)};
    return {path.left(slash), path.mid(slash + 1)};
}

QByteArray joined(const QByteArray &folder, const QByteArray &rest)
{
    if (rest.startsWith('/'))
        return rest;
    if (folder == ".")
        return rest;
    return folder.endsWith('/') ? folder + rest : folder + '/' + rest;
}

// Nobody else can have made this link, or replaced it since: it belongs to
// the player or root, and its folder can be written by nobody but the player
// (or root), or is sticky and the player's, so no one else may rename or
// remove what stands in it.
bool linkIsThePlayers(const struct stat &link, const struct stat &folder)
{
    const uid_t me = ::geteuid();
    const bool ownLink = link.st_uid == me || link.st_uid == 0;
    const bool closedFolder = (folder.st_uid == me || folder.st_uid == 0)
        && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    const bool ownStickyFolder = (folder.st_mode & S_ISVTX) != 0 && folder.st_uid == me;
    return ownLink && (closedFolder || ownStickyFolder);
}

QByteArray readLinkAt(int folder, const QByteArray &leaf)
{
    QByteArray target(4096, '\0');
    const ssize_t size = ::readlinkat(folder, leaf.constData(), target.data(), size_t(target.size()));
    if (size <= 0 || size >= target.size())
        return QByteArray();
    target.truncate(size);
    return target;
}

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

QByteArray randomSuffix()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix;
    for (int i = 0; i < kLeftoverSuffix; ++i)
        suffix += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
    return suffix;
}

bool writeAll(int fd, const QByteArray &bytes, int *error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        done += wrote;
    }
    return true;
}

}  // namespace

HighScoreFileRead readHighScores(int fd, const HighScoreTable &fallback, const QString &shownName)
{
    HighScoreFileRead result;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        result.table = asRead(fallback);
        result.status = HighScoreFileRead::Status::Unreadable;
        result.error = QStringLiteral("cannot read %1: %2").arg(shownName, file.errorString());
        return result;
    }
    // Read in chunks until the 32 lines are in, the file ends or the cap is hit.
    QByteArray bytes;
    qsizetype lineEnds = 0;
    while (lineEnds < HS_VALUES && bytes.size() < kMaxReadBytes) {
        const QByteArray chunk = file.read(std::min(kReadChunk, kMaxReadBytes - bytes.size()));
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                result.table = asRead(fallback);
                result.status = HighScoreFileRead::Status::Unreadable;
                result.error = QStringLiteral("cannot read %1: %2").arg(shownName, file.errorString());
                return result;
            }
            break;
        }
        lineEnds += chunk.count('\n');
        bytes += chunk;
    }
    // A line the cap cut off is not a value: the read ends with the last whole line.
    if (lineEnds < HS_VALUES && bytes.size() >= kMaxReadBytes && !file.peek(1).isEmpty())
        bytes.truncate(bytes.lastIndexOf('\n') + 1);

    const ParsedHighScores parsed = parseHighScoreFile(bytes, fallback);
    result.table = parsed.table;
    result.status = parsed.valuesRead < HS_VALUES ? HighScoreFileRead::Status::Short
                                                  : HighScoreFileRead::Status::Complete;
    return result;
}

// The ranking in a file opened for reading, or what stands in for it when
// there is none or it is not one to read.
static HighScoreFileRead readOpened(const OpenedRegularFile &opened, const HighScoreTable &fallback,
                                    const QString &shownName)
{
    HighScoreFileRead result;
    switch (opened.status) {
    case OpenedRegularFile::Status::Open:
        return readHighScores(opened.fd.get(), fallback, shownName);
    case OpenedRegularFile::Status::Missing:
        result.status = HighScoreFileRead::Status::Missing;
        break;
    case OpenedRegularFile::Status::NotRegular:
    case OpenedRegularFile::Status::Failed:
        result.status = HighScoreFileRead::Status::Unreadable;
        result.error = opened.error;
        break;
    }
    result.table = asRead(fallback);
    return result;
}

HighScoreFileRead readHighScoreFile(const QString &path, const HighScoreTable &fallback)
{
    return readOpened(openRegularFile(AT_FDCWD, QFile::encodeName(path), true, path), fallback, path);
}

QString writeHighScoreFile(const QString &path, const HighScoreTable &table)
{
    const RankingFile file(path);
    if (!file.error().isEmpty())
        return file.error();
    return file.write(table);
}

RankingFile::RankingFile(const QString &path)
{
    followLinks(QFile::encodeName(path));
    if (!m_error.isEmpty())
        return;

    // QLockFile reads a lock it finds in order to tell a stale one: a pipe
    // put there would hold the game.
    const QByteArray lockName = m_leaf + ".lock";
    struct stat lock {};
    if (::fstatat(m_folder.get(), lockName.constData(), &lock, AT_SYMLINK_NOFOLLOW) == 0
        && !S_ISREG(lock.st_mode)) {
        m_error = QStringLiteral("%1 is not a lock file; nothing is written").arg(shown(lockName));
        return;
    }
    // A folder reached through a link by a name that is not UTF-8 is named
    // through its descriptor instead, where the system offers that.
    QString lockPath = QFile::decodeName(joined(m_folderPath, lockName));
    if (QFile::encodeName(lockPath) != joined(m_folderPath, lockName))
        lockPath = QStringLiteral("/proc/self/fd/%1/").arg(m_folder.get()) + QFile::decodeName(lockName);
    m_lock = std::make_unique<QLockFile>(lockPath);
    if (!m_lock->tryLock(kLockWaitMs)) {
        switch (m_lock->error()) {
        case QLockFile::LockFailedError:
            m_error = QStringLiteral("%1 is being written by another program").arg(shown(m_leaf));
            break;
        case QLockFile::PermissionError:
            m_error = QStringLiteral("no permission to make the lock file %1").arg(shown(lockName));
            break;
        default:
            m_error = QStringLiteral("cannot make the lock file %1").arg(shown(lockName));
            break;
        }
        m_lock.reset();
        return;
    }
    removeLeftovers();
}

RankingFile::~RankingFile() = default;

QString RankingFile::shown(const QByteArray &leaf) const
{
    return QFile::decodeName(joined(m_folderPath, leaf));
}

void RankingFile::followLinks(const QByteArray &path)
{
    SplitPath split = splitPath(path);
    if (split.leaf.isEmpty() || split.leaf == "." || split.leaf == "..") {
        m_error = QStringLiteral("%1 is a folder, not a file").arg(QFile::decodeName(path));
        return;
    }
    m_folderPath = split.folder;
    m_leaf = split.leaf;
    m_folder.reset(::open(m_folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!m_folder.valid()) {
        m_error = QStringLiteral("cannot open the folder %1: %2")
                      .arg(QFile::decodeName(m_folderPath), systemError(errno));
        return;
    }

    for (int links = 0;; ++links) {
        struct stat here {};
        if (::fstatat(m_folder.get(), m_leaf.constData(), &here, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                m_error = QStringLiteral("cannot look at %1: %2").arg(shown(m_leaf), systemError(errno));
            return;  // a new file is made here
        }
        if (!S_ISLNK(here.st_mode))
            return;
        if (links == kMostLinks) {
            m_error = QStringLiteral("%1: too many links one after another").arg(shown(m_leaf));
            return;
        }
        struct stat folder {};
        if (::fstat(m_folder.get(), &folder) != 0 || !linkIsThePlayers(here, folder)) {
            m_error = QStringLiteral("%1 is a symbolic link that another user may have made or"
                                     " changed; it is not followed and nothing is written")
                          .arg(shown(m_leaf));
            return;
        }
        const QByteArray target = readLinkAt(m_folder.get(), m_leaf);
        if (target.isEmpty()) {
            m_error = QStringLiteral("cannot read the link %1").arg(shown(m_leaf));
            return;
        }
        split = splitPath(target);
        if (split.leaf.isEmpty() || split.leaf == "." || split.leaf == "..") {
            m_error = QStringLiteral("%1 leads to a folder, not a file").arg(shown(m_leaf));
            return;
        }
        UniqueFd next(::openat(m_folder.get(), split.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!next.valid()) {
            m_error = QStringLiteral("cannot open the folder %1 leads to: %2")
                          .arg(shown(m_leaf), systemError(errno));
            return;
        }
        m_folderPath = joined(m_folderPath, split.folder);
        m_folder = std::move(next);
        m_leaf = split.leaf;
    }
}

bool RankingFile::isLeftoverName(const QByteArray &name, const QByteArray &fileName)
{
    if (name.size() != fileName.size() + 1 + kLeftoverSuffix || !name.startsWith(fileName)
        || name.at(fileName.size()) != '.')
        return false;
    return std::all_of(name.cend() - kLeftoverSuffix, name.cend(), isLetterOrDigit);
}

void RankingFile::removeLeftovers() const
{
    // Only while the lock is held: a window that is writing holds it too.
    DIR *listing = ::fdopendir(::fcntl(m_folder.get(), F_DUPFD_CLOEXEC, 0));
    if (!listing)
        return;
    ::rewinddir(listing);
    QByteArrayList leftovers;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (isLeftoverName(name, m_leaf))
            leftovers << name;
    }
    ::closedir(listing);
    for (const QByteArray &name : leftovers) {
        struct stat info {};
        if (::fstatat(m_folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlinkat(m_folder.get(), name.constData(), 0);
    }
}

HighScoreFileRead RankingFile::read(const HighScoreTable &fallback) const
{
    return readOpened(openRegularFile(m_folder.get(), m_leaf, false, shown(m_leaf)), fallback,
                      shown(m_leaf));
}

QString RankingFile::write(const HighScoreTable &table) const
{
    if (!m_error.isEmpty())
        return m_error;

    // The new ranking replaces the old file by a rename, which would also
    // replace a pipe or a device node standing at the name: only ever
    // replace a regular file (or make a new one).
    struct stat old {};
    const bool replacing = ::fstatat(m_folder.get(), m_leaf.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!replacing && errno != ENOENT)
        return QStringLiteral("cannot look at %1: %2").arg(shown(m_leaf), systemError(errno));
    if (replacing && S_ISDIR(old.st_mode))
        return QStringLiteral("%1 is a folder, not a file").arg(shown(m_leaf));
    if (replacing && !S_ISREG(old.st_mode))
        return QStringLiteral("%1 is not a regular file").arg(shown(m_leaf));

    QByteArray temporary;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        temporary = m_leaf + '.' + randomSuffix();
        fd.reset(::openat(m_folder.get(), temporary.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.valid() && errno != EEXIST)
            break;
    }
    if (!fd.valid())
        return QStringLiteral("cannot make a new file beside %1: %2").arg(shown(m_leaf), systemError(errno));

    const auto failed = [&](const QString &why) {
        ::unlinkat(m_folder.get(), temporary.constData(), 0);
        return why;
    };
    if (replacing) {
        // The replacement is the old file's, as far as group and mode go; a
        // group the player cannot give gets none of the old group's rights.
        struct stat made {};
        bool groupKept = ::fstat(fd.get(), &made) == 0 && made.st_gid == old.st_gid;
        if (!groupKept)
            groupKept = ::fchown(fd.get(), uid_t(-1), old.st_gid) == 0;
        mode_t mode = old.st_mode & 0777;
        if (!groupKept)
            mode &= ~mode_t(S_IRWXG);
        if (::fchmod(fd.get(), mode) != 0)
            return failed(QStringLiteral("cannot set the mode of a new %1: %2").arg(shown(m_leaf), systemError(errno)));
    }

    int error = 0;
    const QByteArray bytes = serialiseHighScoreTable(table);
    if (!writeAll(fd.get(), bytes, &error))
        return failed(QStringLiteral("Could not write all of %1 (%2)").arg(shown(m_leaf), systemError(error)));
    if (::fdatasync(fd.get()) != 0 || ::close(fd.release()) != 0)
        return failed(QStringLiteral("Could not write all of %1 (%2)").arg(shown(m_leaf), systemError(errno)));
    if (::renameat(m_folder.get(), temporary.constData(), m_folder.get(), m_leaf.constData()) != 0)
        return failed(QStringLiteral("cannot replace %1: %2").arg(shown(m_leaf), systemError(errno)));
    return QString();
}
