#include "highscore/rankingfile.h"

#include "highscore/rankingproblem.h"

#include <QDebug>
#include <QFile>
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

// What marks a file as the game's own: ".HSA_LV1.DAT" then this, then six
// letters or digits.
const QByteArray kTemporaryMark = QByteArrayLiteral(".kestrava-");
constexpr int kTemporarySuffix = 6;

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

QByteArray temporaryPrefix(const QByteArray &fileName)
{
    return '.' + fileName + kTemporaryMark;
}

QByteArray temporaryName(const QByteArray &fileName)
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = temporaryPrefix(fileName);
    for (int i = 0; i < kTemporarySuffix; ++i)
        name += kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
    return name;
}

// A file left by a save that was cut short: hidden, and marked as the game's
// (".HSA_LV1.DAT.kestrava-" and six letters or digits). No player chooses
// such a name, so no copy of the player's is ever taken for one.
bool isTemporaryName(const QByteArray &name, const QByteArray &fileName)
{
    const QByteArray prefix = temporaryPrefix(fileName);
    return name.size() == prefix.size() + kTemporarySuffix && name.startsWith(prefix)
        && std::all_of(name.cend() - kTemporarySuffix, name.cend(), isLetterOrDigit);
}

bool inGroup(gid_t group)
{
    if (group == ::getegid())
        return true;
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    return std::find(groups, groups + std::max(count, 0), group) != groups + std::max(count, 0);
}

// Whether the mode lets the player write the file, as it would an ordinary
// user: root may write anything, but a file its owner made read-only (0444)
// is meant to stay as it is, also for root.
bool writableByMode(const struct stat &file)
{
    if (file.st_uid == ::geteuid())
        return (file.st_mode & S_IWUSR) != 0;
    if (inGroup(file.st_gid))
        return (file.st_mode & S_IWGRP) != 0;
    return (file.st_mode & S_IWOTH) != 0;
}

// The folder takes no new file beside the ranking (no right to write it, a
// sticky folder's file of another user, a name that would grow too long),
// though the ranking itself may still be written.
bool refusesNewFile(int error)
{
    return error == EACCES || error == EPERM || error == ENAMETOOLONG;
}

bool writeAllAt(int fd, const QByteArray &bytes, int *error)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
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

RankingFile::RankingFile(const QString &path) : m_place(findRankingPlace(QFile::encodeName(path)))
{
    if (!m_place.error.isEmpty()) {
        m_error = m_place.error;
        return;
    }
    m_lock.emplace(m_place.folder.get(), m_place.folderShown, m_place.leaf, kLockWaitMs);
    if (!m_lock->error().isEmpty()) {
        m_error = m_lock->error();
        m_lock.reset();
        return;
    }
    removeLeftovers();
}

QString RankingFile::shown() const
{
    return QFile::decodeName(joinedPath(m_place.folderShown, m_place.leaf));
}

void RankingFile::removeLeftovers() const
{
    // Only while the lock is held: a window that is writing holds it too.
    DIR *listing = ::fdopendir(::fcntl(m_place.folder.get(), F_DUPFD_CLOEXEC, 0));
    if (!listing)
        return;
    ::rewinddir(listing);
    QByteArrayList leftovers;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (isTemporaryName(name, m_place.leaf))
            leftovers << name;
    }
    ::closedir(listing);
    for (const QByteArray &name : leftovers) {
        struct stat info {};
        if (::fstatat(m_place.folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
            ::unlinkat(m_place.folder.get(), name.constData(), 0);
    }
}

HighScoreFileRead RankingFile::read(const HighScoreTable &fallback) const
{
    return readOpened(openRegularFile(m_place.folder.get(), m_place.leaf, false, shown()), fallback, shown());
}

QString RankingFile::write(const HighScoreTable &table) const
{
    if (!m_error.isEmpty())
        return m_error;
    const int folder = m_place.folder.get();
    const QByteArray &leaf = m_place.leaf;

    // The new ranking replaces the old file by a rename, which would also
    // replace a pipe or a device node standing at the name: only ever
    // replace a regular file (or make a new one).
    struct stat old {};
    const bool replacing = ::fstatat(folder, leaf.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!replacing && errno != ENOENT)
        return rankingSystemProblem(errno, QStringLiteral("cannot look at %1").arg(shown()));
    if (replacing && S_ISDIR(old.st_mode))
        return rankingProblem(QStringLiteral("ファイルではなくフォルダーです。"),
                              QStringLiteral("%1 is a folder, not a file").arg(shown()));
    if (replacing && !S_ISREG(old.st_mode))
        return rankingProblem(QStringLiteral("普通のファイルではありません。"),
                              QStringLiteral("%1 is not a regular file").arg(shown()));
    if (replacing && !writableByMode(old))
        return rankingProblem(QStringLiteral("読み取り専用にされたファイルなので、書き換えません。"),
                              QStringLiteral("%1 is read-only (mode %2); it is left as it is")
                                  .arg(shown(), QString::number(old.st_mode & 07777, 8)));
    const QByteArray bytes = serialiseHighScoreTable(table);

    QByteArray temporary;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        temporary = temporaryName(leaf);
        // O_EXCL alone already refuses a link at the name, even a dangling
        // one; O_NOFOLLOW beside it changes nothing and only says so.
        fd.reset(::openat(folder, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.valid() && errno != EEXIST)
            break;
    }
    if (!fd.valid()) {
        const int error = errno;
        if (replacing && refusesNewFile(error))
            return writeInPlace(bytes, old);
        return rankingSystemProblem(error, QStringLiteral("cannot make a new file beside %1").arg(shown()));
    }

    const auto failed = [&](int error, const QString &what) {
        ::unlinkat(folder, temporary.constData(), 0);
        return rankingSystemProblem(error, what.arg(shown()));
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
            return failed(errno, QStringLiteral("cannot set the mode of a new %1"));
    }

    int error = 0;
    if (!writeAllAt(fd.get(), bytes, &error))
        return failed(error, QStringLiteral("Could not write all of %1"));
    if (::fdatasync(fd.get()) != 0 || ::close(fd.release()) != 0)
        return failed(errno, QStringLiteral("Could not write all of %1"));
    if (::renameat(folder, temporary.constData(), folder, leaf.constData()) != 0) {
        error = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        // A sticky folder keeps another user's file from being replaced,
        // though its mode may let the player write it.
        if (replacing && (error == EPERM || error == EACCES))
            return writeInPlace(bytes, old);
        return rankingSystemProblem(error, QStringLiteral("cannot replace %1").arg(shown()));
    }
    return QString();
}

QString RankingFile::writeInPlace(const QByteArray &bytes, const struct stat &old) const
{
    // Opened as any file the game reads is: a pipe or device swapped in since
    // the look cannot hold the game, and a link is not followed.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    UniqueFd fd(::openat(m_place.folder.get(), m_place.leaf.constData(), O_RDWR | flags));
    bool readable = true;
    if (!fd.valid() && errno == EACCES) {  // may be written but not read: nothing to put back then
        readable = false;
        fd.reset(::openat(m_place.folder.get(), m_place.leaf.constData(), O_WRONLY | flags));
    }
    if (!fd.valid())
        return rankingSystemProblem(errno, QStringLiteral("cannot write %1").arg(shown()));
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        return rankingProblem(QStringLiteral("保存の途中でファイルが入れ替えられました。"),
                              QStringLiteral("%1 was replaced while it was being saved").arg(shown()));
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

    // What was there goes back if the write fails half-way; and the room for
    // the new ranking is taken before a byte of the old one is touched, so a
    // full disk leaves it whole.
    const QByteArray before = readable ? readAtMost(fd.get(), kMaxReadBytes, nullptr) : QByteArray();
    if (::fallocate(fd.get(), 0, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP)
        return rankingSystemProblem(errno, QStringLiteral("Could not write all of %1").arg(shown()));
    int error = 0;
    bool written = writeAllAt(fd.get(), bytes, &error);
    if (written && ::ftruncate(fd.get(), off_t(bytes.size())) != 0) {
        error = errno;
        written = false;
    }
    if (!written) {
        int ignored = 0;
        if (!before.isEmpty() && writeAllAt(fd.get(), before, &ignored)
            && ::ftruncate(fd.get(), off_t(before.size())) != 0)
            qWarning().noquote() << "The old ranking" << shown() << "may have been left longer than it was";
        return rankingSystemProblem(error, QStringLiteral("Could not write all of %1").arg(shown()));
    }
    if (::fdatasync(fd.get()) != 0)
        return rankingSystemProblem(errno, QStringLiteral("Could not write all of %1").arg(shown()));
    return QString();
}
