#pragma once

#include <QTreeWidget>

struct KeptGame;

// The games of the history page as a list, newest first: date, course,
// level, score, hits, misses, accuracy and speed. A game still held in
// memory, not yet in the database, is set in italics. Games are numbered as
// the chart numbers them, oldest first.
class GameList : public QTreeWidget
{
    Q_OBJECT

public:
    explicit GameList(QWidget *parent = nullptr);

    // `games` oldest first, as the chart takes them.
    void setGames(const QList<KeptGame> &games);
    void selectGame(int index);

    QSize sizeHint() const override { return QSize(600, 110); }

signals:
    // The player chose a game in the list; -1 when none is chosen.
    void gameSelected(int index);
};
