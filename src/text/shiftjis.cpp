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

bool shiftJisAvailable()
{
    return QStringEncoder(kCodecName).isValid() && QStringDecoder(kCodecName).isValid();
}
