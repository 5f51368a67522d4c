// What Qt's own dialogs cost a program that does nothing else: a bare window
// of the game's size that opens, one after another, the same dialogs the game
// opens in a session (a message box, an input box, the open-file dialog on the
// working directory twice, the colour dialog), each built as the game builds
// it, shown until it has been drawn and then closed by itself. After each it
// prints the resident memory and its peak, so the peak of a whole game
// session can be set against the floor Qt's dialogs put under it.
//
//   bench-bare-dialogs [--japanese] [--locale] [--translation]
//
// With --japanese the program takes the game's locale and Qt's Japanese
// translation, as the game does; --locale or --translation takes one of them.

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

// "VmHWM VmRSS" of this process in kB.
QByteArray memoryFigures()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "? ?";
    QByteArray hwm = "?", rss = "?";
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            hwm = line.mid(6).trimmed().split(' ').value(0);
        else if (line.startsWith("VmRSS:"))
            rss = line.mid(6).trimmed().split(' ').value(0);
    }
    return hwm + ' ' + rss;
}

void report(const char *step)
{
    std::printf("%-22s hwm_kb=%s\n", step, memoryFigures().replace(' ', " rss_kb=").constData());
    std::fflush(stdout);
}

// Shows DIALOG modally and closes it once it has been up for a moment, enough
// for it to be drawn and, for the file dialog, the folder to be read.
void showAndClose(QDialog &dialog, const char *step)
{
    QTimer::singleShot(800, &dialog, [&dialog] { dialog.reject(); });
    dialog.exec();
    QCoreApplication::processEvents();
    report(step);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool japanese = arguments.contains(QStringLiteral("--japanese"));
    if (japanese || arguments.contains(QStringLiteral("--locale")))
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    if (japanese || arguments.contains(QStringLiteral("--translation"))) {
        auto *translation = new QTranslator(&app);
        if (translation->load(QStringLiteral("qtbase_ja"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(translation);
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt dialogs"));
    window.setFixedSize(601, 370);
    window.show();

    QTimer::singleShot(500, &window, [&window] {
        report("window");
        {
            QMessageBox box(&window);
            box.setIcon(QMessageBox::NoIcon);
            box.setWindowTitle(QStringLiteral("box"));
            box.setText(QStringLiteral("ゲームオーバー"));
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            showAndClose(box, "message box");
        }
        {
            QInputDialog box(&window);
            box.setInputMode(QInputDialog::TextInput);
            box.setWindowTitle(QStringLiteral("name"));
            box.setLabelText(QStringLiteral("名前"));
            showAndClose(box, "input box");
        }
        for (const char *step : {"file dialog", "file dialog again"}) {
            QFileDialog dialog(&window, QStringLiteral("open"), QDir::currentPath());
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setOption(QFileDialog::HideNameFilterDetails);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setNameFilters({QStringLiteral("ハイスコアファイル (*.dat)"),
                                   QStringLiteral("すべてのファイル (*)")});
            showAndClose(dialog, step);
        }
        {
            QColorDialog dialog(&window);
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            showAndClose(dialog, "colour dialog");
        }
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
