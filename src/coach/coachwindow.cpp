/*
 * Builds the coach's three tabbed pages and keeps them in step with the game. Signals from the
 * listener drive it: a start opens m_record, a fallen character lights its key, a judged key
 * updates the figures and may flash a miss, and the end closes the record, shows the summary and
 * hands the game to the history. m_course, m_level and m_falling hold what is being followed, and
 * the history's changed signal redraws the stored figures. Placing the window beside the game runs
 * apart from this and can wait until the window is exposed.
 */
#include "coach/coachwindow.h"

#include "coach/coachlog.h"
#include "coach/figures.h"
#include "coach/fingerlegend.h"
#include "coach/fingers.h"
#include "coach/gamelist.h"
#include "coach/gamelistener.h"
#include "coach/helpmenu.h"
#include "coach/history.h"
#include "coach/kanalesson.h"
#include "coach/keyboardview.h"
#include "coach/practicepage.h"
#include "coach/placement.h"
#include "coach/progresschart.h"
#include "course/levels.h"

#include <QComboBox>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QHeaderView>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// The most missed characters shown after a game.
constexpr int MOST_MISSED_SHOWN = 5;
// The history page's choice of the kana lessons, beside course × 10 + level.
constexpr int kPracticeChoice = 0;

// A game's keys and figures, alike during the game, after it and for the
// best game to beat, so that the lines read against each other.
QString figuresLine(const GameSummary &game)
{
    // The accuracy and speed go in through one arg() call, which fills both markers in a single
    // pass. The accuracy text carries a percent sign of its own, and this way inserted text is not
    // searched for markers.
    return QStringLiteral("ヒット %1　ミス %2　正確さ %3　速さ %4")
        .arg(game.hits)
        .arg(game.misses)
        .arg(accuracyText(game.accuracy()), speedText(game.charactersPerMinute()));
}

}  // namespace

// The history may be null: the pages then show no stored games, and a finished game gets its
// summary but is not kept. The listener is held by reference and must outlive the window.
CoachWindow::CoachWindow(GameListener &listener, std::unique_ptr<History> history, Board board,
                         QWidget *parent)
    : QMainWindow(parent), m_listener(listener), m_history(std::move(history)), m_board(board)
{
    setObjectName(QStringLiteral("coach"));
    setWindowTitle(QStringLiteral("Kestrava コーチ"));
    m_tabs = new QTabWidget(this);
    m_guidePage = createGuidePage();
    m_tabs->addTab(m_guidePage, QStringLiteral("ガイド(&1)"));
    // The window is sized for the guide: the history makes do with the
    // room the guide leaves it, so it never holds the window larger.
    QWidget *historyPage = createHistoryPage();
    historyPage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_practice = new PracticePage(m_history.get(), board);
    m_practice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(m_practice, &PracticePage::practised, this, &CoachWindow::showPracticeHistory);
    m_tabs->addTab(historyPage, QStringLiteral("記録(&2)"));
    m_tabs->addTab(m_practice, QStringLiteral("練習(&3)"));
    m_tabs->setCornerWidget(createCorner());
    setCentralWidget(m_tabs);
    addHelpMenu(*this);

    connect(&listener, &GameListener::courseSetUp, this,
            [this](qulonglong, int course, int level) { followCourse(course, level); });
    connect(&listener, &GameListener::gameStarted, this,
            [this](qulonglong t, int course, int level, int) { onGameStarted(t, course, level); });
    // The record gets the fall with its timestamp before the key is lit, so the figures count from
    // the game's own clock and not from when the window draws.
    connect(&listener, &GameListener::characterFell, this,
            [this](qulonglong t, int character, int) {
                m_record.fell(t);
                onCharacterFell(character);
            });
    connect(&listener, &GameListener::keyJudged, this, &CoachWindow::onKeyJudged);
    connect(&listener, &GameListener::characterLanded, this,
            [this](qulonglong t, int) { m_record.landed(t); });
    connect(&listener, &GameListener::gameEnded, this,
            [this](qulonglong, int score, int misses, const QString &end) { onGameEnded(score, misses, end); });
    connect(&listener, &GameListener::gameAppeared, this, &CoachWindow::placeBesideGame);
    connect(&listener, &GameListener::courseTold, this, &CoachWindow::followCourse);
    if (m_history) {
        connect(m_history.get(), &History::changed, this, [this] {
            // A lesson that could not be read at the start is taken up now.
            m_practice->reload();
            showHistory();
            // Stored games that could not be read when the game started may come in during it.
            if (m_record.running()) {
                findBestGame();
                showLiveFigures();
            }
        });
    }

    // This comes after all pages and the corner exist, because setBoard() reaches into the guide,
    // the practice page, both combo boxes and the history widgets, which are null until then.
    setBoard(board);
    m_guide->showBoard(m_board, m_course);
    showHistory();
}

// Defaulted here and not in the header, where History is just a forward declaration: the
// unique_ptr needs the complete type to delete it.
CoachWindow::~CoachWindow() = default;

// Takes the largest page out of the window's own hint, which leaves tabs, menu and margins, and
// puts the guide's size in its place. With a window hint of 900x700, pages up to 860x600 and a
// guide of 700x400, the result is 740x500.
QSize CoachWindow::sizeHint() const
{
    // The tab widget asks every page for its size, whatever its policy.
    QSize pages;
    for (int i = 0; i < m_tabs->count(); ++i)
        pages = pages.expandedTo(m_tabs->widget(i)->sizeHint());
    return QMainWindow::sizeHint() - pages + m_guidePage->sizeHint();
}

// The block's size is counted in keys, so the window changes by the keys times the difference in
// pitch. For a block of 15 by 5 keys, a pitch 10 pixels under the preferred one makes the window
// 150 pixels narrower and 50 lower. The rest of the window keeps its size.
QSize CoachWindow::sizeAtPitch(double pitch) const
{
    const QSizeF keys = mainBlock(m_board).size;
    const QSizeF change = keys * (pitch - KeyboardView::PREFERRED_PITCH);
    return sizeHint() + change.toSize();
}

QWidget *CoachWindow::createGuidePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_guide = new KeyboardView;
    // The keyboard alone has a vertical stretch, so it takes the height gained when the window
    // grows.
    layout->addWidget(m_guide, 1);
    auto *fingerRow = new QHBoxLayout;
    m_finger = new QLabel;
    m_finger->setObjectName(QStringLiteral("guideFinger"));
    m_finger->setTextFormat(Qt::PlainText);
    // The finger is what the eye looks for between the falling character
    // and the keys: larger than the figures, the small kana still clear.
    QFont fingerFont = m_finger->font();
    fingerFont.setPointSizeF(fingerFont.pointSizeF() * 1.3);
    fingerFont.setBold(true);
    m_finger->setFont(fingerFont);
    fingerRow->addWidget(m_finger, 1);
    fingerRow->addWidget(new FingerLegend);
    layout->addLayout(fingerRow);
    m_summary = new QLabel(QStringLiteral("ゲーム中はここに今の成績が、終わると結果が出ます。"));
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
    // Two lines kept for the figures, during a game and after it, so that
    // the keyboard does not jump when a game starts or ends.
    m_summary->setMinimumHeight(2 * m_summary->fontMetrics().lineSpacing());
    layout->addWidget(m_summary);
    return page;
}

// The course followed and the keyboard chosen sit beside the tabs, so the
// page below is the keyboard's and the summary's alone.
QWidget *CoachWindow::createCorner()
{
    auto *corner = new QWidget;
    auto *row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 2);
    m_courseLabel = new QLabel(courseAndLevel(m_course, m_level));
    m_courseLabel->setObjectName(QStringLiteral("course"));
    m_boardChoice = new QComboBox;
    m_boardChoice->setObjectName(QStringLiteral("boardChoice"));
    // The board itself is the item's data, so setBoard() finds the entry by value and the order of
    // the entries is free to change.
    m_boardChoice->addItem(QStringLiteral("JIS キーボード"), int(Board::Jis));
    m_boardChoice->addItem(QStringLiteral("US キーボード"), int(Board::Us));
    // The activated signal comes from the player's choice and not from setCurrentIndex(), so the
    // setBoard() call in the constructor neither loops back here nor writes the setting.
    connect(m_boardChoice, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        setBoard(Board(m_boardChoice->itemData(index).toInt()));
        QSettings().setValue(QStringLiteral("keyboard"),
                             m_board == Board::Us ? QStringLiteral("us") : QStringLiteral("jis"));
    });
    row->addWidget(m_courseLabel);
    row->addSpacing(12);
    row->addWidget(m_boardChoice);
    return corner;
}

QWidget *CoachWindow::createHistoryPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_historyChoice = new QComboBox;
    m_historyChoice->setObjectName(QStringLiteral("historyChoice"));
    // Course and level are packed into one number that showHistory() takes apart again: course 2,
    // level 3 is stored as 23. This holds while level ids stay under 10 and no pair comes to 0,
    // which is the choice of the kana lessons.
    for (const CourseInfo &course : kCourses)
        for (const LevelInfo &level : kLevels)
            m_historyChoice->addItem(courseAndLevel(course.id, level.id), course.id * 10 + level.id);
    m_historyChoice->addItem(QStringLiteral("練習 (カタカナ)"), kPracticeChoice);
    connect(m_historyChoice, qOverload<int>(&QComboBox::activated), this, [this] { showHistory(); });
    layout->addWidget(m_historyChoice);
    m_historyNote = new QLabel;
    m_historyNote->setObjectName(QStringLiteral("historyNote"));
    m_historyNote->setWordWrap(true);
    m_historyNote->setVisible(false);
    layout->addWidget(m_historyNote);
    // The player shares the page out among the chart, the list and the heat map.
    auto *parts = new QSplitter(Qt::Vertical);
    m_chart = new ProgressChart;
    m_gameList = new GameList;
    // The selection goes both ways: a game picked in the list is marked on the chart, and a click
    // on the chart picks the row in the list and marks the point itself.
    connect(m_gameList, &GameList::gameSelected, m_chart, &ProgressChart::setSelected);
    connect(m_chart, &ProgressChart::gameClicked, this, [this](int index) {
        m_gameList->selectGame(index);
        m_chart->setSelected(index);
    });
    auto *heat = new QWidget;
    auto *heatLayout = new QVBoxLayout(heat);
    heatLayout->setContentsMargins(0, 0, 0, 0);
    heatLayout->addWidget(new QLabel(QStringLiteral("文字ごとのミスの数 (キーの色はその合計)")));
    m_heatMap = new KeyboardView;
    m_heatMap->setObjectName(QStringLiteral("heatMap"));
    heatLayout->addWidget(m_heatMap, 1);
    parts->addWidget(m_chart);
    parts->addWidget(m_gameList);
    parts->addWidget(heat);
    parts->setStretchFactor(0, 4);
    parts->setStretchFactor(1, 4);
    parts->setStretchFactor(2, 4);
    // Without this the player could drag a part down to nothing and lose sight of it.
    parts->setChildrenCollapsible(false);
    m_practiceTable = new QTableWidget(0, 5);
    m_practiceTable->setObjectName(QStringLiteral("practiceTable"));
    m_practiceTable->setHorizontalHeaderLabels({QStringLiteral("文字"), QStringLiteral("習得"),
                                                QStringLiteral("最近の回数"), QStringLiteral("正確さ"),
                                                QStringLiteral("速さ")});
    m_practiceTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_practiceTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_practiceTable->verticalHeader()->setVisible(false);
    m_practiceTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_historyParts = new QStackedWidget;
    // The order matters: showHistory() turns to index 0 for the games and showPracticeHistory() to
    // index 1 for the kana table.
    m_historyParts->addWidget(parts);
    m_historyParts->addWidget(m_practiceTable);
    layout->addWidget(m_historyParts, 1);
    return page;
}

// Switches every view to another keyboard, also in the middle of a game. It serves both the
// constructor and the player's choice, and leaves saving the choice to the combo box handler.
void CoachWindow::setBoard(Board board)
{
    m_board = board;
    m_practice->setBoard(board);
    m_boardChoice->setCurrentIndex(m_boardChoice->findData(int(board)));
    // The lit key is read before the board is redrawn and set again afterwards. While a character
    // falls its key is worked out afresh, since the same character can sit on another key of the
    // new board.
    const LitKey lit = m_guide->lit();
    m_guide->showBoard(m_board, m_course);
    if (m_falling)
        m_guide->setLit(litKeyFor(m_board, m_course, quint8(m_falling)));
    else
        m_guide->setLit(lit);
    showFinger();
    showHistory();
}

// The record starts first: followCourse() asks whether it is running, and findBestGame() takes the
// course and level from it. The best game's line must be ready before showLiveFigures() puts it
// under the running figures.
void CoachWindow::onGameStarted(qulonglong timestamp, int course, int level)
{
    m_record.start(timestamp, course, level);
    followCourse(course, level);
    findBestGame();
    showLiveFigures();
}

void CoachWindow::followCourse(int course, int level)
{
    // A level clicked during a game changes the game's speed, not the
    // characters it drops: the falling one stays lit.
    const bool sameCourse = course == m_course;
    // The comparison above has to come before this assignment, which overwrites the course it
    // compares with.
    m_course = qint16(course);
    m_level = level;
    m_courseLabel->setText(courseAndLevel(course, level));
    // Outside a game, or on a new course, the last character means nothing any more, so it is
    // forgotten and the guide is drawn anew for the course.
    if (!sameCourse || !m_record.running()) {
        m_falling = 0;
        m_guide->showBoard(m_board, m_course);
        showFinger();
    }
    // The history page follows the game too, and leaves whatever course and level the player was
    // looking at. Setting the index does not emit activated, hence the explicit showHistory()
    // below.
    m_historyChoice->setCurrentIndex(m_historyChoice->findData(course * 10 + level));
    showHistory();
    qCDebug(lcCoach, "course %d level %d", course, level);
}

void CoachWindow::onCharacterFell(int character)
{
    // Set before showFinger(), which writes this character in front of the finger's name. Zero
    // stands for no falling character.
    m_falling = character;
    const LitKey key = litKeyFor(m_board, m_course, quint8(character));
    m_guide->setLit(key);
    showFinger();
    qCDebug(lcCoach, "lit %02X key %d shift %d", unsigned(character), key.evdev, int(key.shift));
}

// Hits and misses alike go into the record and refresh the figures; a miss also flashes the key
// that was pressed, not the one that was wanted. The typed code is traced back to its key through
// the current board and course.
void CoachWindow::onKeyJudged(qulonglong timestamp, int code, int falling, const QString &verdict)
{
    m_record.judged(timestamp, code, falling, verdict);
    showLiveFigures();
    if (verdict != QLatin1String("miss"))
        return;
    const LitKey pressed = keyOfTypedCode(m_board, m_course, code);
    m_guide->flashMiss(pressed);
    qCDebug(lcCoach, "flash key %d for code %d", pressed.evdev, code);
}

void CoachWindow::onGameEnded(int score, int misses, const QString &end)
{
    // The guide is cleared even when the record yields no game, so no key stays lit after the end.
    m_guide->setLit({});
    m_falling = 0;
    showFinger();
    // The record is closed before the game is added to the history: a changed signal that found it
    // still running would put the live figures over the summary. When no game comes back, the
    // label keeps its text and nothing is stored.
    const std::optional<GameSummary> game = m_record.end(score, misses, end);
    if (!game)
        return;
    showSummary(*game);
    // A game the database does not take now is held and written later; the
    // history tells the page either way.
    if (m_history && m_history->add(*game, QDateTime::currentDateTimeUtc()))
        qCDebug(lcCoach, "kept game course %d level %d", game->course, game->level);
}

// Writes the figures on one line and, if there were misses, the most missed characters on a
// second. The same content goes to the log in a plain form with raw codes, where a figure that
// does not exist reads "none".
void CoachWindow::showSummary(const GameSummary &game)
{
    QString text = courseAndLevel(game.course, game.level) + QStringLiteral("　") + figuresLine(game);
    QStringList missed;
    QStringList logged;
    const QList<MissedCharacter> most = game.mostMissed();
    for (qsizetype i = 0; i < most.size() && i < MOST_MISSED_SHOWN; ++i) {
        QStringList instead;
        QStringList insteadLogged;
        // Each pair is a code typed in place of the wanted character and how often. A character
        // missed three times, twice with one key and once with another, lists the first with ×2
        // and the second with ×1.
        for (const auto &[code, times] : most[i].typedInstead) {
            instead << QStringLiteral("%1×%2").arg(typedText(game.course, code)).arg(times);
            insteadLogged << QStringLiteral("%1x%2").arg(code).arg(times);
        }
        missed << QStringLiteral("%1 %2回 (%3)")
                      .arg(characterText(most[i].byte))
                      .arg(most[i].misses)
                      .arg(instead.join(QStringLiteral("、")));
        // Upper case is applied before the second arg(), so it touches the hexadecimal byte and
        // not the "x" of the counts. Byte 177 with code 178 typed twice is logged as "B1:178x2".
        logged << QStringLiteral("%1:%2").arg(most[i].byte, 2, 16, QLatin1Char('0')).toUpper().arg(insteadLogged.join(QLatin1Char(',')));
    }
    if (!missed.isEmpty())
        text += QStringLiteral("\nよく間違えた文字: ") + missed.join(QStringLiteral("　"));
    m_summary->setText(text);
    const auto loggedFigure = [](std::optional<double> figure) {
        return figure ? QString::number(*figure, 'f', 1) : QStringLiteral("none");
    };
    // Without noquote() the debug stream would put the string in quotation marks and escape it.
    qCDebug(lcCoach).noquote() << QStringLiteral("summary hits %1 misses %2 accuracy %3 cpm %4 typing-ms %5 missed %6")
                                      .arg(game.hits)
                                      .arg(game.misses)
                                      .arg(loggedFigure(game.accuracy()), loggedFigure(game.charactersPerMinute()))
                                      .arg(game.typingMs)
                                      .arg(logged.join(QLatin1Char(' ')));
}

// The finger for the lit key, with the character that falls.
void CoachWindow::showFinger()
{
    // The finger is derived from the key the guide has lit, so this must be called after the guide
    // changes. A key code of 0 means nothing is lit and empties the label.
    const LitKey lit = m_guide->lit();
    const QString finger = lit.evdev ? fingerText(fingerForCourseKey(m_course, lit.evdev), lit.shift) : QString();
    if (finger.isEmpty())
        m_finger->clear();
    else if (m_falling)
        m_finger->setText(QStringLiteral("%1: %2").arg(characterText(quint8(m_falling)), finger));
    else
        m_finger->setText(finger);
}

void CoachWindow::findBestGame()
{
    // Course and level come from the record and not from m_course and m_level, which a level
    // clicked during the game changes.
    const QList<KeptGame> games = m_history ? m_history->games(m_record.course(), m_record.level()) : QList<KeptGame>();
    // Of games as good as each other, the earliest stays the one to beat.
    const auto best = std::min_element(games.cbegin(), games.cend(), [](const KeptGame &a, const KeptGame &b) {
        // With betterGame() as the less-than, the smallest element is the best game. An empty list
        // gives cend(), which must not be dereferenced and selects the text for no record below.
        return betterGame(a.summary, b.summary);
    });
    m_bestGame = best == games.cend()
        ? QStringLiteral("これまでの最高　%1の記録はまだありません").arg(courseAndLevel(m_record.course(), m_record.level()))
        : QStringLiteral("これまでの最高　%1　(%2)").arg(figuresLine(best->summary), playedAtText(*best));
}

// The running game's figures after each key, over the best one to beat.
void CoachWindow::showLiveFigures()
{
    // Without figures from the record the label is left alone, so the last summary or the opening
    // hint stays.
    const std::optional<GameSummary> game = m_record.soFar();
    if (!game)
        return;
    m_summary->setText(QStringLiteral("このゲーム　") + figuresLine(*game) + QLatin1Char('\n') + m_bestGame);
}

QString CoachWindow::summaryText() const
{
    return m_summary->text();
}

// Redraws the history page for the current choice from what the history holds now. It runs after a
// change of choice, board or followed course and when the history reports a change, so it must
// cope with being called for what is already shown.
void CoachWindow::showHistory()
{
    const int choice = m_historyChoice->currentData().toInt();
    if (choice == kPracticeChoice) {
        showPracticeHistory();
        return;
    }
    m_historyParts->setCurrentIndex(0);
    // Undoes the packing of the choice: 23 gives course 2 and level 3.
    const int course = choice / 10;
    const int level = choice % 10;
    m_heatMap->showBoard(m_board, qint16(course));
    // A problem of the history is shown above the parts; with none, the note is hidden and takes
    // no room.
    const QString problem = m_history ? m_history->problem() : QString();
    m_historyNote->setText(problem);
    m_historyNote->setVisible(!problem.isEmpty());
    const QList<KeptGame> games = m_history ? m_history->games(course, level) : QList<KeptGame>();
    // The game chosen stays chosen while the same course and level are shown.
    if (choice != m_historyShown)
        m_chart->setSelected(-1);
    // The lessons' table returns before this line, so a player who looks at it and comes back to
    // the same course and level finds the chosen game still selected.
    m_historyShown = choice;
    m_chart->setPoints(courseAndLevel(course, level), games);
    m_gameList->setGames(games);
    // The chart keeps the selection and the list follows it, once both have the new games.
    m_gameList->selectGame(m_chart->selected());
    m_heatMap->setHeat(m_history ? m_history->missesByCharacter(course, level) : QHash<quint8, int>());
    qCDebug(lcCoach, "history course %d level %d games %d", course, level, int(games.size()));
}

void CoachWindow::showPractice()
{
    m_tabs->setCurrentWidget(m_practice);
}

void CoachWindow::showPracticeHistory()
{
    // The practice page's signal also lands here, whatever the history page shows; without this
    // check a practised kana would replace the games on view.
    if (m_historyChoice->currentData().toInt() != kPracticeChoice)
        return;
    m_historyParts->setCurrentIndex(1);
    const QString problem = m_history ? m_history->problem() : QString();
    m_historyNote->setText(problem);
    m_historyNote->setVisible(!problem.isEmpty());
    // Every kana in the order the lessons take them in: those taken in with
    // their figures, the rest greyed until their turn.
    const KanaLesson &lesson = m_practice->lesson();
    const QList<quint8> &order = lessonOrder();
    m_practiceTable->setRowCount(int(order.size()));
    for (int row = 0; row < order.size(); ++row) {
        const quint8 kana = order[row];
        // The learned kana are the first ones in lesson order, so the row number decides: with a
        // learned count of 5, rows 0 to 4 get the circle and row 5 onwards is grey.
        const bool learned = row < lesson.learnedCount();
        const KanaFigures typed = lesson.figures(kana);
        // A kana never tried has blank cells instead of zeros. One tried without a hit shows its
        // accuracy but no speed.
        const QStringList cells = {
            characterText(kana), learned ? QStringLiteral("○") : QString(),
            typed.attempts ? QString::number(typed.attempts) : QString(),
            typed.attempts ? QStringLiteral("%1 %").arg(typed.accuracy, 0, 'f', 0) : QString(),
            typed.hits ? QStringLiteral("%1 字/分").arg(typed.charactersPerMinute, 0, 'f', 0) : QString()};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(column == 0 ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignRight | Qt::AlignVCenter);
            if (!learned)
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // the rows does not pile up items.
            m_practiceTable->setItem(row, column, item);
        }
    }
    qCDebug(lcCoach, "history practice learned %d", lesson.learnedCount());
}

void CoachWindow::placeBesideGame()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Until the window system has put the window up, its frame is not known
    // and a place worked out now would let the frame cover the game.
    if (!windowHandle() || !windowHandle()->isExposed()) {
        // Remembers the request; eventFilter() repeats it when the window is exposed.
        m_placeWhenShown = true;
        return;
    }
    m_placeWhenShown = false;
    // Once placed, a window that is not where the coach put it was moved by
    // the player: it stays there from then on, also when the game comes back.
    if (m_placedAt && frameGeometry().topLeft() != *m_placedAt) {
        qCDebug(lcCoach, "stays where the player put it, at %d,%d", frameGeometry().x(), frameGeometry().y());
        return;
    }
    // The game's window may be gone or have no area by now. The call then ends without touching
    // m_placedAt, and a later appearance of the game can try again.
    const std::optional<QRect> game = m_listener.gameWindow();
    if (!game || game->isEmpty())
        return;
    // No screen is found when the centre of the game's window lies outside them all, as with a
    // window dragged mostly off the edge.
    QScreen *screen = QGuiApplication::screenAt(game->center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // What the window system adds around the contents, title bar and borders. It is added to both
    // sizes so that the place found has room for the whole window.
    const QSize frame = frameGeometry().size() - size();
    const QSize smallest = sizeAtPitch(KeyboardView::SMALLEST_PITCH).expandedTo(minimumSizeHint()) + frame;
    // The preferred size is never under the smallest, even where the minimum size hint exceeds
    // what the preferred pitch needs.
    const QSize preferred = (sizeAtPitch(KeyboardView::PREFERRED_PITCH) + frame).expandedTo(smallest);
    const std::optional<QRect> place = freePlaceBeside(*game, preferred, smallest, screen->availableGeometry());
    if (!place) {
        // The present position counts as the coach's placing, so a later move by the player is
        // still noticed.
        m_placedAt = frameGeometry().topLeft();
        qCDebug(lcCoach, "no free place beside the game at %d,%d %dx%d: staying at %d,%d", game->x(), game->y(),
                game->width(), game->height(), m_placedAt->x(), m_placedAt->y());
        return;
    }
    m_placedAt = place->topLeft();
    // The place includes the frame, but resize() sets the contents alone, so the frame is taken
    // off. move() positions the frame of a top-level window and takes the corner as it is.
    resize(place->size() - frame);
    move(place->topLeft());
    qCDebug(lcCoach, "placed at %d,%d %dx%d beside the game at %d,%d %dx%d", place->x(), place->y(),
            place->width(), place->height(), game->x(), game->y(), game->width(), game->height());
}

// The native window exists once the widget is shown, so the filter is installed here and not in
// the constructor. Showing the window again does not add it twice, as Qt moves a filter already
// installed.
void CoachWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (windowHandle())
        windowHandle()->installEventFilter(this);
}

bool CoachWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The placing waits for the event loop, so that the window is not moved and resized while its
    // expose event is still being delivered. The event itself goes on to the base class.
    if (watched == windowHandle() && event->type() == QEvent::Expose && m_placeWhenShown)
        QTimer::singleShot(0, this, &CoachWindow::placeBesideGame);
    return QMainWindow::eventFilter(watched, event);
}
