#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// What tells one version of a file from another without reading it: a file
// replaced on disk (even by one of the same size and time) has another inode
// or another modification time.
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modifiedNs == other.modifiedNs;
    }
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
};

// The identity of a regular file; none when there is no such file.
std::optional<FileIdentity> identityOf(const QString &path);
