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
    QStringDecoder decoder(kCodecName);
    warnIfUnavailable(decoder.isValid());
    return decoder.decode(bytes);
}

bool shiftJisAvailable()
{
    return QStringEncoder(kCodecName).isValid() && QStringDecoder(kCodecName).isValid();
}
