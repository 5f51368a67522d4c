// The filter texts of the open-file dialog: description|pattern pairs as the
// game writes them, and the odd ones a typo would produce.

#include "platform/filefilter.h"

#include <QTest>

using Entries = QList<FileFilterEntry>;

// Readable failures: an entry spelt out (found by Qt Test through its type).
char *toString(const FileFilterEntry &entry)
{
    const QString text = QLatin1Char('"') + entry.description + QStringLiteral("\" [")
        + entry.patterns.join(QLatin1Char(',')) + QLatin1Char(']');
    return qstrdup(text.toUtf8().constData());
}

class FileFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void parsesDescriptionPatternPairs_data();
    void parsesDescriptionPatternPairs();
};

void FileFilterTest::parsesDescriptionPatternPairs_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<Entries>("entries");

    const auto entry = [](const char *description, QStringList patterns) {
        return FileFilterEntry{QString::fromUtf8(description), patterns};
    };

    // The two filters the game asks with.
    QTest::newRow("high-score files")
        << QStringLiteral("DataFile(*.dat)|*.dat|All files(*.*)|*.*")
        << Entries{entry("DataFile(*.dat)", {"*.dat"}), entry("All files(*.*)", {"*"})};
    QTest::newRow("wave files, trailing separator")
        << QStringLiteral("WaveFile(*.wav)|*.wav|") << Entries{entry("WaveFile(*.wav)", {"*.wav"})};

    // "*.*" must also show names without a dot, as the player expects of "all files".
    QTest::newRow("all files among others")
        << QStringLiteral("Some|*.dat;*.*") << Entries{entry("Some", {"*.dat", "*"})};
    QTest::newRow("several patterns, blanks around them")
        << QStringLiteral(" Pictures | *.bmp; *.ico ;;*.png ")
        << Entries{entry("Pictures", {"*.bmp", "*.ico", "*.png"})};
    QTest::newRow("case of a pattern kept") << QStringLiteral("Data|*.DAT") << Entries{entry("Data", {"*.DAT"})};
    QTest::newRow("japanese description")
        << QStringLiteral("データ|*.dat") << Entries{entry("データ", {"*.dat"})};

    // Texts that are not quite right give what can be read from them, never a blank entry.
    QTest::newRow("empty") << QString() << Entries{};
    QTest::newRow("separators only") << QStringLiteral("|||") << Entries{};
    QTest::newRow("description without pattern at the end")
        << QStringLiteral("A|*.a|B") << Entries{entry("A", {"*.a"})};
    QTest::newRow("description with an empty pattern adds nothing")
        << QStringLiteral("A||B|*.b") << Entries{entry("B", {"*.b"})};
    QTest::newRow("description with a blank pattern adds nothing")
        << QStringLiteral("A| ; |B|*.b") << Entries{entry("B", {"*.b"})};
    QTest::newRow("pattern without description shows the pattern")
        << QStringLiteral("|*.txt;*.log") << Entries{entry("*.txt;*.log", {"*.txt", "*.log"})};
}

void FileFilterTest::parsesDescriptionPatternPairs()
{
    QFETCH(QString, filter);
    QFETCH(Entries, entries);
    QCOMPARE(parseFileFilter(filter), entries);
}

QTEST_APPLESS_MAIN(FileFilterTest)
#include "tst_filefilter.moc"
