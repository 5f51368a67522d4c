#include "app/afterfirstframe.h"
#include "app/fonts.h"
#include "app/frmmain.h"
#include "app/gamestyle.h"
#include "app/globals.h"
#include "platform/qtdialogs.h"
#include "platform/qttimeport.h"
#include "platform/soundport.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        // Read as the PNG it is: guessing the format would load every image
        // plug-in first.
        QImageReader reader(QStringLiteral(":/icons/kestrava-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Reading the font configuration is a few milliseconds of work, and
    // connecting to the display is mostly waiting for it: do both at once.
    // Qt's own call to FcInit finds the configuration loaded.
    std::thread fontConfig([] { FcInit(); });
    QApplication app(argc, argv);
    fontConfig.join();
    // Qt's font list and the faces the window draws with are found meanwhile
    // too, while the main thread sets the window up; it waits for them only
    // if it needs a font before they are found.
    std::thread faces([] {
        latinFont(12);
        japaneseFont(12);
    });
    QApplication::setApplicationName(QString::fromLatin1(APP_TITLE));
    QApplication::setDesktopFileName(QStringLiteral("kestrava"));
    // One look on every desktop: the window's colours and fixed layout are its own.
    QApplication::setStyle(new GameStyle);

    QtDialogs dialogs;
    QtTimePort time;
    // Until wave playback lands the game is silent.
    struct NoSound : SoundPort
    {
        void prepare(const QStringList &) override {}
        void playToEnd(const QString &) override {}
    } sound;
    frmMain window(dialogs, time, sound);
    dialogs.setParent(&window);
    faces.join();
    window.show();
    // Six sizes of icon take longer to decode and hand to the X server than
    // the whole window takes to draw; window managers take an icon set on a
    // window that is already shown.
    runAfterFirstFrame(window, [&app] {
        QApplication::setWindowIcon(applicationIcon());
        // The game speaks Japanese on every desktop, and so do the buttons of
        // its standard boxes (キャンセル), none of which can open before the
        // window is up. Without the translation they stay English.
        auto *qtTranslation = new QTranslator(&app);
        if (qtTranslation->load(QStringLiteral("qtbase_ja"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(qtTranslation);
    });
    return QApplication::exec();
}
