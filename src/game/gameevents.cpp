/*
 * Maps both enums to string literals of static lifetime, so a caller may keep the returned
 * pointer.
 */
#include "game/gameevents.h"

const char *verdictName(KeyVerdict verdict)
{
    switch (verdict) {
    case KeyVerdict::Hit: return "hit";
    case KeyVerdict::Miss: return "miss";
    case KeyVerdict::Ignored: break;
    }
    return "ignored";
}

const char *gameEndName(GameEnd end)
{
    return end == GameEnd::TenthMiss ? "tenth-miss" : "landed";
}
