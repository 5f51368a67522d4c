// Long runs on one window: a thousand whole games in a row must not grow the
// memory or the open files, and a storm of random keys during games must
// keep every count consistent.

#include "app/controls/clicklabel.h"
#include "app/frmmain.h"
#include "game/gamerules.h"
#include "support/heapinuse.h"
#include "support/keys.h"
#include "support/testfiles.h"
#include "support/windowfixture.h"
#include "text/shiftjis.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

// The resident memory, or -1 where /proc/self/statm cannot be read.
qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    bool ok = false;
    const qint64 pages = fields.size() > 1 ? fields[1].toLongLong(&ok) : 0;
    return ok && pages > 0 ? pages * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Open files, pipes and sockets, or -1 where /proc/self/fd cannot be listed
// (a process that runs has some open, the listing's own among them). Left out
// are the event descriptors of Qt's worker threads, which come and go with its
// pool (it converts large images on several threads) and are bounded by the
// number of cores.
int openFiles()
{
    const QFileInfoList fds =
        QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::Files | QDir::System);
    if (fds.isEmpty())
        return -1;
    int count = 0;
    for (const QFileInfo &fd : fds)
        if (!fd.symLinkTarget().contains(QLatin1String("anon_inode:[eventfd]")))
            ++count;
    return count;
}

// The text a key could type: letters, digits, kana half and full width,
// control characters, space, odd Unicode, or nothing.
QString randomText(QRandomGenerator &random)
{
    switch (random.bounded(8)) {
    case 0: return QString(QChar('a' + random.bounded(26)));
    case 1: return QString(QChar('A' + random.bounded(26)));
    case 2: return QString(QChar('0' + random.bounded(10)));
    case 3: return QString(QChar(0xFF61 + random.bounded(0x3F)));
    case 4: return QString(QChar(0x30A1 + random.bounded(0x5A)));
    case 5: return QString(QChar(random.bounded(0x20)));
    case 6: return QString(QChar(char16_t(random.bounded(0x20, 0xD7FF))));
    default: return random.bounded(2) ? QStringLiteral(" ") : QString();
    }
}

}  // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void thousandGamesGrowNeitherMemoryNorOpenFiles();
    void keyStormKeepsEveryCountConsistent();

private:
    void playOneGame(int number);
    void sendKey(const QString &text, quint32 scanCode, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<WindowFixture> m_fixture;
    frmMain *w = nullptr;
    QByteArray m_zeroRanking;
};

void SoakTest::init()
{
    m_zeroRanking = toShiftJis(QStringLiteral("見出し\r\n見出し\r\n"));
    for (int i = 0; i < 10; ++i)
        m_zeroRanking += "zero\r\n00/01/01\r\n0\r\n";
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void SoakTest::cleanup()
{
    w = nullptr;
    m_fixture.reset();
}

void SoakTest::playOneGame(int number)
{
    // Every few games change course or level. Most games score a hit or
    // more against a ranking of zeros, so a name is asked and the file
    // rewritten again and again.
    if (number % 7 == 0)
        w->lblCourse_Click();
    if (number % 11 == 0)
        w->lblLevel_Click();
    QVERIFY(writeBytes(w->hsFileName, m_zeroRanking));
    w->LoadHighScoreTable();
    // The scripted ports keep what they saw; forget it, so that only the
    // game's own memory is measured.
    m_fixture->time.draws.clear();
    m_fixture->time.holds.clear();
    m_fixture->dialogs.shown.clear();
    for (int i = 0; i < 20; ++i)
        m_fixture->time.draws << (i * 0.37 - int(i * 0.37));
    w->cmdStart->click();
    for (int hit = 0; hit < number % 4; ++hit)
        typeKey(w, Qt::Key_unknown, fromShiftJis(w->currentChar));
    while (w->gameRunning)
        w->Timer1_Timer();
}

void SoakTest::thousandGamesGrowNeitherMemoryNorOpenFiles()
{
    // The default rankings end at 60, so the first games enter every file.
    for (int game = 1; game <= 100; ++game)
        playOneGame(game);
    const qint64 memoryAfterWarmUp = residentKiB();
    const qint64 heapAfterWarmUp = heapInUse();
    const int filesAfterWarmUp = openFiles();
    // Without it nothing below would measure anything.
    QVERIFY2(filesAfterWarmUp > 0, "/proc/self/fd cannot be listed");
    for (int game = 101; game <= 1000; ++game)
        playOneGame(game);
    QVERIFY(!w->gameRunning);
    QVERIFY(w->cmdStart->isEnabled());
    const qint64 heapGrowth = heapInUse() - heapAfterWarmUp;
    const int filesAfter = openFiles();
    // The resident size is shown, not judged: on a busy machine it moved by
    // over 128 KiB with no change to the game (the allocator's pages, Qt's
    // drawing threads coming and going).
    qInfo("900 games after the first 100: heap %+lld B, resident memory %+lld KiB, open files %d -> %d",
          heapGrowth, residentKiB() - memoryAfterWarmUp, filesAfterWarmUp, filesAfter);
#ifndef KESTRAVA_SANITIZE
    // Under the address sanitizer the C library's heap is not the one in use
    // (it tells nothing); the sanitizer's leak check at exit stands in there.
    QVERIFY2(heapAfterWarmUp > 0, "the allocator tells nothing of its heap");
    // After the warm-up the 900 games grow the main thread's heap by 7 to 29 KB
    // from run to run, idle or loaded (Qt's caches settling); a game that
    // kept 80 bytes of its own grew it by 161 KB.
    QVERIFY2(heapGrowth <= 64 * 1024,
             qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(heapGrowth)));
#endif
    QCOMPARE(filesAfter, filesAfterWarmUp);
    // The last game (1000 % 4 = 0 hits) asked no name; the one before did.
    QCOMPARE(m_fixture->dialogs.shownOf(ScriptedDialogs::Shown::Kind::Message).size(), 1);
    QCOMPARE(fileBytes(w->hsFileName).count("\r\n"), 32);
}

void SoakTest::sendKey(const QString &text, quint32 scanCode, Qt::KeyboardModifiers modifiers)
{
    // Through the window, as the platform delivers a key: native scan code included.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, modifiers, scanCode, 0, 0, text);
    QCoreApplication::sendEvent(w->windowHandle(), &press);
}

void SoakTest::keyStormKeepsEveryCountConsistent()
{
    QRandomGenerator random(20261220);
    const Qt::KeyboardModifiers modifierChoices[] = {
        Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
        Qt::KeypadModifier, Qt::ShiftModifier | Qt::KeypadModifier};
    int games = 0;
    int hits = 0;
    for (int key = 0; key < 10000; ++key) {
        if (!w->gameRunning) {
            w->cmdStart->click();
            ++games;
            if (games % 5 == 0) {
                w->score = 32760;  // near the top, so some games reach it
                w->lblScore->setText(QString::number(w->score));
            }
        }
        const qint16 scoreBefore = w->score;
        const qint16 missesBefore = w->missCount;
        if (random.bounded(5) == 0)
            typeKey(w, Qt::Key_unknown, fromShiftJis(w->currentChar));
        else
            sendKey(randomText(random), quint32(random.bounded(256)),
                    modifierChoices[random.bounded(int(std::size(modifierChoices)))]);
        if (w->score > scoreBefore)
            ++hits;  // a point scored, whichever key it was
        if (random.bounded(10) == 0 && w->gameRunning)
            w->Timer1_Timer();
        if (random.bounded(200) == 0)
            w->lblCourse_Click();  // the labels stay clickable in a game

        QVERIFY(w->missCount >= 0 && w->missCount <= MISS_LIMIT);
        QVERIFY(w->score >= 0);
        if (w->gameRunning) {
            QVERIFY(w->missCount < MISS_LIMIT);
            QVERIFY(w->score >= scoreBefore || w->score == 0);  // 0 only after a label click
            QVERIFY(w->missCount >= missesBefore || w->missCount == 0);
        }
        QCOMPARE(w->lblScore->text(), QString::number(w->score));
        QCOMPARE(w->lblMiss->text(), QString::number(w->missCount));
        QCOMPARE(w->cmdStart->isEnabled(), !w->gameRunning);
    }
    qInfo("%d games, %d hits", games, hits);
    QVERIFY(games > 10);
    QVERIFY(hits > 1000);
    QVERIFY(w->bestScoreA1 == 32767 || w->bestScoreK1 == 32767 || w->bestScoreT1 == 32767);
}

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
