/*
 * Normalises line breaks to LF, CR LF first so none doubles.
 */
#include "platform/dialogtext.h"

QString displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
