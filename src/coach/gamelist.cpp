/*
 * Shows kept games as rows of a tree widget and tells when the player picks one. setGames rebuilds
 * the rows in reverse order and stores each game's number on its row, and both the selection
 * signal and selectGame go by that stored number instead of the row's position. Changes made by
 * the program are silent, so gameSelected is not sent in answer to setGames or selectGame.
 */
#include "coach/gamelist.h"

#include "coach/figures.h"
#include "coach/history.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {

// The order must match the header labels set in the constructor. Columns comes last and so equals
// the number of columns, which the loops use as their end.
enum Column { When, Course, Level, Score, Hits, Misses, Accuracy, Speed, Columns };

// The number of a game (oldest first) on its row.
constexpr int kIndexRole = Qt::UserRole;

}  // namespace

GameList::GameList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("gameList"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderLabels({QStringLiteral("日時"), QStringLiteral("コース"), QStringLiteral("レベル"),
                     QStringLiteral("得点"), QStringLiteral("ヒット"), QStringLiteral("ミス"),
                     QStringLiteral("正確さ"), QStringLiteral("速さ")});
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The current item is null when nothing is chosen, and that is passed on as -1.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        emit gameSelected(item ? item->data(When, kIndexRole).toInt() : -1);
    });
}

void GameList::setGames(const QList<KeptGame> &games)
{
    // Clearing and refilling can change the current item, which would otherwise go out as a choice
    // of the player's.
    const QSignalBlocker quiet(this);
    clear();
    QList<QTreeWidgetItem *> rows;
    // Backwards, so the newest game is on top: with three games the rows carry the numbers 2, 1
    // and 0.
    for (int i = int(games.size()) - 1; i >= 0; --i) {
        const KeptGame &game = games[i];
        const GameSummary &summary = game.summary;
        auto *row = new QTreeWidgetItem;
        row->setText(When, playedAtText(game));
        row->setText(Course, courseText(summary.course));
        row->setText(Level, levelText(summary.level));
        row->setText(Score, QString::number(summary.score));
        row->setText(Hits, QString::number(summary.hits));
        row->setText(Misses, QString::number(summary.misses));
        row->setText(Accuracy, accuracyText(summary.accuracy()));
        row->setText(Speed, speedText(summary.charactersPerMinute()));
        // Score and the columns after it hold figures, which line up on the right; date, course
        // and level stay on the left.
        for (int column = Score; column < Columns; ++column)
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        row->setData(When, kIndexRole, i);
        if (!game.written) {
            QFont italic = font();
            italic.setItalic(true);
            for (int column = 0; column < Columns; ++column) {
                row->setFont(column, italic);
                row->setToolTip(column, QStringLiteral("まだ記録に書き込めていません"));
            }
        }
        rows << row;
    }
    addTopLevelItems(rows);
}

void GameList::selectGame(int index)
{
    const QSignalBlocker quiet(this);
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = topLevelItem(row);
        // The game is looked up by its stored number, so this holds whatever order the rows are
        // in.
        if (item->data(When, kIndexRole).toInt() == index) {
            setCurrentItem(item);
            scrollToItem(item);
            return;
        }
    }
    // An index that no row carries, such as -1, leaves the list with nothing chosen.
    setCurrentItem(nullptr);
}
