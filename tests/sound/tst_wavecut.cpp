// How long a wave file may play is read from its header, before anything is
// decoded, the way the decoder will read it: a file longer than the bound
// keeps its first part, with sizes that say so; one whose length cannot be
// told so, or of which nothing would play, is refused.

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

quint32 at32(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

QByteArray little32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray little16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// One chunk: its id, its size (the body's unless given) and its body, padded.
QByteArray chunk(const char *id, const QByteArray &body, qint64 declared = -1)
{
    QByteArray out = QByteArray(id, 4) + little32(quint32(declared < 0 ? body.size() : declared)) + body;
    if (body.size() & 1)
        out.append('\0');
    return out;
}

QByteArray riff(const QByteArray &chunks, qint64 declared = -1)
{
    return "RIFF" + little32(quint32(declared < 0 ? chunks.size() + 4 : declared)) + "WAVE" + chunks;
}

QByteArray formatBody(quint16 tag, quint16 channels, quint32 rate, quint16 blockAlign, quint16 bits,
                      const QByteArray &extension = QByteArray())
{
    return little16(tag) + little16(channels) + little32(rate) + little32(rate * blockAlign)
        + little16(blockAlign) + little16(bits) + extension;
}

// IMA ADPCM, mono, 256-byte blocks of 505 samples each.
QByteArray imaFormatBody(quint32 rate)
{
    return formatBody(0x11, 1, rate, 256, 4, little16(2) + little16(505));
}

// The same IMA ADPCM in an extensible format block, whose GUID names it.
QByteArray extensibleImaFormatBody(quint32 rate)
{
    const QByteArray guid = little16(0x11) + QByteArray("\0\0\0\0\x10\0\x80\0\0\xaa\0\x38\x9b\x71", 14);
    return formatBody(0xfffe, 1, rate, 256, 4, little16(22) + little16(505) + little32(4) + guid);
}

// The same wave with a chunk of `size` bytes between the format and the data.
QByteArray withChunkBeforeData(const QByteArray &wave, int size)
{
    return riff(wave.mid(12, 24) + chunk("LIST", QByteArray(size, 'x')) + wave.mid(36));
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
    QTest::addColumn<int>("formatAt");    // where the format chunk the decoder reads begins
    QTest::addColumn<int>("dataFrom");    // where the sound data begins
    QTest::addColumn<int>("dataBytes");   // what is kept of it
    QTest::addColumn<qint64>("mostFrames");

    QTest::newRow("half a second: as it is") << waveFileBytes(tone(0.5, 44100)) << 12 << 44 << 44100
                                             << qint64(22050);
    QTest::newRow("seven seconds, 16-bit mono: five")
        << waveFileBytes(tone(7, 44100)) << 12 << 44 << 441000 << qint64(220500);
    QTest::newRow("six seconds, 8-bit stereo, 22.05 kHz: five")
        << waveFileBytes(tone(6, 22050), 8, 2) << 12 << 44 << 220500 << qint64(110250);
    QTest::newRow("644 bytes at 1 Hz: five samples") << waveFileBytes(tone(300, 1)) << 12 << 44 << 10
                                                     << qint64(5);
    QTest::newRow("exactly five seconds: as it is")
        << waveFileBytes(tone(5, 8000)) << 12 << 44 << 80000 << qint64(40000);
    QTest::newRow("a chunk of odd size before the data: left out")
        << withChunkBeforeData(waveFileBytes(tone(7, 8000)), 5) << 12 << 58 << 80000 << qint64(40000);
    QTest::newRow("data said to be longer than the file: what is there")
        << riff(chunk("fmt ", formatBody(1, 1, 8000, 2, 16)) + chunk("data", QByteArray(100, 'd'), 0xffffffff))
        << 12 << 44 << 100 << qint64(50);
    QTest::newRow("data of odd size: whole frames")
        << riff(chunk("fmt ", formatBody(1, 1, 8000, 2, 16)) + chunk("data", QByteArray(101, 'd')))
        << 12 << 44 << 100 << qint64(50);
    QTest::newRow("RIFF size 0: read to the end")
        << riff(chunk("fmt ", formatBody(1, 1, 8000, 2, 16)) + chunk("data", QByteArray(100, 'd')), 0)
        << 12 << 44 << 100 << qint64(50);

    // The decoder takes the first format: a 1 Hz one makes the 3 KB of data
    // below play for 25 minutes, not for 17 ms at 44.1 kHz stereo.
    QTest::newRow("two formats: the first counts")
        << riff(chunk("fmt ", formatBody(1, 1, 1, 2, 16)) + chunk("fmt ", formatBody(1, 2, 44100, 4, 16))
                + chunk("data", QByteArray(3000, 'd')))
        << 12 << 68 << 10 << qint64(5);

    // ADPCM decodes to up to 2 samples a byte and a block's header: a block
    // of 256 bytes is counted as 514 frames, so 40,000 frames are 77 blocks.
    const QByteArray imaData(100 * 256, 'a');
    QTest::newRow("IMA ADPCM at 8 kHz: whole blocks")
        << riff(chunk("fmt ", imaFormatBody(8000)) + chunk("data", imaData)) << 12 << 48 << 77 * 256
        << qint64(77 * 514);
    QTest::newRow("IMA ADPCM in an extensible format block")
        << riff(chunk("fmt ", extensibleImaFormatBody(8000)) + chunk("data", imaData)) << 12 << 68
        << 77 * 256 << qint64(77 * 514);
}

void WaveCutTest::lengthIsBoundedBeforeDecoding()
{
    QFETCH(QByteArray, wave);
    QFETCH(int, formatAt);
    QFETCH(int, dataFrom);
    QFETCH(int, dataBytes);
    QFETCH(qint64, mostFrames);

    QString why;
    WaveShape shape;
    const QByteArray cut = waveCutTo(wave, 5s, &why, &shape);

    QVERIFY2(!cut.isNull(), qPrintable(why));
    // Only the format, as it is, and the kept data, with sizes that say so.
    const quint32 formatSize = at32(wave, formatAt + 4);
    const qsizetype dataAt = 20 + formatSize + (formatSize & 1);
    QCOMPARE(cut.left(4), QByteArray("RIFF"));
    QCOMPARE(at32(cut, 4), quint32(cut.size() - 8));
    QCOMPARE(cut.mid(8, 4), QByteArray("WAVE"));
    QCOMPARE(cut.mid(12, 8 + formatSize), wave.mid(formatAt, 8 + formatSize));
    QCOMPARE(cut.mid(dataAt, 4), QByteArray("data"));
    QCOMPARE(at32(cut, dataAt + 4), quint32(dataBytes));
    QCOMPARE(cut.size(), dataAt + 8 + dataBytes);
    // What is kept is the start of the data, byte for byte.
    QCOMPARE(cut.mid(dataAt + 8), wave.mid(dataFrom, dataBytes));
    QCOMPARE(qint64(shape.mostFrames), mostFrames);
    QVERIFY(shape.mostFrames <= quint64(shape.rate) * 5);
}

void WaveCutTest::waveWhoseLengthCannotBeToldIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray wave = waveFileBytes(tone(1, 8000));
    QByteArray noRate = wave;
    qToLittleEndian<quint32>(0, noRate.data() + 24);
    QByteArray noChannels = wave;
    qToLittleEndian<quint16>(0, noChannels.data() + 22);
    const QByteArray pcmFormat = chunk("fmt ", formatBody(1, 1, 8000, 2, 16));
    const QByteArray someData = chunk("data", QByteArray(100, 'd'));

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("an Ogg stream") << QByteArray("OggS").append(200, '\0');
    QTest::newRow("RIFF of another kind") << QByteArray("RIFF\x04\0\0\0AVI ", 12);
    QTest::newRow("rate 0") << noRate;
    QTest::newRow("no channels") << noChannels;
    QTest::newRow("data before the format") << riff(someData + pcmFormat);
    QTest::newRow("cut inside the format") << wave.left(30);
    QTest::newRow("no data chunk") << wave.left(36);
    QTest::newRow("an empty data chunk") << riff(pcmFormat + chunk("data", QByteArray()));
    QTest::newRow("MP3 in a wave") << riff(chunk("fmt ", formatBody(0x55, 2, 44100, 1, 0)) + someData);
    // 108 bytes whose length in seconds times its rate overflows 64 bits.
    QTest::newRow("65535 channels at 4294967295 Hz and 65535 bits")
        << riff(chunk("fmt ", formatBody(1, 65535, 4294967295u, 65535, 65535))
                + chunk("data", QByteArray(64, 'd')));
    // The decoder would count frames by the block and expand each to 96
    // channels of 32 bits, from memory the data does not hold.
    QTest::newRow("24-bit samples in 96 channels with 6-byte blocks")
        << riff(chunk("fmt ", formatBody(1, 96, 48000, 6, 24)) + chunk("data", QByteArray(600, 'd')));
    // Five seconds at 1 Hz are 5 frames, and a block holds 505.
    QTest::newRow("IMA ADPCM at 1 Hz: not one block within five seconds")
        << riff(chunk("fmt ", imaFormatBody(1)) + chunk("data", QByteArray(256, 'a')));
    // The decoder looks for chunks no further than the RIFF size says...
    QTest::newRow("a RIFF size that ends before the data") << riff(pcmFormat + someData, 28);
    // ...and, reading from memory, stops at a chunk that runs past the end.
    QTest::newRow("a chunk running past the end before the data")
        << riff(pcmFormat + chunk("LIST", QByteArray(8, 'x'), 1000) + someData);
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
