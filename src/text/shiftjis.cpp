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
    QStringDecoder decoder(kCodecName);
    return decoder.decode(bytes);
}

bool shiftJisAvailable()
{
    return QStringEncoder(kCodecName).isValid() && QStringDecoder(kCodecName).isValid();
}
