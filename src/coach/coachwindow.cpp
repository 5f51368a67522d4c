#include "coach/coachwindow.h"

#include "coach/coachlog.h"
#include "coach/gamelistener.h"
#include "coach/history.h"
#include "coach/keyboardview.h"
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
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

QString courseAndLevel(int course, int level)
{
    const CourseInfo *c = courseInfo(qint16(course));
    const LevelInfo *l = levelInfo(qint16(level));
    return QStringLiteral("%1 %2").arg(c ? QString::fromUtf8(c->name) : QStringLiteral("?"),
                                       l ? QString::fromUtf8(l->name) : QStringLiteral("?"));
}

// The most missed characters shown after a game.
constexpr int MOST_MISSED_SHOWN = 5;

}  // namespace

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
    m_tabs->addTab(historyPage, QStringLiteral("記録(&2)"));
    m_tabs->setCornerWidget(createCorner());
    setCentralWidget(m_tabs);

    connect(&listener, &GameListener::courseSetUp, this,
            [this](qulonglong, int course, int level) { followCourse(course, level); });
    connect(&listener, &GameListener::gameStarted, this,
            [this](qulonglong t, int course, int level, int) { onGameStarted(t, course, level); });
    connect(&listener, &GameListener::characterFell, this,
            [this](qulonglong, int character, int) { onCharacterFell(character); });
    connect(&listener, &GameListener::keyJudged, this, &CoachWindow::onKeyJudged);
    connect(&listener, &GameListener::characterLanded, this,
            [this](qulonglong t, int) { m_record.landed(t); });
    connect(&listener, &GameListener::gameEnded, this,
            [this](qulonglong, int score, int misses, const QString &end) { onGameEnded(score, misses, end); });
    connect(&listener, &GameListener::gameAppeared, this, &CoachWindow::placeBesideGame);
    connect(&listener, &GameListener::courseTold, this, &CoachWindow::followCourse);

    setBoard(board);
    m_guide->showBoard(m_board, m_course);
    showHistory();
}

CoachWindow::~CoachWindow() = default;

QSize CoachWindow::sizeHint() const
{
    // The tab widget asks every page for its size, whatever its policy.
    QSize pages;
    for (int i = 0; i < m_tabs->count(); ++i)
        pages = pages.expandedTo(m_tabs->widget(i)->sizeHint());
    return QMainWindow::sizeHint() - pages + m_guidePage->sizeHint();
}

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
    layout->addWidget(m_guide, 1);
    m_summary = new QLabel(QStringLiteral("ゲームが終わると、ここに結果が出ます。"));
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    m_summary->setTextFormat(Qt::PlainText);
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
    m_boardChoice->addItem(QStringLiteral("JIS キーボード"), int(Board::Jis));
    m_boardChoice->addItem(QStringLiteral("US キーボード"), int(Board::Us));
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
    for (const CourseInfo &course : kCourses)
        for (const LevelInfo &level : kLevels)
            m_historyChoice->addItem(courseAndLevel(course.id, level.id), course.id * 10 + level.id);
    connect(m_historyChoice, qOverload<int>(&QComboBox::activated), this, [this] { showHistory(); });
    layout->addWidget(m_historyChoice);
    m_historyNote = new QLabel;
    m_historyNote->setObjectName(QStringLiteral("historyNote"));
    m_historyNote->setWordWrap(true);
    m_historyNote->setVisible(false);
    layout->addWidget(m_historyNote);
    m_chart = new ProgressChart;
    layout->addWidget(m_chart, 3);
    layout->addWidget(new QLabel(QStringLiteral("文字ごとのミス")));
    m_heatMap = new KeyboardView;
    m_heatMap->setObjectName(QStringLiteral("heatMap"));
    layout->addWidget(m_heatMap, 2);
    return page;
}

void CoachWindow::setBoard(Board board)
{
    m_board = board;
    m_boardChoice->setCurrentIndex(m_boardChoice->findData(int(board)));
    const LitKey lit = m_guide->lit();
    m_guide->showBoard(m_board, m_course);
    if (m_falling)
        m_guide->setLit(litKeyFor(m_board, m_course, quint8(m_falling)));
    else
        m_guide->setLit(lit);
    showHistory();
}

void CoachWindow::onGameStarted(qulonglong timestamp, int course, int level)
{
    m_record.start(timestamp, course, level);
    followCourse(course, level);
}

void CoachWindow::followCourse(int course, int level)
{
    // A level clicked during a game changes the game's speed, not the
    // characters it drops: the falling one stays lit.
    const bool sameCourse = course == m_course;
    m_course = qint16(course);
    m_level = level;
    m_courseLabel->setText(courseAndLevel(course, level));
    if (!sameCourse || !m_record.running()) {
        m_falling = 0;
        m_guide->showBoard(m_board, m_course);
    }
    m_historyChoice->setCurrentIndex(m_historyChoice->findData(course * 10 + level));
    showHistory();
    qCDebug(lcCoach, "course %d level %d", course, level);
}

void CoachWindow::onCharacterFell(int character)
{
    m_falling = character;
    const LitKey key = litKeyFor(m_board, m_course, quint8(character));
    m_guide->setLit(key);
    qCDebug(lcCoach, "lit %02X key %d shift %d", unsigned(character), key.evdev, int(key.shift));
}

void CoachWindow::onKeyJudged(qulonglong timestamp, int code, int falling, const QString &verdict)
{
    m_record.judged(timestamp, code, falling, verdict);
    if (verdict != QLatin1String("miss"))
        return;
    const LitKey pressed = keyOfTypedCode(m_board, m_course, code);
    m_guide->flashMiss(pressed);
    qCDebug(lcCoach, "flash key %d for code %d", pressed.evdev, code);
}

void CoachWindow::onGameEnded(int score, int misses, const QString &end)
{
    m_guide->setLit({});
    m_falling = 0;
    const std::optional<GameSummary> game = m_record.end(score, misses, end);
    if (!game)
        return;
    showSummary(*game);
    if (m_history && m_history->error().isEmpty()) {
        if (m_history->add(*game, QDateTime::currentDateTimeUtc()))
            qCDebug(lcCoach, "kept game course %d level %d", game->course, game->level);
    }
    showHistory();
}

void CoachWindow::showSummary(const GameSummary &game)
{
    QString text = QStringLiteral("%1　ヒット %2　ミス %3　正確さ %4 %　速さ %5 字/分")
                       .arg(courseAndLevel(game.course, game.level))
                       .arg(game.hits)
                       .arg(game.misses)
                       .arg(game.accuracy(), 0, 'f', 1)
                       .arg(game.charactersPerMinute(), 0, 'f', 1);
    QStringList missed;
    QStringList logged;
    const QList<MissedCharacter> most = game.mostMissed();
    for (qsizetype i = 0; i < most.size() && i < MOST_MISSED_SHOWN; ++i) {
        QStringList instead;
        QStringList insteadLogged;
        for (const auto &[code, times] : most[i].typedInstead) {
            instead << QStringLiteral("%1×%2").arg(typedText(game.course, code)).arg(times);
            insteadLogged << QStringLiteral("%1x%2").arg(code).arg(times);
        }
        missed << QStringLiteral("%1 %2回 (%3)")
                      .arg(characterText(most[i].byte))
                      .arg(most[i].misses)
                      .arg(instead.join(QStringLiteral("、")));
        logged << QStringLiteral("%1:%2").arg(most[i].byte, 2, 16, QLatin1Char('0')).toUpper().arg(insteadLogged.join(QLatin1Char(',')));
    }
    if (!missed.isEmpty())
        text += QStringLiteral("\nよく間違えた文字: ") + missed.join(QStringLiteral("　"));
    m_summary->setText(text);
    qCDebug(lcCoach).noquote() << QStringLiteral("summary hits %1 misses %2 accuracy %3 cpm %4 missed %5")
                                      .arg(game.hits)
                                      .arg(game.misses)
                                      .arg(game.accuracy(), 0, 'f', 1)
                                      .arg(game.charactersPerMinute(), 0, 'f', 1)
                                      .arg(logged.join(QLatin1Char(' ')));
}

QString CoachWindow::summaryText() const
{
    return m_summary->text();
}

void CoachWindow::showHistory()
{
    const int choice = m_historyChoice->currentData().toInt();
    const int course = choice / 10;
    const int level = choice % 10;
    m_heatMap->showBoard(m_board, qint16(course));
    if (!m_history || !m_history->error().isEmpty()) {
        m_historyNote->setText(m_history ? m_history->error() : QString());
        m_historyNote->setVisible(m_history != nullptr);
        m_chart->setPoints(courseAndLevel(course, level), {});
        m_heatMap->setHeat({});
        return;
    }
    const QList<History::Point> points = m_history->progress(course, level);
    m_chart->setPoints(courseAndLevel(course, level), points);
    qCDebug(lcCoach, "history course %d level %d games %d", course, level, int(points.size()));
    QHash<int, int> heat;
    const QHash<quint8, int> misses = m_history->missesByCharacter(course, level);
    for (auto it = misses.cbegin(); it != misses.cend(); ++it)
        heat[litKeyFor(m_board, qint16(course), it.key()).evdev] += it.value();
    heat.remove(0);
    m_heatMap->setHeat(heat);
}

void CoachWindow::placeBesideGame()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // Until the window system has put the window up, its frame is not known
    // and a place worked out now would let the frame cover the game.
    if (!windowHandle() || !windowHandle()->isExposed()) {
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
    const std::optional<QRect> game = m_listener.gameWindow();
    if (!game || game->isEmpty())
        return;
    QScreen *screen = QGuiApplication::screenAt(game->center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize frame = frameGeometry().size() - size();
    const QSize smallest = sizeAtPitch(KeyboardView::SMALLEST_PITCH).expandedTo(minimumSizeHint()) + frame;
    const QSize preferred = (sizeAtPitch(KeyboardView::PREFERRED_PITCH) + frame).expandedTo(smallest);
    const std::optional<QRect> place = freePlaceBeside(*game, preferred, smallest, screen->availableGeometry());
    if (!place) {
        m_placedAt = frameGeometry().topLeft();
        qCDebug(lcCoach, "no free place beside the game at %d,%d %dx%d: staying at %d,%d", game->x(), game->y(),
                game->width(), game->height(), m_placedAt->x(), m_placedAt->y());
        return;
    }
    m_placedAt = place->topLeft();
    resize(place->size() - frame);
    move(place->topLeft());
    qCDebug(lcCoach, "placed at %d,%d %dx%d beside the game at %d,%d %dx%d", place->x(), place->y(),
            place->width(), place->height(), game->x(), game->y(), game->width(), game->height());
}

void CoachWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (windowHandle())
        windowHandle()->installEventFilter(this);
}

bool CoachWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && m_placeWhenShown)
        QTimer::singleShot(0, this, &CoachWindow::placeBesideGame);
    return QMainWindow::eventFilter(watched, event);
}
