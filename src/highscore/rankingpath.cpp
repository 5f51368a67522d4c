#include "highscore/rankingpath.h"

#include "highscore/rankingproblem.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links that lead to links that lead to links: as many as the kernel follows.
constexpr int kMostLinks = 40;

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

QByteArray readLinkAt(int folder, const QByteArray &name)
{
    QByteArray target(4096, '\0');
    const ssize_t size = ::readlinkat(folder, name.constData(), target.data(), size_t(target.size()));
    if (size <= 0 || size >= target.size())
        return QByteArray();
    target.truncate(size);
    return target;
}

// The names a path is made of, without the empty ones and the dots that
// change nothing.
QByteArrayList namesOf(const QByteArray &path)
{
    QByteArrayList names;
    for (const QByteArray &name : path.split('/'))
        if (!name.isEmpty() && name != ".")
            names << name;
    return names;
}

// The path can only name a folder: it ends with a slash, a dot or two.
bool namesAFolder(const QByteArray &path)
{
    const QByteArray last = path.mid(path.lastIndexOf('/') + 1);
    return last.isEmpty() || last == "." || last == "..";
}

UniqueFd openStart(bool root)
{
    return UniqueFd(::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace

QByteArray joinedPath(const QByteArray &folder, const QByteArray &rest)
{
    if (rest.startsWith('/') || folder == ".")
        return rest;
    return folder.endsWith('/') ? folder + rest : folder + '/' + rest;
}

RankingPlace findRankingPlace(const QByteArray &path)
{
    RankingPlace place;
    const auto fail = [&](const QString &why) {
        place.error = why;
        place.folder.reset();
        return std::move(place);
    };
    const auto shown = [&](const QByteArray &name) {
        return QFile::decodeName(joinedPath(place.folderShown, name));
    };
    if (namesAFolder(path))
        return fail(rankingProblem(QStringLiteral("ファイルではなくフォルダーです。"),
                                   QStringLiteral("%1 is a folder, not a file").arg(QFile::decodeName(path))));

    UniqueFd here = openStart(path.startsWith('/'));
    place.folderShown = path.startsWith('/') ? QByteArrayLiteral("/") : QByteArrayLiteral(".");
    if (!here.valid())
        return fail(rankingSystemProblem(errno, QStringLiteral("cannot open the folder %1")
                                                    .arg(QFile::decodeName(place.folderShown))));

    QByteArrayList rest = namesOf(path);
    int links = 0;
    for (;;) {
        const QByteArray name = rest.takeFirst();
        const bool last = rest.isEmpty();
        if (name == "..") {  // never the last: a path ending so names a folder
            UniqueFd up(::openat(here.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!up.valid())
                return fail(rankingSystemProblem(errno, QStringLiteral("cannot open the folder %1").arg(shown(name))));
            here = std::move(up);
            place.folderShown = joinedPath(place.folderShown, name);
            continue;
        }
        struct stat info {};
        if (::fstatat(here.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT && last) {
                place.leaf = name;  // a new file is made here
                break;
            }
            return fail(rankingSystemProblem(errno, QStringLiteral("cannot look at %1").arg(shown(name))));
        }
        if (S_ISLNK(info.st_mode)) {
            struct stat folder {};
            if (::fstat(here.get(), &folder) != 0 || !linkIsThePlayers(info, folder))
                return fail(rankingProblem(
                    QStringLiteral("ほかのユーザーが作ったかもしれないリンクなので、たどりません。"),
                    QStringLiteral("%1 is a symbolic link that another user may have made or"
                                   " changed; it is not followed and nothing is written")
                        .arg(shown(name))));
            if (++links > kMostLinks)
                return fail(rankingProblem(QStringLiteral("リンクが多すぎます。"),
                                           QStringLiteral("%1: too many links one after another").arg(shown(name))));
            const QByteArray target = readLinkAt(here.get(), name);
            if (target.isEmpty())
                return fail(rankingProblem(QStringLiteral("リンクを読めません。"),
                                           QStringLiteral("cannot read the link %1").arg(shown(name))));
            if (last && namesAFolder(target))
                return fail(rankingProblem(QStringLiteral("ファイルではなくフォルダーです。"),
                                           QStringLiteral("%1 leads to a folder, not a file").arg(shown(name))));
            if (target.startsWith('/')) {
                here = openStart(true);
                place.folderShown = QByteArrayLiteral("/");
                if (!here.valid())
                    return fail(rankingSystemProblem(errno, QStringLiteral("cannot open the folder /")));
            }
            rest = namesOf(target) + rest;
            continue;
        }
        if (last) {
            place.leaf = name;
            break;
        }
        if (!S_ISDIR(info.st_mode))
            return fail(rankingSystemProblem(ENOTDIR, QStringLiteral("cannot open the folder %1").arg(shown(name))));
        // Not following a link here: one swapped in since the look is refused.
        UniqueFd next(::openat(here.get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid())
            return fail(rankingSystemProblem(errno, QStringLiteral("cannot open the folder %1").arg(shown(name))));
        here = std::move(next);
        place.folderShown = joinedPath(place.folderShown, name);
    }

    place.folder.reset(::openat(here.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!place.folder.valid())
        return fail(rankingSystemProblem(errno, QStringLiteral("cannot open the folder %1")
                                                    .arg(QFile::decodeName(place.folderShown))));
    return place;
}
