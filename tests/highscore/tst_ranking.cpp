// Entering a game into a ranking, and the lines of the high-score view.

#include "highscore/highscoreview.h"
#include "highscore/ranking.h"
#include "text/shiftjis.h"

#include <QTest>

namespace {

// Checks the ranking functions by plain values, without a window or a file. The tests follow a
// game's way into the ranking: the typed answer becomes a name, the name becomes Shift-JIS bytes,
// the score gets a position, the entry is inserted there, and the table is turned into the lines
// of the view. The table holds names, dates and scores as bytes, and they become text only for the
// view, so odd bytes are tried at that last step. Each test builds its own table and shares no
// state with the others.
const QChar CR(13);

// The two heading texts are passed as Shift-JIS bytes, the form the table keeps them in.
HighScoreTable defaultTable()
{
    return defaultHighScoreTable(toShiftJis(QStringLiteral("アルファベット")),
                                 toShiftJis(QStringLiteral("初級")));
}

// Compares scores as numbers, so the blank that may stand before the stored digits does not
// matter.
QList<int> scoresOf(const HighScoreEntries &entries)
{
    QList<int> scores;
    for (const HighScoreEntry &entry : entries)
        scores << int(roundedScoreValue(entry.score));
    return scores;
}

}  // namespace

class RankingTest : public QObject
{
    Q_OBJECT

private slots:
    void promptIsTheDesignedText();
    void playerName_data();
    void playerName();
    void nameForFile_data();
    void nameForFile();
    void dateIsTwoDigitsEach();
    void positionAndShift_data();
    void positionAndShift();
    void viewLinesOfTheDefaultRanking();
    void viewFieldsOfOddValues_data();
    void viewFieldsOfOddValues();
};

void RankingTest::promptIsTheDesignedText()
{
    // The lines are parted by CR alone, without LF, and the text begins with one.
    const QString expected = QString(CR) + "  おめでとう！" + CR + CR + "  あなたの名前を" + CR
        + " 入力してください" + CR + CR + "６文字以内、半角入力";
    QCOMPARE(rankingPrompt(), expected);
}

void RankingTest::playerName_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty or Cancel") << "" << "Nobody";
    QTest::newRow("short") << "Ann" << "Ann";
    QTest::newRow("eight letters are cut to six") << "Kawasaki" << "Kawasa";
    QTest::newRow("blanks only stay") << "   " << "   ";
    QTest::newRow("kanji count as one each") << "山田太郎花子さん" << "山田太郎花子";
    // The emoji is the sixth character but takes two UTF-16 units. A cut after six units would
    // leave half of it, so the expected name is seven units long.
    QTest::newRow("an emoji is not cut in half") << "abcde😀xyz" << "abcde😀";
}

void RankingTest::playerName()
{
    QFETCH(QString, answer);
    QFETCH(QString, name);
    // The leading colons pick the function under test; without them the name would mean this
    // member function.
    QCOMPARE(::playerName(answer), name);
}

void RankingTest::nameForFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << "Ann" << QByteArray("Ann");
    // Half-width kana take one byte each in Shift-JIS, the kanji of the next row two.
    QTest::newRow("half-width kana") << "ｶﾀｶﾅ" << QByteArray("\xB6\xC0\xB6\xC5");
    QTest::newRow("kanji") << "山田" << QByteArray("\x8E\x52\x93\x63");
    // The file holds one value per line, so a line break inside a name would push every later
    // value down; each becomes a blank.
    QTest::newRow("CR and LF would shift the file's lines") << "a\rb\nc" << QByteArray("a b c");
    // The length is given because the text would otherwise end at the NUL.
    QTest::newRow("tab and NUL") << QString::fromUtf8("a\tb\0c", 5) << QByteArray("a b c");
    // The literal is split because b is a hexadecimal digit and would be read as part of the
    // escape.
    QTest::newRow("DEL") << "a\x7F" "b" << QByteArray("a b");
    QTest::newRow("C1 controls, NEL among them")
        << QString(QChar(0x80)) + "a" + QChar(0x85) + "b" + QChar(0x9F) << QByteArray(" a b ");
    // One question mark for the whole character, not one for each of its two UTF-16 units.
    QTest::newRow("an emoji Shift-JIS cannot hold") << "a😀" << QByteArray("a?");
    QTest::newRow("an accented letter") << "é" << QByteArray("?");
    QTest::newRow("the replacement mark is no Shift-JIS character") << "a\uFFFDb" << QByteArray("a?b");
}

void RankingTest::nameForFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QCOMPARE(::nameForFile(name), bytes);
}

void RankingTest::dateIsTwoDigitsEach()
{
    QCOMPARE(rankingDate(QDate(2026, 12, 20)), QByteArray("26/12/20"));
    // Year, month and day all keep their leading zero.
    QCOMPARE(rankingDate(QDate(2001, 2, 3)), QByteArray("01/02/03"));
    QCOMPARE(rankingDate(QDate(1978, 1, 6)), QByteArray("78/01/06"));
}

void RankingTest::positionAndShift_data()
{
    QTest::addColumn<int>("score");
    // Places count from 1; 0 means that the score does not enter.
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("scores");
    QTest::newRow("61 becomes the tenth, 60 falls out")
        << 61 << 10 << QList<int>{150, 140, 130, 120, 110, 100, 90, 80, 70, 61};
    QTest::newRow("60 beats nothing") << 60 << 0
                                      << QList<int>{150, 140, 130, 120, 110, 100, 90, 80, 70, 60};
    // A tie goes below the score already there: the new 150 becomes second and the old 140 third.
    QTest::newRow("150 goes below the 150 there")
        << 150 << 2 << QList<int>{150, 150, 140, 130, 120, 110, 100, 90, 80, 70};
    QTest::newRow("151 becomes the first")
        << 151 << 1 << QList<int>{151, 150, 140, 130, 120, 110, 100, 90, 80, 70};
}

void RankingTest::positionAndShift()
{
    QFETCH(int, score);
    QFETCH(int, position);
    QFETCH(QList<int>, scores);
    const HighScoreTable table = defaultTable();
    QCOMPARE(rankingPosition(table.entries, qint16(score)), position);

    const HighScoreEntry entry{"Ann", "26/12/20", ' ' + QByteArray::number(score)};
    // The score is stored with a leading blank, as in " 61". For position 0 the ranking must come
    // back unchanged.
    const HighScoreEntries ranked = insertIntoRanking(table.entries, table.entries, position, entry);
    QCOMPARE(scoresOf(ranked), scores);
    if (position > 0) {
        QCOMPARE(ranked[std::size_t(position - 1)], entry);
        // The entries that moved down are the loaded ones, each one place lower.
        for (int i = position + 1; i <= HS_ENTRIES; ++i)
            QCOMPARE(ranked[std::size_t(i - 1)], table.entries[std::size_t(i - 2)]);
    }
}

void RankingTest::viewLinesOfTheDefaultRanking()
{
    const QList<ViewLine> lines = highScoreViewLines(defaultTable());
    // Five heading lines, three of them blank, and ten rows; a row's line index is therefore its
    // place plus 4.
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines[0], ViewLine{});
    QCOMPARE(lines[1], (ViewLine{{0, "    アルファベット 初級"}}));
    QCOMPARE(lines[2], ViewLine{});
    QCOMPARE(lines[3], (ViewLine{{0, "      Name    Date   Score"}}));
    QCOMPARE(lines[4], ViewLine{});
    // Each field carries its starting column and its text. The rank is padded to two characters
    // and the score to four, so their last digits line up.
    QCOMPARE(lines[5], (ViewLine{{0, " 1"}, {5, "*****"}, {13, "01/06"}, {20, " 150"}}));
    QCOMPARE(lines[13], (ViewLine{{0, " 9"}, {5, "*****"}, {13, "01/06"}, {20, "  70"}}));
    QCOMPARE(lines[14], (ViewLine{{0, "10"}, {5, "*****"}, {13, "01/06"}, {20, "  60"}}));
}

void RankingTest::viewFieldsOfOddValues_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownDate");
    QTest::addColumn<QString>("shownScore");
    QTest::newRow("long name cut to six") << QByteArray("Kawasaki") << QByteArray("26/12/20")
                                          << QByteArray("1234") << "Kawasa" << "12/20" << "1234";
    QTest::newRow("score with its blank") << QByteArray("A") << QByteArray("26/12/20")
                                          << QByteArray(" 61") << "A" << "12/20" << "  61";
    // Four characters is the least width of a score, not a limit; the largest 16-bit score needs
    // five.
    QTest::newRow("a longer score shows whole") << QByteArray("A") << QByteArray("26/12/20")
                                                << QByteArray("32767") << "A" << "12/20" << "32767";
    // The view leaves out the year and its slash, the first three characters, so "1/2" has nothing
    // left to show.
    QTest::newRow("short date") << QByteArray("A") << QByteArray("1/2") << QByteArray("5") << "A"
                                << "" << "   5";
    // 0x7F cannot be the second byte of a Shift-JIS pair, so the lead byte before it stands alone,
    // and the three bytes give three replacement marks.
    QTest::newRow("bytes that do not decode") << QByteArray("\x81\x7F\xFF") << QByteArray("26/12/20")
                                              << QByteArray("5") << "\uFFFD\uFFFD\uFFFD"
                                              << "12/20" << "   5";
    // The lead byte has no partner; it becomes one mark and the letters before it stay.
    QTest::newRow("a lead byte cut off at the end")
        << QByteArray("AB\x81") << QByteArray("26/12/20") << QByteArray("5") << "AB\uFFFD"
        << "12/20" << "   5";
    QTest::newRow("control characters") << QByteArray("a\tb\x1b") << QByteArray("26/12/20")
                                        << QByteArray("5") << "a\uFFFDb\uFFFD" << "12/20" << "   5";
}

void RankingTest::viewFieldsOfOddValues()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, score);
    QFETCH(QString, shownName);
    QFETCH(QString, shownDate);
    QFETCH(QString, shownScore);
    HighScoreTable table = defaultTable();
    table.entries[0] = {name, date, score};
    // Index 5 is the line of the first place, the entry replaced above; its field 0 is the rank.
    const ViewLine first = highScoreViewLines(table)[5];
    QCOMPARE(first[1].text, shownName);
    QCOMPARE(first[2].text, shownDate);
    QCOMPARE(first[3].text, shownScore);
    // Whatever bytes the table holds, no control character may reach the drawing.
    for (const ViewField &field : first)
        for (const QChar c : field.text)
            QVERIFY2(c.unicode() >= 0x20, qPrintable(field.text));
}

// These functions need no application object, so none is created.
QTEST_APPLESS_MAIN(RankingTest)
#include "tst_ranking.moc"
