// The play field's name follows the falling character: one NameChanged per
// new character, including a character that falls twice in a row.

#include "app/accessibility.h"
#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "support/keys.h"
#include "support/windowfixture.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

QObject *g_watched = nullptr;
QStringList g_names;  // the field's name at each NameChanged it sent

void recordNameChanges(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::NameChanged && event->object() == g_watched)
        g_names << static_cast<QWidget *>(g_watched)->accessibleName();
}

// The random draw that picks the `index`-th (from 1) of `count` choices.
double drawFor(int index, int count)
{
    return (index - 0.5) / count;
}

}  // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playFieldIsNamedOncePerNewCharacter_data();
    void playFieldIsNamedOncePerNewCharacter();

private:
    std::unique_ptr<WindowFixture> m_fixture;
};

void AccessibilityTest::initTestCase()
{
    QAccessible::installUpdateHandler(recordNameChanges);
    // Qt switches its accessibility on once it has joined the accessibility
    // bus (the test runs with one); without it no event is sent at all.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

void AccessibilityTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    describeForScreenReaders(m_fixture->window);
    m_fixture->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_fixture->window));
    g_watched = m_fixture->window.picMain;
    g_names.clear();
}

void AccessibilityTest::cleanup()
{
    g_watched = nullptr;
    m_fixture.reset();
}

void AccessibilityTest::playFieldIsNamedOncePerNewCharacter_data()
{
    QTest::addColumn<QString>("letters");
    QTest::newRow("all different") << QStringLiteral("QAZ");
    // A name set to what it already is would tell a screen reader nothing.
    QTest::newRow("one letter twice") << QStringLiteral("QQA");
    QTest::newRow("the same throughout") << QStringLiteral("MMM");
}

void AccessibilityTest::playFieldIsNamedOncePerNewCharacter()
{
    QFETCH(QString, letters);
    frmMain &w = m_fixture->window;
    for (const QChar letter : letters)
        m_fixture->time.draws << drawFor(letter.unicode() - 'A' + 1, 26) << 0.0;
    w.cmdStart->click();
    QVERIFY(w.gameRunning);
    // Nothing is said before the character shows.
    QCOMPARE(g_names, QStringList());

    QStringList expected;
    for (int i = 0; i < letters.size(); ++i) {
        // The first tick shows the new character; later ones move the same one.
        for (int tick = 0; tick < 3; ++tick)
            w.Timer1_Timer();
        expected << letters.mid(i, 1);
        QCOMPARE(g_names, expected);
        typeText(&w, letters.mid(i, 1).toLower());
        QCOMPARE(int(w.score), i + 1);
    }
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
