// How long a wave file may play is read from its header, before anything is
// decoded: a file longer than the bound keeps its first part, with sizes that
// say so; one whose length cannot be told so is refused.

#include "sound/wavecut.h"
#include "sound/wavefile.h"

#include <QTest>
#include <QtEndian>

using namespace std::chrono_literals;

namespace {

PcmSound tone(double seconds, int rate)
{
    PcmSound sound;
    sound.sampleRate = rate;
    sound.samples.assign(std::size_t(seconds * rate), 1000);
    return sound;
}

quint32 at32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// The same wave with a chunk of `size` bytes between the format and the data.
QByteArray withChunkBeforeData(const QByteArray &wave, int size)
{
    QByteArray chunk("LIST");
    chunk.append(4, '\0');
    qToLittleEndian<quint32>(quint32(size), chunk.data() + 4);
    chunk.append(size + (size & 1), 'x');
    QByteArray out = wave.left(36) + chunk + wave.mid(36);
    qToLittleEndian<quint32>(quint32(out.size() - 8), out.data() + 4);
    return out;
}

}  // namespace

class WaveCutTest : public QObject
{
    Q_OBJECT

private slots:
    void lengthIsBoundedBeforeDecoding_data();
    void lengthIsBoundedBeforeDecoding();
    void waveWhoseLengthCannotBeToldIsRefused_data();
    void waveWhoseLengthCannotBeToldIsRefused();
};

void WaveCutTest::lengthIsBoundedBeforeDecoding_data()
{
    QTest::addColumn<QByteArray>("wave");
    QTest::addColumn<int>("dataAt");    // where the data chunk's header is
    QTest::addColumn<int>("dataBytes");  // what is left of its data

    const QByteArray short16 = waveFileBytes(tone(0.5, 44100));
    QTest::newRow("half a second: as it is") << short16 << 36 << 44100;
    QTest::newRow("seven seconds, 16-bit mono: five") << waveFileBytes(tone(7, 44100)) << 36 << 441000;
    QTest::newRow("six seconds, 8-bit stereo, 22.05 kHz: five")
        << waveFileBytes(tone(6, 22050), 8, 2) << 36 << 220500;
    QTest::newRow("644 bytes at 1 Hz: five samples") << waveFileBytes(tone(300, 1)) << 36 << 10;
    QTest::newRow("exactly five seconds: as it is") << waveFileBytes(tone(5, 8000)) << 36 << 80000;
    QTest::newRow("a chunk of odd size before the data")
        << withChunkBeforeData(waveFileBytes(tone(7, 8000)), 5) << 50 << 80000;
}

void WaveCutTest::lengthIsBoundedBeforeDecoding()
{
    QFETCH(QByteArray, wave);
    QFETCH(int, dataAt);
    QFETCH(int, dataBytes);

    QString why;
    const QByteArray cut = waveCutTo(wave, 5s, &why);

    QVERIFY2(!cut.isNull(), qPrintable(why));
    QCOMPARE(cut.mid(dataAt, 4), QByteArray("data"));
    QCOMPARE(at32(cut, dataAt + 4), quint32(dataBytes));
    QCOMPARE(cut.size(), dataAt + 8 + dataBytes);
    QCOMPARE(at32(cut, 4), quint32(cut.size() - 8));
    // What is kept is the start of the file, byte for byte.
    QCOMPARE(cut.mid(dataAt + 8), wave.mid(dataAt + 8, dataBytes));
}

void WaveCutTest::waveWhoseLengthCannotBeToldIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray wave = waveFileBytes(tone(1, 8000));
    QByteArray noRate = wave;
    qToLittleEndian<quint32>(0, noRate.data() + 24);
    QByteArray noChannels = wave;
    qToLittleEndian<quint16>(0, noChannels.data() + 22);
    QByteArray dataFirst = wave.left(12) + wave.mid(36) + wave.mid(12, 24);

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("an Ogg stream") << QByteArray("OggS").append(200, '\0');
    QTest::newRow("RIFF of another kind") << QByteArray("RIFF\x04\0\0\0AVI ", 12);
    QTest::newRow("rate 0") << noRate;
    QTest::newRow("no channels") << noChannels;
    QTest::newRow("data before the format") << dataFirst;
    QTest::newRow("cut inside the format") << wave.left(30);
    QTest::newRow("no data chunk") << wave.left(36);
}

void WaveCutTest::waveWhoseLengthCannotBeToldIsRefused()
{
    QFETCH(QByteArray, bytes);
    QString why;
    QVERIFY(waveCutTo(bytes, 5s, &why).isNull());
    QVERIFY(!why.isEmpty());
}

QTEST_APPLESS_MAIN(WaveCutTest)
#include "tst_wavecut.moc"
