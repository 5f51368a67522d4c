// The open-file dialog as the game opens it: sizes, types and dates written
// the Japanese way whatever the desktop's locale, and columns wide enough for
// what they hold.

#include "platform/qtdialogs.h"
#include "support/modalscript.h"
#include "support/workdir.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>

namespace {

const QString kRanking = QStringLiteral("HSA_LV2.DAT");
// Wider than the dialog first leaves for names, narrower than the 800 pixels
// of the offscreen screen.
const QString kLongName = QStringLiteral("a long name of a ranking of the second course.DAT");
const QString kFolder = QStringLiteral("mine");

struct Row
{
    QString size, type, date;
};

// What the detail view shows for each name, and whether any column is
// narrower than its texts or the columns overflow the view.
struct Shown
{
    QMap<QString, Row> rows;
    QStringList cutColumns;
    bool overflows = true;
};

bool listsAll(const QTreeView &view)
{
    return view.model()->rowCount(view.rootIndex()) == 3;
}

Shown shownIn(QFileDialog &dialog)
{
    Shown shown;
    auto *view = dialog.findChild<QTreeView *>();
    if (!view || !QTest::qWaitFor([view] { return listsAll(*view); }, 10000))
        return shown;
    // The columns are fitted once the folder is read, right after it is listed.
    QTest::qWait(100);
    const QAbstractItemModel &model = *view->model();
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
        auto text = [&](int column) { return model.index(row, column, view->rootIndex()).data().toString(); };
        shown.rows[text(0)] = {text(1), text(2), text(3)};
    }
    const QAbstractItemView &items = *view;  // QTreeView hides the width hints
    for (int column = 0; column < 4; ++column)
        if (view->columnWidth(column)
            < qMax(items.sizeHintForColumn(column), view->header()->sectionSizeHint(column)))
            shown.cutColumns << model.headerData(column, Qt::Horizontal).toString();
    shown.overflows = view->header()->length() > view->viewport()->width();
    // The places at the left ("コンピュータ" was cut to "コンピ…").
    if (auto *splitter = dialog.findChild<QSplitter *>()) {
        const auto *places = qobject_cast<QAbstractItemView *>(splitter->widget(0));
        if (!places || places->viewport()->width() < places->sizeHintForColumn(0))
            shown.cutColumns << QStringLiteral("places");
    }
    return shown;
}

}  // namespace

class OpenDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columnsAreJapaneseAndFitTheirTexts();

private:
    QTemporaryDir m_config;
    QTranslator m_qtTexts;
};

void OpenDialogTest::initTestCase()
{
    // As the game starts: the desktop's own locale stays what it is, and Qt's
    // own texts are Japanese.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QVERIFY(m_qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    QCoreApplication::installTranslator(&m_qtTexts);
    // Qt's dialog takes its view and widths from where any Qt program last
    // left them: here, the details with the places left narrow.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    QFile settings(m_config.filePath(QStringLiteral("QtProject.conf")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[FileDialog]\nviewMode=Detail\nsidebarWidth=40\nshortcuts=file:, "
                   + QUrl::fromLocalFile(QDir::homePath()).toEncoded() + "\n");
}

void OpenDialogTest::columnsAreJapaneseAndFitTheirTexts()
{
    ScopedWorkDir dir;
    QFile ranking(dir.filePath(kRanking));
    QVERIFY(ranking.open(QIODevice::WriteOnly));
    ranking.write(QByteArray(35000, 'x'));
    ranking.close();
    QFile longName(dir.filePath(kLongName));
    QVERIFY(longName.open(QIODevice::WriteOnly));
    longName.close();
    QVERIFY(QDir(dir.path()).mkdir(kFolder));
    const QDateTime written = QFileInfo(dir.filePath(kRanking)).lastModified();

    Shown shown;
    ModalScript<QFileDialog> look([&](QFileDialog &dialog) {
        // All files, so every entry is listed.
        dialog.selectNameFilter(dialog.nameFilters().constLast());
        shown = shownIn(dialog);
        dialog.reject();
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.openFile(QStringLiteral("ハイスコアファイルの指定"),
                              QStringLiteral("DataFile(*.dat)|*.dat|All files(*.*)|*.*")),
             QString());
    QVERIFY(look.opened());

    QVERIFY2(shown.rows.contains(kRanking), qPrintable(shown.rows.keys().join(u", ")));
    const Row file = shown.rows.value(kRanking);
    QCOMPARE(file.size, QStringLiteral("34.18 KiB"));
    QCOMPARE(file.date, QLocale(QLocale::Japanese).toString(written, QLocale::ShortFormat));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"))
                 .match(file.date).hasMatch(),
             qPrintable(file.date));
    QCOMPARE(shown.rows.value(kLongName).size, QStringLiteral("0 バイト"));
    const Row folder = shown.rows.value(kFolder);
    QCOMPARE(folder.size, QString());
    QCOMPARE(folder.type, QStringLiteral("フォルダー"));
    QCOMPARE(shown.cutColumns, QStringList());
    QVERIFY(!shown.overflows);
}

QTEST_MAIN(OpenDialogTest)
#include "tst_opendialog.moc"
