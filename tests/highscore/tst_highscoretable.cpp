/*
 * Checks the ranking file code without a window: splitting bytes into values, writing a table out,
 * reading and replacing files, and turning score text into numbers. Expected results come from
 * fixture files or are spelt out here, and tables are compared through fileOrder, which flattens
 * them to the order of the file. Reads are given a fallback table with names and headings of its
 * own, so a test can tell a value read from a file from one filled in. The alarm and the file size
 * limit act on the whole process, so they are put back before the checks, because a failed check
 * returns from the test at once.
 */
#include "highscore/highscoretable.h"
#include "highscore/nonregularfiles.h"
#include "support/ordinaryuser.h"
#include "support/testfiles.h"
#include "text/shiftjis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csignal>
#include <limits>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The 32 values of a table in the order the file holds them, spelt out here
// independently of the code under test.
QByteArrayList fileOrder(const HighScoreTable &table)
{
    QByteArrayList values{table.courseName, table.levelName};
    // Three values an entry after the two headings: 2 + 3 * 10 = 32. The name of entry i is
    // therefore at index 2 + 3 * i, so entries[3].name is value 11.
    for (const HighScoreEntry &entry : table.entries)
        values << entry.name << entry.date << entry.score;
    return values;
}

// The lines of a file whose every line ends with CR LF, without their line ends.
QByteArrayList crlfLines(const QByteArray &bytes)
{
    QByteArrayList lines;
    qsizetype pos = 0;
    // Only the pair CR LF ends a line here. A bare LF stays inside its value and shows up as a
    // wrong value or a wrong count.
    for (qsizetype end; (end = bytes.indexOf("\r\n", pos)) >= 0; pos = end + 2)
        lines << bytes.mid(pos, end - pos);
    // A tail without a line end becomes one more, marked value: "a\r\nb" gives "a" and
    // "<unended:b>". It then fails a comparison instead of going unnoticed.
    if (pos < bytes.size())
        lines << "<unended:" + bytes.mid(pos) + ">";
    return lines;
}

// Splits at LF alone, so a CR stays on its line and joining with '\n' gives back the original
// bytes, except for the LF after the last line taken.
QByteArrayList firstLines(const QByteArray &bytes, int count)
{
    QByteArrayList lines = bytes.split('\n');
    return lines.mid(0, count);
}

// A fallback whose heading and names appear in no fixture, with leading
// blanks where a read would drop them.
HighScoreTable fallbackTable()
{
    HighScoreTable table = defaultHighScoreTable("  Fallback course", " Fallback level");
    // Only the names are replaced. Dates and scores stay those of the default ranking, so they
    // cannot show whether a value came from a default file or from the fallback.
    for (int i = 0; i < HS_ENTRIES; ++i)
        table.entries[std::size_t(i)].name = "  fb" + QByteArray::number(i + 1);
    return table;
}

// The fallback values as a read hands them out: leading blanks gone.
QByteArrayList fallbackValuesAsRead()
{
    QByteArrayList values{"Fallback course", "Fallback level"};
    // Counts from 1, so the scores run from 160 - 10 = 150 for fb1 down to 160 - 100 = 60 for
    // fb10.
    for (int i = 1; i <= HS_ENTRIES; ++i)
        values << "fb" + QByteArray::number(i) << "53/01/06" << QByteArray::number(160 - 10 * i);
    return values;
}

// The 32 values of roundtrip.in.DAT as read, taken from the file that sed made.
QByteArrayList roundTripValues()
{
    return crlfLines(fixture(QStringLiteral("roundtrip.expected.DAT")));
}

} // namespace

// Lets the enum travel in a QVariant, which is how Qt Test carries the columns of a data row.
Q_DECLARE_METATYPE(HighScoreFileRead::Status)

class TestHighScoreTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test calls a slot ending in _data to fill the rows for the slot of the same name, and
    // does not run it as a test itself. The two names must stay in step.
    void resetFileMatchesIndependentEncoding_data();
    void resetFileMatchesIndependentEncoding();
    void roundTripKeepsBytesAndDropsLeadingBlanks();

    void parseSplitsLinesIntoValues_data();
    void parseSplitsLinesIntoValues();

    void readFileContents_data();
    void readFileContents();
    void readMissingFileGivesFallbackAndCreatesNothing();
    void readUnopenableFileIsUnreadable_data();
    void readUnopenableFileIsUnreadable();
    void readWhatIsNotARegularFileIsUnreadable_data();
    void readWhatIsNotARegularFileIsUnreadable();

    void scoreValues_data();
    void scoreValues();
    void longNumbersSaturate_data();
    void longNumbersSaturate();

    void writeIntoMissingDirectoryFails();
    void writeOntoDirectoryFailsAndLeavesItAlone();
    void writeOntoWhatIsNotARegularFileFailsAndLeavesIt_data();
    void writeOntoWhatIsNotARegularFileFailsAndLeavesIt();
    void failedWriteLeavesOldFileWhole();
    void writeInReadOnlyDirectoryLeavesOldFileWhole();
};

// Qt Test runs this first and runs none of the tests if it fails, so the tests below can rely on
// the converter and the fixtures checked here.
void TestHighScoreTable::initTestCase()
{
    QVERIFY2(shiftJisAvailable(), "this Qt cannot convert Shift-JIS");
    QVERIFY(!fixture(QStringLiteral("roundtrip.in.DAT")).isEmpty());
    // Also shows that the expected file ends every line with CR LF: an unended tail would add a
    // value, and a bare LF would merge two.
    QCOMPARE(roundTripValues().size(), HS_VALUES);
}

void TestHighScoreTable::resetFileMatchesIndependentEncoding_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("fixtureName");

    QTest::newRow("alphabet 初級") << QStringLiteral("アルファベット") << QStringLiteral("初級")
                                 << QStringLiteral("HSA_LV1.reset.DAT");
    QTest::newRow("katakana 上級") << QStringLiteral("カタカナ") << QStringLiteral("上級")
                                 << QStringLiteral("HSK_LV3.reset.DAT");
}

// The reset file must be byte for byte what an independent encoder makes of
// the default ranking, and a longer file it replaces must leave nothing behind.
void TestHighScoreTable::resetFileMatchesIndependentEncoding()
{
    QFETCH(QString, course);
    QFETCH(QString, level);
    QFETCH(QString, fixtureName);

    const QByteArray expected = fixture(fixtureName);
    QVERIFY(!expected.isEmpty());

    const HighScoreTable table = defaultHighScoreTable(toShiftJis(course), toShiftJis(level));
    // The bytes are compared in memory first, so a mismatch in the file further down points to the
    // writing and not to the encoding.
    QCOMPARE(serialiseHighScoreTable(table), expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("HS.DAT"));
    QVERIFY(writeBytes(path, fixture(QStringLiteral("roundtrip.in.DAT"))));
    // writeHighScoreFile returns the error text, and an empty string means success.
    QCOMPARE(writeHighScoreFile(path, table), QString());
    QCOMPARE(fileBytes(path), expected);

    // The headings and names prove that the values came from the file, since the fallback has
    // others. Its dates and scores are the same defaults.
    const HighScoreFileRead read = readHighScoreFile(path, fallbackTable());
    QCOMPARE(read.status, HighScoreFileRead::Status::Complete);
    QCOMPARE(read.error, QString());
    QCOMPARE(fromShiftJis(read.table.courseName), course);
    QCOMPARE(fromShiftJis(read.table.levelName), level);
    for (int i = 0; i < HS_ENTRIES; ++i) {
        const HighScoreEntry &entry = read.table.entries[std::size_t(i)];
        QCOMPARE(entry.name, QByteArray("*****"));
        QCOMPARE(entry.date, QByteArray("53/01/06"));
        // The first entry has 150 - 0 and the last 150 - 90 = 60. The default ranking holds a
        // leading blank before two-digit and three-digit scores alike only as far as the file
        // does; the read removes it.
        QCOMPARE(entry.score, QByteArray::number(150 - 10 * i));  // the blank is gone
    }
    QCOMPARE(roundedScoreValue(read.table.entries[HS_ENTRIES - 1].score), qint16(60));
}

// Commas, quotes, half-width kana, undecodable bytes, bare LF and extra lines:
// every value comes back as its own bytes, and a rewrite gives lines 1 to 32.
void TestHighScoreTable::roundTripKeepsBytesAndDropsLeadingBlanks()
{
    // The fixture is read where it lies. The rewrite further down goes to a scratch directory, so
    // the fixture itself stays unchanged.
    const HighScoreFileRead read =
        readHighScoreFile(QStringLiteral(KESTRAVA_FIXTURES "/roundtrip.in.DAT"), fallbackTable());
    QCOMPARE(read.status, HighScoreFileRead::Status::Complete);
    QCOMPARE(fileOrder(read.table), roundTripValues());

    // A few values spelt out, so the fixture itself is known to hold the hard cases.
    const HighScoreTable &t = read.table;
    QCOMPARE(t.courseName, toShiftJis(QStringLiteral("アルファベット")));
    QCOMPARE(t.entries[0].name, QByteArray("\"Quoted"));
    QCOMPARE(t.entries[0].date, QByteArray("25/12/31"));
    QCOMPARE(t.entries[1].name, QByteArray("a,b,c"));
    // Half-width kana take one byte each in Shift-JIS. The name is checked as raw bytes here and
    // through the converter on the next line, so a fault in the converter cannot hide one in the
    // read.
    QCOMPARE(t.entries[2].name, QByteArray("\xB6\xC0\xB6\xC5"));
    QCOMPARE(t.entries[2].name, toShiftJis(QStringLiteral("ｶﾀｶﾅ")));
    // 0x81 and 0x82 each begin a two-byte character, but a blank cannot be a second byte and the
    // name ends after the other, so neither forms a character.
    QCOMPARE(t.entries[3].name, QByteArray("X\x81 Y\x82"));
    QStringDecoder decoder("Shift_JIS");  // the bytes really do not decode
    // decode() converts only when its result is turned into a string, so this assignment has to
    // come before hasError() is asked.
    const QString shown = decoder.decode(t.entries[3].name);
    QVERIFY(decoder.hasError());
    // Going through text and back loses the original bytes, which is why a table has to hold names
    // as bytes and not as QString.
    QVERIFY(toShiftJis(shown) != t.entries[3].name);
    QCOMPARE(t.entries[3].date, QByteArray("24/10/10"));  // the line that ends with a bare LF
    QCOMPARE(t.entries[4].name, QByteArray());             // blanks only
    QCOMPARE(t.entries[5].name, QByteArray("A B "));       // trailing blank kept
    QCOMPARE(t.entries[7].name, QByteArray("x\"y\""));
    QCOMPARE(t.entries[9].name, toShiftJis(QStringLiteral("ｱｲｳ,ｴｵ")));
    QCOMPARE(t.entries[9].score, QByteArray("1"));

    const QByteArray expected = fixture(QStringLiteral("roundtrip.expected.DAT"));
    QCOMPARE(serialiseHighScoreTable(t), expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("HSA_LV1.DAT"));
    QCOMPARE(writeHighScoreFile(path, t), QString());
    QCOMPARE(fileBytes(path), expected);

    // The leading blanks went in the first read, so from here on writing and reading again must
    // give an equal table.
    const HighScoreFileRead again = readHighScoreFile(path, fallbackTable());
    QCOMPARE(again.status, HighScoreFileRead::Status::Complete);
    QVERIFY(again.table == t);
}

void TestHighScoreTable::parseSplitsLinesIntoValues_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("expected");  // the values that come from the bytes

    QByteArray forty;
    QByteArrayList firstThirtyTwo;
    // One loop builds both the input of 40 lines and the values expected from it, which stop at
    // the 32nd.
    for (int i = 1; i <= 40; ++i) {
        forty += "v" + QByteArray::number(i) + "\r\n";
        if (i <= HS_VALUES)
            firstThirtyTwo << "v" + QByteArray::number(i);
    }
    // The same values with no line end after v32, so the last value has to be taken from the end
    // of the bytes.
    QByteArray thirtyTwoUnended;
    for (int i = 1; i <= HS_VALUES; ++i)
        thirtyTwoUnended += "v" + QByteArray::number(i) + (i < HS_VALUES ? "\r\n" : "");

    // No bytes give no value at all, so even the course name comes from the fallback. In the next
    // row a lone line end is one value, and the course name becomes empty.
    QTest::newRow("empty") << QByteArray() << QByteArrayList();
    QTest::newRow("an empty line is a value") << QByteArray("\r\n") << QByteArrayList{""};
    QTest::newRow("blank-only lines read empty") << QByteArray("   \r\n\r\n") << QByteArrayList{"", ""};
    QTest::newRow("bare LF") << QByteArray("a\nb\nc\n") << QByteArrayList{"a", "b", "c"};
    QTest::newRow("mixed line ends") << QByteArray("a\nb\r\nc") << QByteArrayList{"a", "b", "c"};
    QTest::newRow("last line without line end") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};
    // A CR that is the very last byte is dropped as a line end although no LF follows it.
    QTest::newRow("last line ends in CR only") << QByteArray("a\r\nb\r") << QByteArrayList{"a", "b"};
    QTest::newRow("CR inside a value is kept") << QByteArray("a\rb\r\n") << QByteArrayList{"a\rb"};
    // Of two CRs only the one next to the LF goes, and the other belongs to the value.
    QTest::newRow("only one CR is a line end") << QByteArray("a\r\r\n") << QByteArrayList{"a\r"};
    // Only the blank character is dropped at the front: the tab before c stays, as do the blanks
    // after b.
    QTest::newRow("only leading blanks go")
        << QByteArray("  a b  \r\n\tc\r\n") << QByteArrayList{"a b  ", "\tc"};
    QTest::newRow("no quoting")
        << QByteArray("\"a,b\"\r\n\"\r\n,\r\n") << QByteArrayList{"\"a,b\"", "\"", ","};
    QTest::newRow("lines after the 32nd ignored") << forty << firstThirtyTwo;
    QTest::newRow("32 values, last unended") << thirtyTwoUnended << firstThirtyTwo;
    QTest::newRow("twenty lines") << forty.left(forty.indexOf("v21")) << firstThirtyTwo.mid(0, 20);
}

// Values missing from the bytes come from the fallback, blanks dropped.
void TestHighScoreTable::parseSplitsLinesIntoValues()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, expected);

    const ParsedHighScores parsed = parseHighScoreFile(bytes, fallbackTable());
    QCOMPARE(parsed.valuesRead, expected.size());
    // The fallback takes over at the index where the bytes run out. With "a\nb\nc\n" the values 0
    // to 2 are a, b and c, and value 3 is the fallback's first date. With 32 values mid(32) is
    // empty and nothing is filled in.
    QCOMPARE(fileOrder(parsed.table), expected + fallbackValuesAsRead().mid(expected.size()));
}

void TestHighScoreTable::readFileContents_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<HighScoreFileRead::Status>("status");
    QTest::addColumn<QByteArrayList>("values");

    using Status = HighScoreFileRead::Status;
    const QByteArray input = fixture(QStringLiteral("roundtrip.in.DAT"));
    const QByteArray expected = fixture(QStringLiteral("roundtrip.expected.DAT"));
    const QByteArrayList values = roundTripValues();
    const QByteArrayList fallback = fallbackValuesAsRead();
    const QByteArray huge(3 << 20, 'z');  // three times what a read takes in

    QTest::newRow("empty file") << QByteArray() << Status::Short << fallback;
    // The join puts no LF after the twentieth line, so that line also has to count without its
    // line end.
    QTest::newRow("twenty lines") << firstLines(input, 20).join('\n') << Status::Short
                                  << values.mid(0, 20) + fallback.mid(20);
    QTest::newRow("LF line ends") << QByteArray(expected).replace("\r\n", "\n") << Status::Complete
                                  << values;
    // All 32 values come before the tail, so cutting the read short inside the tail still leaves
    // the status Complete.
    QTest::newRow("huge tail after 32 lines") << input + huge << Status::Complete << values;
    // A line longer than the read cap ends the read; what came before it counts.
    QTest::newRow("one endless line") << huge << Status::Short << fallback;
    // The added '\n' ends the fifth line. Without it the long run would join that line and only
    // four values would be left whole.
    QTest::newRow("endless line after five")
        << firstLines(input, 5).join('\n') + '\n' + huge << Status::Short
        << values.mid(0, 5) + fallback.mid(5);
}

void TestHighScoreTable::readFileContents()
{
    QFETCH(QByteArray, contents);
    QFETCH(HighScoreFileRead::Status, status);
    QFETCH(QByteArrayList, values);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("HS.DAT"));
    QVERIFY(writeBytes(path, contents));

    const HighScoreFileRead read = readHighScoreFile(path, fallbackTable());
    QCOMPARE(read.status, status);
    // A short file is no error: the status tells it apart and the error text stays empty.
    QCOMPARE(read.error, QString());
    QCOMPARE(fileOrder(read.table), values);
    QCOMPARE(fileBytes(path), contents);  // reading never touches the file
}

void TestHighScoreTable::readMissingFileGivesFallbackAndCreatesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("HSA_LV1.DAT"));

    const HighScoreFileRead read = readHighScoreFile(path, fallbackTable());
    QCOMPARE(read.status, HighScoreFileRead::Status::Missing);
    // A missing file has a status of its own and no error text, unlike one that is there but
    // cannot be read.
    QCOMPARE(read.error, QString());
    QCOMPARE(fileOrder(read.table), fallbackValuesAsRead());
    QVERIFY(!QFileInfo::exists(path));
}

void TestHighScoreTable::readUnopenableFileIsUnreadable_data()
{
    QTest::addColumn<bool>("directory");
    QTest::newRow("a directory") << true;
    QTest::newRow("no read permission") << false;
}

void TestHighScoreTable::readUnopenableFileIsUnreadable()
{
    QFETCH(bool, directory);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("HSA_LV1.DAT"));
    if (directory) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("HSA_LV1.DAT")));
    } else {
        QVERIFY(writeBytes(path, fixture(QStringLiteral("HSA_LV1.reset.DAT"))));
        // With write permission alone the file is there but cannot be opened for reading, not even
        // by its owner.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // A temporary directory is open to its owner only. Another user needs the search right to
        // reach the file, so that the refusal comes from the file and not from the folder.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ExeOwner | QFileDevice::ExeOther));
    }

    // Root reads any file: that read is made as an ordinary user.
    std::optional<AsOrdinaryUser> user;
    // The optional lets the switch of user last from here to the end of the test in one case and
    // never happen in the other. It is declared after dir and so is destroyed before the directory
    // is removed.
    if (!directory) {
        user.emplace();
        QVERIFY2(user->ok(), "cannot drop root for this test");
    }
    const HighScoreFileRead read = readHighScoreFile(path, fallbackTable());
    QCOMPARE(read.status, HighScoreFileRead::Status::Unreadable);
    QVERIFY(!read.error.isEmpty());
    QCOMPARE(fileOrder(read.table), fallbackValuesAsRead());
}

Q_DECLARE_METATYPE(NonRegular)

void TestHighScoreTable::readWhatIsNotARegularFileIsUnreadable_data()
{
    QTest::addColumn<QString>("device");  // an existing device, or empty
    QTest::addColumn<NonRegular>("kind");  // made when no device is named
    // The kind in this row is not used, because a named device is opened as it is.
    QTest::newRow("/dev/zero, a device that never ends") << QStringLiteral("/dev/zero") << NonRegular::Pipe;
    QTest::newRow("a terminal") << QString() << NonRegular::Terminal;
    QTest::newRow("a link to a terminal") << QString() << NonRegular::LinkToTerminal;
    QTest::newRow("a pipe") << QString() << NonRegular::Pipe;
    QTest::newRow("a link to a pipe") << QString() << NonRegular::LinkToPipe;
    QTest::newRow("a socket") << QString() << NonRegular::Socket;
}

// Whatever is not a regular file counts as unreadable, and is never waited
// on: a terminal would wait for 32 lines, a pipe for a writer.
void TestHighScoreTable::readWhatIsNotARegularFileIsUnreadable()
{
    QFETCH(QString, device);
    QFETCH(NonRegular, kind);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = device;
    // A descriptor that makeNonRegularFile may hand back; -1 means there is none to close.
    int keepOpen = -1;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("HSA_LV1.DAT"));
        // A failed call may still have set keepOpen, and QSKIP leaves the function, so the
        // descriptor is closed before it.
        if (!makeNonRegularFile(kind, path, &keepOpen)) {
            if (keepOpen >= 0)
                ::close(keepOpen);
            QSKIP("cannot make that kind of file here");
        }
    } else if (!QFileInfo::exists(path)) {
        QSKIP("no such device here");
    }

    ::alarm(20);  // a read that waits ends the test as a failure, not a hang
    const HighScoreFileRead read = readHighScoreFile(path, fallbackTable());
    ::alarm(0);
    // The descriptor stays open throughout the read and is closed before the checks, since a
    // failing one would return without closing it.
    if (keepOpen >= 0)
        ::close(keepOpen);
    QCOMPARE(read.status, HighScoreFileRead::Status::Unreadable);
    // The message has to name the file, so that whoever sees it knows which one could not be read.
    QVERIFY(read.error.contains(path));
    QCOMPARE(fileOrder(read.table), fallbackValuesAsRead());
}

void TestHighScoreTable::scoreValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("numeric");
    QTest::addColumn<int>("rounded");

    QTest::newRow("leading blank") << QByteArray(" 150") << 150.0 << 150;
    QTest::newRow("plain") << QByteArray("150") << 150.0 << 150;
    QTest::newRow("trailing junk") << QByteArray("  60abc") << 60.0 << 60;
    QTest::newRow("no number") << QByteArray("abc") << 0.0 << 0;
    QTest::newRow("empty") << QByteArray() << 0.0 << 0;
    QTest::newRow("blanks only") << QByteArray("   ") << 0.0 << 0;
    QTest::newRow("negative") << QByteArray("-5") << -5.0 << -5;
    QTest::newRow("plus sign") << QByteArray("+7") << 7.0 << 7;
    QTest::newRow("sign alone") << QByteArray("-") << 0.0 << 0;
    QTest::newRow("blank after sign ends it") << QByteArray("- 5") << 0.0 << 0;
    QTest::newRow("inner blank ends it") << QByteArray(" 1 2") << 1.0 << 1;
    // Halves go away from zero: 12.5 gives 13 and -12.5 gives -13. Rounding to even would give 12
    // and -12.
    QTest::newRow("half rounds up") << QByteArray("12.5") << 12.5 << 13;
    QTest::newRow("below half") << QByteArray("12.49") << 12.49 << 12;
    QTest::newRow("negative half away from zero") << QByteArray("-12.5") << -12.5 << -13;
    QTest::newRow("minus a half") << QByteArray("-0.5") << -0.5 << -1;
    QTest::newRow("fraction only") << QByteArray(".5") << 0.5 << 1;
    QTest::newRow("point alone") << QByteArray(".") << 0.0 << 0;
    QTest::newRow("trailing point") << QByteArray("5.") << 5.0 << 5;
    QTest::newRow("second point ends it") << QByteArray("1.2.3") << 1.2 << 1;
    // Reading stops at the first character that cannot continue a plain decimal number, so "1e3"
    // is 1 and not 1000.
    QTest::newRow("no exponent") << QByteArray("1e3") << 1.0 << 1;
    QTest::newRow("leading zeros") << QByteArray("007") << 7.0 << 7;
    QTest::newRow("clamped high") << QByteArray("99999") << 99999.0 << 32767;
    QTest::newRow("clamped low") << QByteArray("-99999") << -99999.0 << -32768;
    QTest::newRow("top of range") << QByteArray("32767") << 32767.0 << 32767;
    // Rounding gives 32768, one more than a qint16 holds. Narrowing without the clamp would
    // typically turn the best score into -32768.
    QTest::newRow("half above the top") << QByteArray("32767.5") << 32767.5 << 32767;
    QTest::newRow("bottom of range") << QByteArray("-32768") << -32768.0 << -32768;
}

void TestHighScoreTable::scoreValues()
{
    QFETCH(QByteArray, text);
    QFETCH(double, numeric);
    QFETCH(int, rounded);

    // QCOMPARE on doubles allows a tiny relative difference, so 12.49 need not match to the last
    // bit, while an expected zero has to be exactly zero.
    QCOMPARE(scoreNumericValue(text), numeric);
    // The cast is there because QCOMPARE wants both sides to be of one type, and the column holds
    // an int.
    QCOMPARE(int(roundedScoreValue(text)), rounded);
}

void TestHighScoreTable::longNumbersSaturate_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("low");   // the value lies in [low, high]
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("rounded");

    // 400 digits are far beyond the largest double, about 1.8e308, so plain conversion would give
    // infinity.
    const QByteArray nines(400, '9');
    // A loose lower bound: the test asks for a large finite value and does not fix where the
    // number stops growing.
    const double huge = 1e12;
    const double maxDouble = std::numeric_limits<double>::max();
    QTest::newRow("400 digits") << nines << huge << maxDouble << 32767;
    QTest::newRow("400 digits negative") << "-" + nines << -maxDouble << -huge << -32768;
    QTest::newRow("400 digits and a fraction") << " " + nines + ".5x" << huge << maxDouble << 32767;
    // Leading zeros must not count towards a limit on digits: the 7 after 400 of them still has to
    // give exactly 7.
    QTest::newRow("400 leading zeros") << QByteArray(400, '0') + "7" << 7.0 << 7.0 << 7;
    // The value may come out just below 1 or as 1 itself, and both round to 1.
    QTest::newRow("400 fraction digits") << "0." + nines << 0.99 << 1.0 << 1;
}

void TestHighScoreTable::longNumbersSaturate()
{
    QFETCH(QByteArray, text);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, rounded);

    const double value = scoreNumericValue(text);
    QVERIFY(std::isfinite(value));
    // The failure message shows 17 significant digits, enough to tell any two doubles apart.
    QVERIFY2(value >= low && value <= high, QByteArray::number(value, 'g', 17).constData());
    QCOMPARE(int(roundedScoreValue(text)), rounded);
}

void TestHighScoreTable::writeIntoMissingDirectoryFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("no-such-dir/HSA_LV1.DAT"));

    const QString error = writeHighScoreFile(path, defaultHighScoreTable("A", "1"));
    QVERIFY(!error.isEmpty());
    // The write must fail without creating the missing folder on the way.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no-such-dir"))));
}

void TestHighScoreTable::writeOntoDirectoryFailsAndLeavesItAlone()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("HSA_LV1.DAT"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("HSA_LV1.DAT")));
    // The file inside would be lost if the write cleared the directory away to make room for the
    // ranking.
    QVERIFY(writeBytes(path + QStringLiteral("/inside"), "kept"));

    const QString error = writeHighScoreFile(path, defaultHighScoreTable("A", "1"));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(fileBytes(path + QStringLiteral("/inside")), QByteArray("kept"));
}

void TestHighScoreTable::writeOntoWhatIsNotARegularFileFailsAndLeavesIt_data()
{
    QTest::addColumn<NonRegular>("kind");
    // For a link this names the pipe it points to, so that row checks the target and not the link.
    QTest::addColumn<QString>("kept");  // what must still be there, by name
    QTest::newRow("a pipe") << NonRegular::Pipe << QStringLiteral("HSA_LV1.DAT");
    QTest::newRow("a link to a pipe") << NonRegular::LinkToPipe << QStringLiteral("HSA_LV1.DAT.pipe");
    QTest::newRow("a socket") << NonRegular::Socket << QStringLiteral("HSA_LV1.DAT");
}

// The rename that replaces a ranking would replace a pipe or a socket too:
// only a regular file is ever replaced.
void TestHighScoreTable::writeOntoWhatIsNotARegularFileFailsAndLeavesIt()
{
    QFETCH(NonRegular, kind);
    QFETCH(QString, kept);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("HSA_LV1.DAT"));
    int keepOpen = -1;
    QVERIFY(makeNonRegularFile(kind, path, &keepOpen));
    // Taken before the write, so the same name can be compared afterwards. A rename over it would
    // leave a regular file there.
    const mode_t before = fileKindAt(dir.filePath(kept));

    const QString error = writeHighScoreFile(path, defaultHighScoreTable("A", "1"));
    if (keepOpen >= 0)
        ::close(keepOpen);
    QVERIFY(!error.isEmpty());
    QCOMPARE(fileKindAt(dir.filePath(kept)), before);
    // Makes the comparison above mean something: there was no regular file to begin with.
    QVERIFY(before != S_IFREG);
}

// A write that fails half-way (here: the file size limit of the process is
// hit) must leave the old file as it was and no half-written file beside it.
void TestHighScoreTable::failedWriteLeavesOldFileWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("HSA_LV1.DAT"));
    const QByteArray old = fixture(QStringLiteral("roundtrip.in.DAT"));
    QVERIFY(writeBytes(path, old));

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    // Only the soft limit is lowered. The hard limit stays as saved, so the process may raise the
    // soft one again without special rights.
    tight.rlim_cur = 16;  // bytes; far less than a high-score file
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write call fails instead, and the code under test can report it.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Nothing else may write a file while the limit holds, not even the test log.
    QString error;
    if (setrlimit(RLIMIT_FSIZE, &tight) == 0) {
        error = writeHighScoreFile(path, defaultHighScoreTable("A", "1"));
        setrlimit(RLIMIT_FSIZE, &saved);
    } else {
        // The failure is kept as a marker and reported only once the signal handler is back. The
        // marker is not empty, so the plain check for an error would accept it, hence the separate
        // check after it.
        error = QStringLiteral("<setrlimit failed>");
    }
    std::signal(SIGXFSZ, savedHandler);

    QVERIFY(!error.isEmpty());
    QVERIFY2(error != QStringLiteral("<setrlimit failed>"), "could not lower the file size limit");
    QCOMPARE(fileBytes(path), old);
    // Hidden entries are listed too, so a temporary file whose name begins with a dot would be
    // noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("HSA_LV1.DAT")});
}

// The folder takes no new file and the file may not be written either (it is
// root's, 0644, and the write is made as nobody; as an ordinary user, the
// player's own 0444 file).
void TestHighScoreTable::writeInReadOnlyDirectoryLeavesOldFileWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sub = dir.filePath(QStringLiteral("ro"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ro")));
    // The ranking is written while the folder still takes files; the permissions are narrowed only
    // afterwards.
    const QString path = sub + QStringLiteral("/HSA_LV1.DAT");
    const QByteArray old = fixture(QStringLiteral("roundtrip.in.DAT"));
    QVERIFY(writeBytes(path, old));
    if (geteuid() != 0)
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
        | QFileDevice::ExeOther;
    // The outer directory needs the search right for others as well, or the other user could not
    // get as far as the ranking.
    QVERIFY(QFile::setPermissions(dir.path(), readOnly));
    QVERIFY(QFile::setPermissions(sub, readOnly));

    QString error;
    {
        // The inner block limits how long the other user is in force, and error is declared
        // outside it so that the result outlives the block.
        AsOrdinaryUser user;
        QVERIFY2(user.ok(), "cannot drop root for this test");
        error = writeHighScoreFile(path, defaultHighScoreTable("A", "1"));
    }
    // The folders get their write permission back before the checks, because the temporary
    // directory cannot be emptied without it and a failed check returns at once.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!error.isEmpty());
    QCOMPARE(fileBytes(path), old);
}

// A core application without a window system is enough, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestHighScoreTable)
#include "tst_highscoretable.moc"
