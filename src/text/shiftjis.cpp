#include "text/shiftjis.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtDebug>

namespace {
constexpr const char *kCodecName = "Shift_JIS";

// Said once, the first time the game needs a conversion that this Qt cannot
// do; the converter is not loaded earlier, as the window at rest needs none.
void warnIfUnavailable(bool valid)
{
    static bool warned = false;
    if (valid || warned)
        return;
    warned = true;
    qWarning("This Qt cannot convert Shift-JIS: the falling characters and the names and"
             " headings of the high-score files will not show, and names typed for the"
             " ranking are written as question marks.");
}
}  // namespace

QByteArray toShiftJis(const QString &text)
{
    QStringEncoder encoder(kCodecName);
    warnIfUnavailable(encoder.isValid());
    return encoder.encode(text);
}

QString fromShiftJis(const QByteArray &bytes)
{
    // The decoder holds back a lead byte at the very end, waiting for its
    // trail byte, and then drops it unseen. An LF, which is never a trail
    // byte, makes it come out as the mark of a byte that does not decode.
    // Opening a converter costs more than a falling character's whole
    // drawing; each thread keeps its own.
    thread_local QStringDecoder decoder(kCodecName);
    decoder.resetState();
    warnIfUnavailable(decoder.isValid());
    QString text = decoder.decode(bytes + '\n');
    text.chop(1);
    return text;
}

QByteArray shiftJisCharacter(char32_t character)
{
    // U+FFFD stands for a character lost on the way (a lone surrogate becomes
    // one too); the converter's substitute FC FC decodes back to it and would
    // pass the round trip below.
    if (character == QChar::ReplacementCharacter)
        return QByteArray();
    const QString text = QString::fromUcs4(&character, 1);
    const QByteArray bytes = toShiftJis(text);
    // Only a character that comes back as itself is one Shift-JIS holds.
    if (bytes.isEmpty() || bytes.size() > 2 || fromShiftJis(bytes) != text)
        return QByteArray();
    return bytes;
}

bool shiftJisAvailable()
{
    return QStringEncoder(kCodecName).isValid() && QStringDecoder(kCodecName).isValid();
}
