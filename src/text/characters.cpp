/*
 * Cuts text as UCS-4, where a surrogate pair is one element.
 */
#include "text/characters.h"

#include <QList>

#include <algorithm>

QString firstCharacters(const QString &text, int count)
{
    const QList<uint> characters = text.toUcs4();
    // A negative count gives an empty text, one beyond the end the whole text.
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()),
                             std::clamp<qsizetype>(count, 0, characters.size()));
}
