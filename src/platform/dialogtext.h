#pragma once

#include <QString>

// Message texts are built with a lone CR (13) as the line break; a box shows
// each CR, and each CR LF, as one line break.
QString displayText(const QString &text);
