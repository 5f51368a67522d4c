#include "app/frmmain.h"
#include "app/globals.h"
#include "platform/qtdialogs.h"
#include "platform/qttimeport.h"
#include "sound/sdlsound.h"
#include "text/shiftjis.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kestrava-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(APP_TITLE));
    QApplication::setDesktopFileName(QStringLiteral("org.kestrava.Kestrava"));
    // One look on every desktop: the window's colours and fixed layout are its own.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setWindowIcon(applicationIcon());

    // The game speaks Japanese on every desktop, and so do the buttons of its
    // standard boxes (キャンセル). Without the translation they stay English.
    QTranslator qtTranslation;
    if (qtTranslation.load(QStringLiteral("qtbase_ja"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslation);

    if (!shiftJisAvailable())
        qWarning("This Qt cannot convert Shift-JIS: names and headings of the high-score files"
                 " will not show, and new headings are written empty.");

    QtDialogs dialogs;
    QtTimePort time;
    SdlSound sound;
    frmMain window(dialogs, time, sound);
    dialogs.setParent(&window);
    window.show();
    return QApplication::exec();
}
