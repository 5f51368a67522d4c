/*
 * Scans kLevels by identifier; stepping past the last entry wraps to the first through the modulo.
 */
#include "course/levels.h"

const LevelInfo *levelInfo(qint16 level)
{
    for (const LevelInfo &info : kLevels)
        if (info.id == level)
            return &info;
    return nullptr;
}

qint16 nextLevel(qint16 level)
{
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        if (kLevels[i].id == level)
            return kLevels[(i + 1) % kLevels.size()].id;
    return 0;
}
