#pragma once

// Things that can stand at a file's name without being a file: a pipe, a
// socket, a terminal, a link to one of them. Each is made in a test's own
// folder (a terminal is a new pseudo-terminal), so no real device is ever at
// risk.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

enum class NonRegular { Pipe, Socket, Terminal, LinkToTerminal, LinkToPipe };

// Makes `kind` at `path`; false when it could not be made. A terminal stays
// open (its far end in `*keepOpen`) so reading it would wait, not end.
inline bool makeNonRegularFile(NonRegular kind, const QString &path, int *keepOpen)
{
    const QByteArray name = QFile::encodeName(path);
    *keepOpen = -1;
    switch (kind) {
    case NonRegular::Pipe:
        return ::mkfifo(name.constData(), 0644) == 0;
    case NonRegular::LinkToPipe: {
        const QByteArray pipe = name + ".pipe";
        return ::mkfifo(pipe.constData(), 0644) == 0 && ::symlink(pipe.constData(), name.constData()) == 0;
    }
    case NonRegular::Socket: {
        *keepOpen = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (*keepOpen < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        return ::bind(*keepOpen, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    case NonRegular::Terminal:
    case NonRegular::LinkToTerminal: {
        *keepOpen = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (*keepOpen < 0 || ::grantpt(*keepOpen) != 0 || ::unlockpt(*keepOpen) != 0)
            return false;
        const char *terminal = ::ptsname(*keepOpen);
        if (!terminal)
            return false;
        if (kind == NonRegular::LinkToTerminal)
            return ::symlink(terminal, name.constData()) == 0;
        struct stat info {};
        return ::stat(terminal, &info) == 0
            && ::mknod(name.constData(), S_IFCHR | 0666, info.st_rdev) == 0;
    }
    }
    return false;
}

// What stands at a name, without following a link.
inline mode_t fileKindAt(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & S_IFMT;
}
