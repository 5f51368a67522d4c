#pragma once

#include "coach/gamerecord.h"
#include "coach/keyboardlayout.h"
#include "course/courses.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class GameList;
class GameListener;
class History;
class KeyboardView;
class PracticePage;
class QStackedWidget;
class QTableWidget;
class ProgressChart;
class QComboBox;
class QLabel;
class QTabWidget;

// The coach beside the game: the keyboard guide, tinted by finger, with the
// finger for the lit key and the figures of the game running (and of the
// best game of its course and level to beat) or of the last game; the kana
// lessons (練習); and the history of one course and level (the chart, the
// list of games and the heat map of misses) or of the lessons (each kana's
// accuracy and speed). It follows the game through `listener`
// and keeps every game it saw in `history`, which holds in memory what the
// database does not take and tells the page when what it has changes.
class CoachWindow : public QMainWindow
{
    Q_OBJECT

public:
    CoachWindow(GameListener &listener, std::unique_ptr<History> history, Board board,
                QWidget *parent = nullptr);
    ~CoachWindow() override;

    // Moves the window beside the game's, where the window system lets a
    // program place its windows (X11); elsewhere it stays where it opened.
    void placeBesideGame();

    // The guide at its best, the keyboard at its preferred pitch: the size
    // the window opens at.
    QSize sizeHint() const override;
    // The window with the keyboard at `pitch` pixels to the key.
    QSize sizeAtPitch(double pitch) const;

    KeyboardView *guide() const { return m_guide; }
    ProgressChart *chart() const { return m_chart; }
    KeyboardView *heatMap() const { return m_heatMap; }
    GameList *gameList() const { return m_gameList; }
    PracticePage *practice() const { return m_practice; }
    QTableWidget *practiceTable() const { return m_practiceTable; }
    // Opens on the kana lessons (kestrava-coach --practice).
    void showPractice();
    QTabWidget *tabs() const { return m_tabs; }
    QString summaryText() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onGameStarted(qulonglong timestamp, int course, int level);
    void followCourse(int course, int level);
    void onCharacterFell(int character);
    void onKeyJudged(qulonglong timestamp, int code, int falling, const QString &verdict);
    void onGameEnded(int score, int misses, const QString &end);
    void showSummary(const GameSummary &game);
    void showFinger();
    void showLiveFigures();
    void findBestGame();
    void setBoard(Board board);
    void showHistory();
    void showPracticeHistory();
    QWidget *createGuidePage();
    QWidget *createCorner();
    QWidget *createHistoryPage();

    GameListener &m_listener;
    std::unique_ptr<History> m_history;
    GameRecord m_record;
    Board m_board;
    // Until the game says otherwise, the course and level it starts in.
    qint16 m_course = COURSE_A;
    int m_level = 1;
    int m_falling = 0;
    // Where the coach last put its window (frame included), once it has
    // placed it or found no free place.
    std::optional<QPoint> m_placedAt;
    bool m_placeWhenShown = false;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_guidePage = nullptr;
    KeyboardView *m_guide = nullptr;
    QLabel *m_courseLabel = nullptr;
    QLabel *m_finger = nullptr;
    QLabel *m_summary = nullptr;
    // The line of the best game to beat, found when a game starts.
    QString m_bestGame;
    QComboBox *m_boardChoice = nullptr;
    QComboBox *m_historyChoice = nullptr;
    ProgressChart *m_chart = nullptr;
    GameList *m_gameList = nullptr;
    KeyboardView *m_heatMap = nullptr;
    PracticePage *m_practice = nullptr;
    QStackedWidget *m_historyParts = nullptr;
    QTableWidget *m_practiceTable = nullptr;
    QLabel *m_historyNote = nullptr;
    int m_historyShown = 0;
};
