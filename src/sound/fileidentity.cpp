/*
 * Tells a file's identity from a single stat call, without opening the file.
 */
#include "sound/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat info;
    // stat follows symbolic links, so a link yields the identity of its target.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    FileIdentity identity;
    identity.device = std::uint64_t(info.st_dev);
    identity.inode = std::uint64_t(info.st_ino);
    identity.size = std::int64_t(info.st_size);
    identity.modifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}
