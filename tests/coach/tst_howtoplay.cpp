// The coach's help: the entry and F1 that open the page of how to play, the
// About box, the facts the page states against the game's own constants, and
// the kana layout picture on it against the one the README's tool draws.
// With KESTRAVA_COACH_SCREENSHOTS naming a folder, the page is saved there.

#include "coach/coachwindow.h"
#include "coach/gamelistener.h"
#include "coach/history.h"
#include "coach/howtoplaywindow.h"
#include "coach/kanalayoutpicture.h"
#include "coach/kanalesson.h"
#include "coach/practicepage.h"
#include "course/courses.h"
#include "course/levels.h"
#include "game/gamerules.h"
#include "text/shiftjis.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <memory>

namespace {

QAction *helpAction(QMainWindow &window, const char *name)
{
    return window.menuBar()->findChild<QAction *>(QString::fromLatin1(name));
}

// The lines of the page's text that begin with `start`.
QStringList linesStartingWith(const QString &text, const QString &start)
{
    QStringList found;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(start))
            found << line.trimmed();
    return found;
}

// The first picture in the document, as the page draws it.
QImage firstPicture(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                return document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
            }
    return QImage();
}

QString character(int code)
{
    return fromShiftJis(QByteArray(1, char(code)));
}

}  // namespace

class HowToPlayTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void helpEntryAndF1OpenOnePage_data();
    void helpEntryAndF1OpenOnePage();
    void aboutNamesTheCoachItsVersionAndLicence();
    void rulesStateWhatTheGameDoes_data();
    void rulesStateWhatTheGameDoes();
    void levelsStateTheirColourAndSpeed_data();
    void levelsStateTheirColourAndSpeed();
    void lessonOrderListsEveryKanaOnce();
    void pictureIsTheKanaLayoutTheToolDraws();

private:
    HowToPlayWindow *openPage();

    std::unique_ptr<GameListener> m_listener;
    std::unique_ptr<CoachWindow> m_window;
};

void HowToPlayTest::init()
{
    m_listener = std::make_unique<GameListener>(QDBusConnection(QStringLiteral("no bus")));
    m_window = std::make_unique<CoachWindow>(*m_listener, nullptr, Board::Jis);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void HowToPlayTest::cleanup()
{
    m_window.reset();
    m_listener.reset();
}

HowToPlayWindow *HowToPlayTest::openPage()
{
    QAction *entry = helpAction(*m_window, "howToPlayAction");
    if (!entry)
        return nullptr;
    entry->trigger();
    return m_window->findChild<HowToPlayWindow *>();
}

// F1 also on 練習, which reads every key the learner types.
void HowToPlayTest::helpEntryAndF1OpenOnePage_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("onPractice");
    QTest::newRow("ヘルプ > 使い方") << false << false;
    QTest::newRow("F1") << true << false;
    QTest::newRow("F1 on 練習") << true << true;
}

void HowToPlayTest::helpEntryAndF1OpenOnePage()
{
    QFETCH(bool, byKey);
    QFETCH(bool, onPractice);
    QAction *entry = helpAction(*m_window, "howToPlayAction");
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("使い方(&U)"));
    QVERIFY(!m_window->findChild<HowToPlayWindow *>());
    QWidget *typedOn = m_window.get();
    if (onPractice) {
        m_window->tabs()->setCurrentWidget(m_window->practice());
        QTRY_VERIFY(m_window->practice()->hasFocus());
        typedOn = m_window->practice();
    }

    // Twice: the second opens the same page again instead of a second one.
    for (int time = 0; time < 2; ++time) {
        if (byKey)
            QTest::keyClick(typedOn, Qt::Key_F1);
        else
            entry->trigger();
        const QList<HowToPlayWindow *> pages = m_window->findChildren<HowToPlayWindow *>();
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first()->isVisible());
        QVERIFY(pages.first()->isWindow());
        QVERIFY(!pages.first()->text()->toPlainText().isEmpty());
        pages.first()->close();
    }
}

void HowToPlayTest::aboutNamesTheCoachItsVersionAndLicence()
{
    QAction *about = helpAction(*m_window, "aboutAction");
    QVERIFY(about);
    QCOMPARE(about->text(), QStringLiteral("Kestrava コーチについて(&A)"));
    about->trigger();
    auto *box = m_window->findChild<QMessageBox *>(QStringLiteral("about"));
    QVERIFY(box);
    QVERIFY(box->isVisible());
    const QString text = box->text();
    QVERIFY2(text.contains(QStringLiteral("Kestrava コーチ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(KESTRAVA_VERSION)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("MIT")), qPrintable(text));
    box->accept();
}

// Facts of the game, each a phrase the page must carry, built from the
// game's constants so that a page that says otherwise fails.
void HowToPlayTest::rulesStateWhatTheGameDoes_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::newRow("the landing") << QStringLiteral("%1 段目で下に着きます").arg(FALL_TICKS);
    QTest::newRow("the tenth miss") << QStringLiteral("%1 回目のミス").arg(MISS_LIMIT);
    QTest::newRow("the kana") << QStringLiteral("%1〜%2 の %3 文字")
                                     .arg(character(KANA_FIRST), character(KANA_LAST))
                                     .arg(KANA_COUNT);
    QTest::newRow("the alphabet") << QStringLiteral("A〜Z の %1 文字").arg(ALPHA_COUNT);
    QTest::newRow("the digits") << QStringLiteral("0〜9 の %1 文字").arg(TENKEY_COUNT);
    QTest::newRow("space, a miss in one course")
        << QStringLiteral("スペースキーは、アルファベットのコースではミス");
    QTest::newRow("the first lesson") << QStringLiteral("ホームポジションの段の %1 文字").arg(FIRST_LESSON_SIZE);
    QTest::newRow("the lessons' mark")
        << QStringLiteral("最後の %1 回のうち 95 % 以上").arg(LESSON_WINDOW);
    QTest::newRow("the target speed") << QStringLiteral("最初は %1 字/分").arg(DEFAULT_TARGET_CPM);
    QTest::newRow("typing time from") << QStringLiteral("最初の文字が出たときから");
    QTest::newRow("typing time to") << QStringLiteral("最後にヒットかミスと判定されたキーまで");
}

void HowToPlayTest::rulesStateWhatTheGameDoes()
{
    QFETCH(QString, phrase);
    HowToPlayWindow *page = openPage();
    QVERIFY(page);
    const QString text = page->text()->toPlainText();
    QVERIFY2(text.contains(phrase), qPrintable(phrase));
}

// The colours and tick periods of the levels at the sliders' starting
// positions: 9999 / 50, 5999 / 80 and 2999 / 100 ms.
void HowToPlayTest::levelsStateTheirColourAndSpeed_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("fall");
    QTest::newRow("初級") << int(LEVEL_1) << QStringLiteral("緑") << QStringLiteral("200 ms") << QStringLiteral("9.0 秒");
    QTest::newRow("中級") << int(LEVEL_2) << QStringLiteral("水色") << QStringLiteral("75 ms") << QStringLiteral("3.4 秒");
    QTest::newRow("上級") << int(LEVEL_3) << QStringLiteral("黄色") << QStringLiteral("30 ms") << QStringLiteral("1.4 秒");
}

void HowToPlayTest::levelsStateTheirColourAndSpeed()
{
    QFETCH(int, level);
    QFETCH(QString, colour);
    QFETCH(QString, period);
    QFETCH(QString, fall);
    HowToPlayWindow *page = openPage();
    QVERIFY(page);
    const QString name = QString::fromUtf8(levelInfo(qint16(level))->name);
    const QStringList lines = linesStartingWith(page->text()->toPlainText(), name + QStringLiteral(":"));
    QCOMPARE(lines.size(), 1);
    for (const QString &fact : {colour, period, fall})
        QVERIFY2(lines.first().contains(fact), qPrintable(lines.first() + QStringLiteral(" / ") + fact));
}

// The lessons take in every kana of the course: the order the page gives
// names each of the 56 once.
void HowToPlayTest::lessonOrderListsEveryKanaOnce()
{
    HowToPlayWindow *page = openPage();
    QVERIFY(page);
    const QStringList lines = linesStartingWith(page->text()->toPlainText(), QStringLiteral("覚える順:"));
    QCOMPARE(lines.size(), 1);
    const QString order = lines.first();
    for (int code = KANA_FIRST; code <= KANA_LAST; ++code)
        QVERIFY2(order.count(character(code)) == 1, qPrintable(character(code) + QStringLiteral(" in ") + order));
}

// The page's picture is the README's: the tool's keys and margins to the
// pixel, with the caption's band left out (the page says what the colours
// mean in its text).
void HowToPlayTest::pictureIsTheKanaLayoutTheToolDraws()
{
    QTemporaryDir dir;
    const QString drawn = dir.filePath(QStringLiteral("kana-layout.png"));
    QProcess tool;
    tool.start(QStringLiteral(KANALAYOUT_TOOL), {drawn});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const QImage readme = QImage(drawn).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!readme.isNull());

    HowToPlayWindow *page = openPage();
    QVERIFY(page);
    const QImage shown = firstPicture(*page->text()->document()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.width(), readme.width());
    QCOMPARE(shown.height(), readme.height() - KANA_LAYOUT_CAPTION_HEIGHT);
    const int keysEnd = shown.height() - KANA_LAYOUT_MARGIN;
    QCOMPARE(shown.copy(0, 0, shown.width(), keysEnd), readme.copy(0, 0, readme.width(), keysEnd));
    QCOMPARE(shown.copy(0, keysEnd, shown.width(), KANA_LAYOUT_MARGIN),
             readme.copy(0, readme.height() - KANA_LAYOUT_MARGIN, readme.width(), KANA_LAYOUT_MARGIN));

    const QString pictures = qEnvironmentVariable("KESTRAVA_COACH_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        // As it opens on a screen that holds it, and at the picture.
        page->resize(page->sizeHint());
        QTest::qWait(50);
        QVERIFY(page->grab().save(pictures + QStringLiteral("/coach-howto.png")));
        QVERIFY(page->text()->find(QStringLiteral("カタカナのコースの打ち方")));
        QScrollBar *bar = page->text()->verticalScrollBar();
        bar->setValue(bar->value() + page->text()->cursorRect().top() - 8);
        page->text()->moveCursor(QTextCursor::StartOfBlock);
        QTest::qWait(50);
        QVERIFY(page->grab().save(pictures + QStringLiteral("/coach-howto-kana.png")));
    }
}

QTEST_MAIN(HowToPlayTest)
#include "tst_howtoplay.moc"
