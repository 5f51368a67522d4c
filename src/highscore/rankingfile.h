#pragma once

#include "highscore/highscoretable.h"
#include "platform/fileidentity.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QLockFile;

// A ranking file held for an entry or a save: the name is followed to the
// file it stands for, the lock file beside that file is taken, and it stays
// taken until this goes away, so no other window reads or writes the ranking
// in between (a read, the new entry placed into what was read, the replace).
//
// A symbolic link is followed only where nobody else could have planted it:
// it belongs to the player (or root) and its folder is one no other user may
// write. Another user's link in a shared folder would otherwise have the
// game replace whatever file of the player's it points to.
//
// Everything happens through the descriptor of the file's folder, so the
// folder's name is never spelt out again (a name that is not UTF-8 would not
// survive the round trip through a QString), and a folder swapped for
// another meanwhile is not the one written into.
class RankingFile
{
public:
    explicit RankingFile(const QString &path);
    ~RankingFile();
    RankingFile(const RankingFile &) = delete;
    RankingFile &operator=(const RankingFile &) = delete;

    // Why the file cannot be written (a planted link, no lock, no folder);
    // empty when it is held.
    QString error() const { return m_error; }

    // The ranking as the file holds it now.
    HighScoreFileRead read(const HighScoreTable &fallback) const;

    // Replaces the file with `table`: a new file beside it, given the old
    // one's group and mode, renamed over it. Empty on success.
    QString write(const HighScoreTable &table) const;

    // The game's own leftovers beside the file: the name, a dot and six
    // letters or digits.
    static bool isLeftoverName(const QByteArray &name, const QByteArray &fileName);

private:
    void followLinks(const QByteArray &path);
    void removeLeftovers() const;
    QString shown(const QByteArray &leaf) const;

    QString m_error;
    UniqueFd m_folder;
    QByteArray m_folderPath;  // as reached, for the lock file and messages
    QByteArray m_leaf;        // the file's own name in that folder
    std::unique_ptr<QLockFile> m_lock;
};

// Reads what a regular file holds of a ranking: the chunks until 32 lines are
// in, the file ends or the size cap is reached.
HighScoreFileRead readHighScores(int fd, const HighScoreTable &fallback, const QString &shownName);
