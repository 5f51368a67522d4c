/*
 * Runs the typing lesson: shows a kana, waits for a key, judges it and moves on. The first showing
 * of the page asks the first kana. From then on a key press is turned into course codes, each code
 * is judged against the kana asked, and the outcome goes to the store, if there is one, and to the
 * lesson. A hit asks the next kana, while a miss flashes the pressed key and leaves the same kana
 * standing. A kana asked of 0 means that none has been drawn yet, and several methods check for
 * it.
 */
#include "coach/practicepage.h"

#include "coach/coachlog.h"
#include "coach/fingers.h"
#include "coach/gamerecord.h"
#include "coach/keyboardview.h"
#include "coach/practicestore.h"
#include "course/courses.h"
#include "game/gamerules.h"
#include "game/keymapping.h"
#include "game/typedkey.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kTargetSetting = QStringLiteral("practice/targetCpm");

}  // namespace

PracticePage::PracticePage(PracticeStore *store, Board board, QWidget *parent)
    : QWidget(parent), m_store(store), m_board(board), m_random(QRandomGenerator::securelySeeded())
{
    setObjectName(QStringLiteral("practice"));
    // The keys themselves, not what an input method makes of them.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_character = new QLabel;
    m_character->setObjectName(QStringLiteral("practiceCharacter"));
    QFont big = m_character->font();
    big.setPointSizeF(big.pointSizeF() * 4);
    big.setBold(true);
    m_character->setFont(big);
    m_character->setAlignment(Qt::AlignCenter);
    m_character->setMinimumWidth(m_character->fontMetrics().height() * 2);
    top->addWidget(m_character);
    auto *words = new QVBoxLayout;
    m_finger = new QLabel;
    m_finger->setObjectName(QStringLiteral("finger"));
    m_progress = new QLabel;
    m_progress->setObjectName(QStringLiteral("practiceProgress"));
    m_figures = new QLabel;
    m_figures->setObjectName(QStringLiteral("practiceFigures"));
    for (QLabel *label : {m_finger, m_progress, m_figures}) {
        label->setTextFormat(Qt::PlainText);
        words->addWidget(label);
    }
    top->addLayout(words, 1);
    auto *target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("目標の速さ")));
    m_target = new QSpinBox;
    m_target->setObjectName(QStringLiteral("targetSpeed"));
    m_target->setRange(20, 600);
    m_target->setSingleStep(10);
    m_target->setSuffix(QStringLiteral(" 字/分"));
    // Only the learner's keys go to the lesson: the box takes the focus only
    // when clicked.
    m_target->setFocusPolicy(Qt::ClickFocus);
    target->addWidget(m_target);
    words->addLayout(target);
    layout->addLayout(top);
    m_guide = new KeyboardView;
    m_guide->setObjectName(QStringLiteral("practiceGuide"));
    layout->addWidget(m_guide, 1);

    const int storedTarget = QSettings().value(kTargetSetting, DEFAULT_TARGET_CPM).toInt();
    m_lesson.setTargetCpm(storedTarget);
    // Set before the signal is connected, so that restoring the target neither writes it back to
    // the settings nor runs the handler. The box takes the lesson's figure, not the stored number
    // itself.
    m_target->setValue(m_lesson.targetCpm());
    connect(m_target, qOverload<int>(&QSpinBox::valueChanged), this, [this](int cpm) {
        m_lesson.setTargetCpm(cpm);
        QSettings().setValue(kTargetSetting, cpm);
        showFigures();
        setFocus();
    });

    load();
    m_guide->showBoard(m_board, COURSE_K);
}

void PracticePage::load()
{
    if (!m_store)
        return;
    const StoredPractice stored = m_store->loadPractice();
    // A fresh lesson is filled and then replaces the old one, so loading a second time does not
    // add the same attempts twice. It takes over the current target, which the constructor
    // therefore sets before it calls load().
    KanaLesson lesson(m_lesson.targetCpm());
    lesson.setLearnedCount(stored.learnedCount);
    for (const PracticeAttempt &attempt : stored.attempts)
        lesson.restore(attempt.kana, attempt.attempt);
    m_lesson = lesson;
    qCDebug(lcCoach, "practice taken in %d attempts %d", m_lesson.learnedCount(),
            int(stored.attempts.size()));
}

void PracticePage::reload()
{
    // Once a key has been judged, the lesson here holds attempts of its own, and loading would
    // replace them with whatever the store returns.
    if (m_typed)
        return;
    const int learned = m_lesson.learnedCount();
    load();
    if (m_lesson.learnedCount() != learned)
        showFigures();
}

void PracticePage::setBoard(Board board)
{
    m_board = board;
    m_guide->showBoard(m_board, COURSE_K);
    // The same kana may sit on another key of the new board, so its key is looked up again.
    if (m_asked)
        m_guide->setLit(litKeyFor(m_board, COURSE_K, m_asked));
    showFigures();
}

void PracticePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Drawn here and not in the constructor, so that a source given through setRandomSource()
    // before the page is shown decides the first kana too. Later showings keep the kana already
    // asked.
    if (!m_asked)
        ask();
    setFocus();
}

void PracticePage::ask()
{
    m_asked = m_lesson.next(m_random.generateDouble());
    m_character->setText(characterText(m_asked));
    const LitKey key = litKeyFor(m_board, COURSE_K, m_asked);
    m_guide->setLit(key);
    m_finger->setText(fingerText(fingerForKey(key.evdev), key.shift));
    // The time of an attempt runs from the question, or from the last judged key if that was a
    // miss: a miss after 900 ms and the right key 400 ms later are kept as 900 and 400.
    m_sinceLastKey.start();
    showFigures();
    qCDebug(lcCoach, "practice character %02X", unsigned(m_asked));
    qCDebug(lcCoach, "practice lit key %d shift %d", key.evdev, int(key.shift));
}

bool PracticePage::event(QEvent *event)
{
    // Tab is a key the learner may press by mistake, not a move of the focus.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+Tab arrives as Backtab, hence both. QWidget::event() would use either to move the
        // focus, so they are handed over before it sees them.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

void PracticePage::keyPressEvent(QKeyEvent *event)
{
    // Alt and Meta chords belong to the window (its tabs and menus).
    if (!m_asked || event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QList<qint16> codes = typedCodes(typedKeyOf(*event), COURSE_K);
    // A key that stands for nothing in the course goes to QWidget, whose handler ignores the event
    // and so lets the parent have it.
    if (codes.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (qint16 code : codes)
        judge(code);
    event->accept();
}

void PracticePage::judge(qint16 code)
{
    const CourseInfo *kana = courseInfo(COURSE_K);
    const KeyJudgement judged = judgeKey(code, false, kana->firstCode, kana->lastCode, m_asked);
    // An ignored key leaves no trace: it is not stored, and the clock runs on.
    if (judged.verdict == KeyVerdict::Ignored)
        return;
    const bool hit = judged.verdict == KeyVerdict::Hit;
    m_typed = true;
    // Built before ask() below changes m_asked, so the store and the lesson get the kana that was
    // on show. restart() reads the elapsed time and begins the next in one step.
    const PracticeAttempt attempt{m_asked, {hit, int(m_sinceLastKey.restart())},
                                  QDateTime::currentDateTimeUtc()};
    qCDebug(lcCoach, "practice key %d judged %s", int(code), hit ? "hit" : "miss");
    if (m_store)
        m_store->keepAttempt(attempt);
    const std::optional<quint8> learned = m_lesson.record(attempt.kana, attempt.attempt);
    if (learned) {
        qCDebug(lcCoach, "practice learned %02X", unsigned(*learned));
        if (m_store)
            m_store->keepLearnedCount(m_lesson.learnedCount());
        emit kanaLearned(*learned);
    }
    if (hit) {
        ask();
    } else {
        const LitKey pressed = keyOfTypedCode(m_board, COURSE_K, code);
        m_guide->flashMiss(pressed);
        qCDebug(lcCoach, "practice flash key %d", pressed.evdev);
        showFigures();
    }
    // Sent last, when the store and the lesson already have the attempt and the page shows the
    // result.
    emit practised();
}

void PracticePage::showFigures()
{
    const int total = int(lessonOrder().size());
    QString progress = QStringLiteral("習得した文字 %1 / %2").arg(m_lesson.learnedCount()).arg(total);
    // The count doubles as the index of the next kana: with 5 learned, entry 5 is the sixth in the
    // order. With all of them learned that index would be past the end.
    if (m_lesson.learnedCount() < total)
        progress += QStringLiteral("　次に覚える文字: %1")
                        .arg(characterText(lessonOrder()[m_lesson.learnedCount()]));
    m_progress->setText(progress);
    if (!m_asked) {
        m_figures->clear();
        return;
    }
    const KanaFigures typed = m_lesson.figures(m_asked);
    m_figures->setText(typed.attempts == 0
                           ? QStringLiteral("%1 はまだ打っていません").arg(characterText(m_asked))
                           : QStringLiteral("%1: 最近 %2 回で正確さ %3 %　速さ %4 字/分")
                                 .arg(characterText(m_asked))
                                 .arg(typed.attempts)
                                 .arg(typed.accuracy, 0, 'f', 0)
                                 .arg(typed.charactersPerMinute, 0, 'f', 0));
}
