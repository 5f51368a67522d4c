// The Shift-JIS headings kept ready in the course and level tables are the
// names' own encoding: a wrong byte would be written into every new ranking.

#include "course/courses.h"
#include "course/levels.h"
#include "text/shiftjis.h"

#include <QTest>

class HeadingsTest : public QObject
{
    Q_OBJECT

private slots:
    void headingIsTheEncodedName_data();
    void headingIsTheEncodedName();
};

void HeadingsTest::headingIsTheEncodedName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("heading");
    for (const CourseInfo &course : kCourses)
        QTest::newRow(course.name) << QString::fromUtf8(course.name) << QByteArray(course.heading);
    for (const LevelInfo &level : kLevels)
        QTest::newRow(level.name) << QString::fromUtf8(level.name) << QByteArray(level.heading);
}

void HeadingsTest::headingIsTheEncodedName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, heading);
    QVERIFY2(shiftJisAvailable(), "this Qt cannot convert Shift-JIS");
    QCOMPARE(heading, toShiftJis(name));
}

QTEST_MAIN(HeadingsTest)
#include "tst_headings.moc"
