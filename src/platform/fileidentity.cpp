/*
 * Tells versions of a file apart by their stat data, and opens and reads files without hanging on
 * pipes or devices. Opening checks the name, opens it, then checks the descriptor again. The
 * identity comes from that last check, so it describes the file the descriptor reads, even if the
 * name has since passed to another. The result owns the descriptor; reading only borrows its
 * number.
 */
#include "platform/fileidentity.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileIdentity identityFrom(const struct stat &info)
{
    FileIdentity identity;
    identity.device = std::uint64_t(info.st_dev);
    identity.inode = std::uint64_t(info.st_ino);
    identity.size = std::int64_t(info.st_size);
    // Widened before multiplying, so a 32-bit time_t cannot overflow: 5 s and 20 ns give
    // 5000000020.
    identity.modifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}

}  // namespace

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return identityFrom(info);
}

void UniqueFd::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

OpenedRegularFile openRegularFile(int folder, const QByteArray &name, bool followLinks,
                                  const QString &shownName)
{
    OpenedRegularFile result;
    // Both lambdas move the shared result out, because its descriptor cannot be copied, so their
    // value must be returned at once.
    const auto notRegular = [&]() {
        result.status = OpenedRegularFile::Status::NotRegular;
        result.error = QStringLiteral("%1 is not a regular file").arg(shownName);
        result.fd.reset();
        return std::move(result);
    };
    const auto failed = [&](int error) {
        result.status = error == ENOENT ? OpenedRegularFile::Status::Missing
                                        : OpenedRegularFile::Status::Failed;
        if (result.status == OpenedRegularFile::Status::Failed)
            result.error = QStringLiteral("cannot read %1: %2").arg(shownName, systemError(error));
        return std::move(result);
    };

    // Look first: opening a pipe waits for a writer, and a terminal waits for lines.
    struct stat before {};
    if (::fstatat(folder, name.constData(), &before, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    if (!S_ISREG(before.st_mode))
        return notRegular();

    // Without O_NONBLOCK, a pipe swapped in since the look would block here. With O_NOFOLLOW, a
    // link swapped in makes the open fail and gives Failed, while one the look finds gives
    // NotRegular.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    result.fd.reset(::openat(folder, name.constData(), flags));
    if (!result.fd.valid())
        return failed(errno);
    // What was opened may not be what was looked at.
    struct stat opened {};
    if (::fstat(result.fd.get(), &opened) != 0)
        return failed(errno);
    if (!S_ISREG(opened.st_mode))
        return notRegular();
    ::fcntl(result.fd.get(), F_SETFL, ::fcntl(result.fd.get(), F_GETFL) & ~O_NONBLOCK);
    result.identity = identityFrom(opened);
    result.status = OpenedRegularFile::Status::Open;
    return result;
}

// Grows the buffer by at most 64 KiB per read: a limit of 100000 asks for 65536 bytes, then 34464.
// A full result does not tell whether more follows.
QByteArray readAtMost(int fd, qint64 limit, QString *error)
{
    QByteArray bytes;
    constexpr qint64 kChunk = qint64(64) << 10;
    while (bytes.size() < limit) {
        const qint64 want = std::min(kChunk, limit - qint64(bytes.size()));
        const qsizetype start = bytes.size();
        bytes.resize(start + qsizetype(want));
        const ssize_t got = ::read(fd, bytes.data() + start, size_t(want));
        if (got < 0) {
            if (errno == EINTR) {
                // Nothing was read: without dropping the unused space, the retry would start after
                // a gap.
                bytes.resize(start);
                continue;
            }
            if (error)
                *error = systemError(errno);
            return QByteArray();
        }
        bytes.resize(start + qsizetype(got));
        if (got == 0)
            break;
    }
    return bytes;
}
