#include "text/shiftjis.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char *kCodecName = "Shift_JIS";
}

QByteArray toShiftJis(const QString &text)
{
    QStringEncoder encoder(kCodecName);
    return encoder.encode(text);
}

QString fromShiftJis(const QByteArray &bytes)
{
    // The decoder holds back a lead byte at the very end, waiting for its
    // trail byte, and then drops it unseen. An LF, which is never a trail
    // byte, makes it come out as the mark of a byte that does not decode.
    QStringDecoder decoder(kCodecName);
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
