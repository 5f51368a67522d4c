#pragma once

#include <QByteArray>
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

// A file descriptor that closes itself.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd &&other) noexcept : m_fd(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

// A file opened for reading only when what stands at the name (after
// following links, unless told not to) is a regular file. A pipe, socket or
// device is never waited on: it is looked at before it is opened, and opened
// without blocking and without becoming the controlling terminal, so even one
// swapped in between cannot hold the game.
struct OpenedRegularFile
{
    enum class Status { Open, Missing, NotRegular, Failed };
    Status status = Status::Failed;
    UniqueFd fd;
    FileIdentity identity;
    QString error;  // why it is not open (not for Missing)
};
// `folder` is a descriptor of the folder the name is relative to (AT_FDCWD for
// the working folder); `shownName` names the file in the error.
OpenedRegularFile openRegularFile(int folder, const QByteArray &name, bool followLinks,
                                  const QString &shownName);

// Reads at most `limit` bytes from the descriptor's current position; empty
// and `error` set when the read fails.
QByteArray readAtMost(int fd, qint64 limit, QString *error);

// The system's text for an errno value.
QString systemError(int error);
