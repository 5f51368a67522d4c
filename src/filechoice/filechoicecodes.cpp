/*
 * Converts between a course and level pair and a file code; both directions rely on course and
 * level identifiers being consecutive.
 */
#include "filechoice/filechoicecodes.h"

#include "course/courses.h"
#include "course/levels.h"

namespace {
constexpr qint16 LEVELS_PER_COURSE = 3;
}

qint16 highScoreFileCode(qint16 course, qint16 level)
{
    if (course != COURSE_A && course != COURSE_K && course != COURSE_T)
        return FILE_CHOICE_NONE;
    const qint16 levelIndex = level == LEVEL_1 ? 0 : level == LEVEL_2 ? 1 : 2;
    // COURSE_K at LEVEL_2 gives (2 - 1) * 3 + 1 + 1 = 5.
    return static_cast<qint16>((course - COURSE_A) * LEVELS_PER_COURSE + levelIndex + 1);
}

std::optional<CourseAndLevel> courseAndLevelOfCode(qint16 code)
{
    if (code < 1 || code > 3 * LEVELS_PER_COURSE)
        return std::nullopt;
    // Code 5 gives 4 / 3 = 1 and 4 % 3 = 1, so COURSE_K and LEVEL_2 again.
    return CourseAndLevel{static_cast<qint16>(COURSE_A + (code - 1) / LEVELS_PER_COURSE),
                          static_cast<qint16>(LEVEL_1 + (code - 1) % LEVELS_PER_COURSE)};
}
