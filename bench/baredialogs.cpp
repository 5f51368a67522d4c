// What Qt's own dialogs cost a program that does nothing else: a bare window
// of the game's size that opens, one after another, the same dialogs the game
// opens in a session (a message box, an input box, the open-file dialog on the
// working directory twice, the colour dialog), each built as the game builds
// it, shown until it has been drawn and then closed by itself. After each it
// prints the resident memory and its peak, so the peak of a whole game
// session can be set against the floor Qt's dialogs put under it.
//
//   bench-bare-dialogs [--japanese] [--locale] [--translation] [--trim]
//
// With --japanese the program takes the game's locale and Qt's Japanese
// translation, as the game does; --locale or --translation takes one of them.
// With --trim, once each dialog is closed the C library hands the memory it
// holds free back to the system, as the game does, and the time that takes
// is printed too.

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

#include <chrono>
#include <cstdio>

#include <malloc.h>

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

bool trimAfterEachDialog = false;

void report(const char *step)
{
    // What the closed dialog left to delete later is gone first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("%-22s hwm_kb=%s", step, memoryFigures().replace(' ', " rss_kb=").constData());
    if (trimAfterEachDialog) {
        const auto start = std::chrono::steady_clock::now();
        malloc_trim(0);
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        std::printf(" trim_us=%.0f rss_kb_after_trim=%s", took.count(),
                    memoryFigures().split(' ').value(1).constData());
    }
    std::printf("\n");
    std::fflush(stdout);
}

// Shows DIALOG modally and closes it once it has been up for a moment, enough
// for it to be drawn and, for the file dialog, the folder to be read.
void showAndClose(QDialog &dialog)
{
    QTimer::singleShot(800, &dialog, [&dialog] { dialog.reject(); });
    dialog.exec();
}

void showFileDialog(QWidget &parent)
{
    QFileDialog dialog(&parent, QStringLiteral("open"), QDir::currentPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("ハイスコアファイル (*.dat)"),
                           QStringLiteral("すべてのファイル (*)")});
    showAndClose(dialog);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool japanese = arguments.contains(QStringLiteral("--japanese"));
    trimAfterEachDialog = arguments.contains(QStringLiteral("--trim"));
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
            showAndClose(box);
        }
        report("message box");
        {
            QInputDialog box(&window);
            box.setInputMode(QInputDialog::TextInput);
            box.setWindowTitle(QStringLiteral("name"));
            box.setLabelText(QStringLiteral("名前"));
            showAndClose(box);
        }
        report("input box");
        for (const char *step : {"file dialog", "file dialog again"}) {
            showFileDialog(window);
            report(step);
        }
        {
            QColorDialog dialog(&window);
            dialog.setOption(QColorDialog::DontUseNativeDialog);
            showAndClose(dialog);
        }
        report("colour dialog");
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
