// Writes the game's two sounds, SHOOT.WAV (a hit) and CRASH.WAV (a landing),
// into a folder, leaving alone any the folder already has: the player may
// have put sounds of their own there.
//   build/tools/kestrava-wavemaker FOLDER

#include "sound/synthesis.h"
#include "sound/wavefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

struct GameSound
{
    const char *name;
    PcmSound (*make)();
};

const GameSound kSounds[] = {
    {"SHOOT.WAV", hitSound},
    {"CRASH.WAV", landingSound},
};

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kestrava-wavemaker FOLDER\n"
                             "Writes SHOOT.WAV and CRASH.WAV into FOLDER where they are missing.\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.exists()) {
        std::fprintf(stderr, "kestrava-wavemaker: there is no folder %s\n", qPrintable(args.at(1)));
        return 1;
    }
    int failures = 0;
    for (const GameSound &sound : kSounds) {
        const QString path = folder.filePath(QString::fromLatin1(sound.name));
        // Anything of that name counts, even a broken link: it is the player's.
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            continue;
        // Written whole or not at all: a half-written file would be kept next time.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(waveFileBytes(sound.make())) >= 0
            && file.commit()) {
            std::printf("wrote %s\n", qPrintable(QDir::toNativeSeparators(path)));
        } else {
            std::fprintf(stderr, "kestrava-wavemaker: cannot write %s: %s\n",
                         qPrintable(QDir::toNativeSeparators(path)), qPrintable(file.errorString()));
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
