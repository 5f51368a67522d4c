// What the coach decides without drawing: the key it lights for a character
// (from the game's own key mapping) and the key a typed code came from, the
// figures after a game and how a code shows.

#include "coach/gamerecord.h"
#include "coach/keyboardlayout.h"
#include "course/courses.h"

#include <QTest>

Q_DECLARE_METATYPE(Board)

class CoachRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCourseCharacterHasOneKeyOnEachBoard();
    void litKeyOfTheKeysThatDiffer_data();
    void litKeyOfTheKeysThatDiffer();
    void missedCodeShowsOnItsKey_data();
    void missedCodeShowsOnItsKey();
    void jisBoardPrintsTheLongVowelOnceOnly();
    void summaryOfAScriptedGame();
    void gameStartedBeforeTheCoachGivesNoSummary();
    void typedCodesShowAsTheirKeys_data();
    void typedCodesShowAsTheirKeys();
};

void CoachRulesTest::everyCourseCharacterHasOneKeyOnEachBoard()
{
    // Each of the 92 characters sits on a key the board draws, and no two
    // characters of a course share a key and its Shift state.
    for (const Board board : {Board::Jis, Board::Us}) {
        for (const CourseInfo &course : kCourses) {
            QList<std::pair<int, bool>> seen;
            for (int code = course.firstCode; code <= course.lastCode; ++code) {
                const LitKey key = litKeyFor(board, course.id, quint8(code));
                QVERIFY2(key.evdev != 0, qPrintable(QStringLiteral("no key for %1").arg(code, 2, 16)));
                const KeyboardLayout &layout = course.id == COURSE_T ? tenKeyPad() : mainBlock(board);
                QVERIFY(std::any_of(layout.keys.begin(), layout.keys.end(),
                                    [&](const KeyCap &cap) { return cap.evdev == key.evdev; }));
                QVERIFY(!seen.contains(std::make_pair(key.evdev, key.shift)));
                seen << std::make_pair(key.evdev, key.shift);
            }
        }
    }
}

void CoachRulesTest::litKeyOfTheKeysThatDiffer_data()
{
    QTest::addColumn<Board>("board");
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("evdev");
    QTest::addColumn<bool>("shift");
    // ｰ and ﾛ have keys of their own on a JIS board only.
    QTest::newRow("JIS ｰ on ¥") << Board::Jis << int(COURSE_K) << 0xB0 << 124 << false;
    QTest::newRow("US ｰ on Shift+-") << Board::Us << int(COURSE_K) << 0xB0 << 12 << true;
    QTest::newRow("JIS ﾛ on \\ _") << Board::Jis << int(COURSE_K) << 0xDB << 89 << false;
    QTest::newRow("US ﾛ on `") << Board::Us << int(COURSE_K) << 0xDB << 41 << false;
    QTest::newRow("ﾎ on -") << Board::Us << int(COURSE_K) << 0xCE << 12 << false;
    // The small kana and ｦ take Shift.
    QTest::newRow("ｦ on Shift+0") << Board::Jis << int(COURSE_K) << 0xA6 << 11 << true;
    QTest::newRow("ｧ on Shift+3") << Board::Us << int(COURSE_K) << 0xA7 << 4 << true;
    QTest::newRow("ｯ on Shift+Z") << Board::Jis << int(COURSE_K) << 0xAF << 44 << true;
    QTest::newRow("ﾑ on ]") << Board::Jis << int(COURSE_K) << 0xD1 << 43 << false;
    QTest::newRow("A") << Board::Jis << int(COURSE_A) << int('A') << 30 << false;
    QTest::newRow("Z") << Board::Us << int(COURSE_A) << int('Z') << 44 << false;
    // The ten-key course is the keypad, not the number row.
    QTest::newRow("keypad 0") << Board::Us << int(COURSE_T) << int('0') << 82 << false;
    QTest::newRow("keypad 7") << Board::Jis << int(COURSE_T) << int('7') << 71 << false;
}

void CoachRulesTest::litKeyOfTheKeysThatDiffer()
{
    QFETCH(Board, board);
    QFETCH(int, course);
    QFETCH(int, byte);
    QFETCH(int, evdev);
    QFETCH(bool, shift);
    QCOMPARE(litKeyFor(board, qint16(course), quint8(byte)), (LitKey{evdev, shift}));
}

void CoachRulesTest::missedCodeShowsOnItsKey_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("evdev");
    QTest::newRow("kana ｲ") << int(COURSE_K) << 0xB2 << 18;
    QTest::newRow("letter") << int(COURSE_A) << int('Q') << 16;
    // The alphabet course folds a typed 7 (55) to 23.
    QTest::newRow("folded digit") << int(COURSE_A) << 23 << 8;
    QTest::newRow("keypad digit") << int(COURSE_T) << int('5') << 76;
    QTest::newRow("letter in ten-key") << int(COURSE_T) << int('k') << 37;
    // Keys that type no character of a course flash too.
    QTest::newRow("Esc") << int(COURSE_K) << 27 << 1;
    QTest::newRow("Enter") << int(COURSE_A) << 13 << 28;
    QTest::newRow("Enter on the pad") << int(COURSE_T) << 13 << 96;
    QTest::newRow("Tab") << int(COURSE_K) << 9 << 15;
    QTest::newRow("Backspace") << int(COURSE_T) << 8 << 14;
    // The alphabet course folds the space bar's 32 to 0, and judges it.
    QTest::newRow("folded space") << int(COURSE_A) << 0 << 57;
    QTest::newRow("keypad plus") << int(COURSE_T) << int('+') << 78;
    QTest::newRow("no key types it") << int(COURSE_K) << 0x7F << 0;
    QTest::newRow("double byte") << int(COURSE_K) << 0x8341 << 0;
}

void CoachRulesTest::missedCodeShowsOnItsKey()
{
    QFETCH(int, course);
    QFETCH(int, code);
    QFETCH(int, evdev);
    QCOMPARE(keyOfTypedCode(Board::Jis, qint16(course), code).evdev, evdev);
}

void CoachRulesTest::jisBoardPrintsTheLongVowelOnceOnly()
{
    // The game reads Shift+- as ｰ on every board; the JIS caps print it on ¥ only.
    const auto capOf = [](Board board, int evdev) {
        for (const KeyCap &cap : mainBlock(board).keys)
            if (cap.evdev == evdev)
                return cap;
        return KeyCap{};
    };
    QCOMPARE(int(shiftedKana(Board::Jis, capOf(Board::Jis, 12))), 0);
    QCOMPARE(int(plainKana(capOf(Board::Jis, 124))), 0xB0);
    QCOMPARE(int(shiftedKana(Board::Us, capOf(Board::Us, 12))), 0xB0);
    QCOMPARE(int(shiftedKana(Board::Us, capOf(Board::Us, 4))), 0xA7);
    // The 半角/全角 key of a JIS board carries no kana; on a US board that key is ﾛ.
    QCOMPARE(int(plainKana(capOf(Board::Jis, 41))), 0);
    QCOMPARE(int(plainKana(capOf(Board::Us, 41))), 0xDB);
}

void CoachRulesTest::summaryOfAScriptedGame()
{
    // Stamps in microseconds: 30 s from the first character to the last key,
    // and the last character's fall on to the landing at 45 s.
    GameRecord record;
    record.start(1'000'000, COURSE_K, 2);
    record.fell(1'000'000);
    record.judged(2'000'000, 0xB1, 0xB1, QStringLiteral("hit"));
    record.fell(2'000'000);
    record.judged(3'000'000, 0xB2, 0xB3, QStringLiteral("miss"));
    record.judged(4'000'000, 0xB2, 0xB3, QStringLiteral("miss"));
    record.judged(5'000'000, 0xC0, 0xB3, QStringLiteral("miss"));
    record.judged(6'000'000, 0, 0xB3, QStringLiteral("ignored"));
    record.judged(7'000'000, 0xB3, 0xB3, QStringLiteral("hit"));
    record.judged(8'000'000, 0xDD, 0xB4, QStringLiteral("miss"));
    record.judged(31'000'000, 0xB4, 0xB4, QStringLiteral("hit"));
    record.fell(31'000'000);
    record.landed(45'000'000);
    QVERIFY(record.running());
    const std::optional<GameSummary> game = record.end(3, 4, QStringLiteral("landed"));
    QVERIFY(game);
    QVERIFY(!record.running());
    QCOMPARE(game->course, int(COURSE_K));
    QCOMPARE(game->level, 2);
    QCOMPARE(game->hits, 3);
    QCOMPARE(game->misses, 4);
    QCOMPARE(game->score, 3);
    QCOMPARE(game->end, QStringLiteral("landed"));
    QCOMPARE(game->playingMs, qint64(44'000));
    QCOMPARE(game->typingMs, qint64(30'000));
    QCOMPARE(game->accuracy().value_or(-1), 300.0 / 7);
    QCOMPARE(game->charactersPerMinute().value_or(-1), 6.0);
    QCOMPARE(game->startedUs, qulonglong(1'000'000));
    const QList<MissedCharacter> most = game->mostMissed();
    QCOMPARE(most.size(), 2);
    QCOMPARE(int(most[0].byte), 0xB3);
    QCOMPARE(most[0].misses, 3);
    QCOMPARE(most[0].typedInstead, (QList<std::pair<int, int>>{{0xB2, 2}, {0xC0, 1}}));
    QCOMPARE(int(most[1].byte), 0xB4);
    QCOMPARE(most[1].typedInstead, (QList<std::pair<int, int>>{{0xDD, 1}}));
}

void CoachRulesTest::gameStartedBeforeTheCoachGivesNoSummary()
{
    GameRecord record;
    record.judged(1'000, 'A', 'A', QStringLiteral("hit"));
    QVERIFY(!record.end(1, 0, QStringLiteral("landed")));
    // A game without a key has no accuracy and no speed, and divides by nothing.
    record.start(5'000, COURSE_A, 1);
    const std::optional<GameSummary> empty = record.end(0, 0, QStringLiteral("landed"));
    QVERIFY(empty);
    QVERIFY(!empty->accuracy());
    QVERIFY(!empty->charactersPerMinute());
}

void CoachRulesTest::typedCodesShowAsTheirKeys_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("kana") << int(COURSE_K) << 0xB1 << QStringLiteral("ｱ");
    QTest::newRow("letter") << int(COURSE_A) << int('Q') << QStringLiteral("Q");
    QTest::newRow("folded digit") << int(COURSE_A) << 23 << QStringLiteral("7");
    QTest::newRow("folded space") << int(COURSE_A) << 0 << QStringLiteral("Space");
    QTest::newRow("Esc") << int(COURSE_K) << 27 << QStringLiteral("Esc");
    QTest::newRow("control") << int(COURSE_T) << 1 << QStringLiteral("^A");
    QTest::newRow("double byte") << int(COURSE_K) << 0x8341 << QStringLiteral("ア");
}

void CoachRulesTest::typedCodesShowAsTheirKeys()
{
    QFETCH(int, course);
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(typedText(course, code), text);
}

QTEST_GUILESS_MAIN(CoachRulesTest)
#include "tst_coachrules.moc"
