#pragma once

#include <QtGlobal>

#include <optional>

// The codes with which the main window and the file-choice dialog name one of
// the eleven files the game uses: 1 to 9 the high-score file of a course and
// level, (course - 1) * 3 + level; then the two sounds.
constexpr qint16 FILE_CHOICE_NONE = 0;
constexpr qint16 FILE_CHOICE_HIT_SOUND = 10;
constexpr qint16 FILE_CHOICE_CRASH_SOUND = 11;
// The dialog opens on the sounds when it is given this preset.
constexpr qint16 FILE_CHOICE_SOUND_PRESET = 10;

// The code of a course's high-score file at a level. Within a course, a level
// that is neither 初級 nor 中級 counts as 上級; a course that is none of the
// three gives FILE_CHOICE_NONE, so the dialog opens with nothing preselected.
qint16 highScoreFileCode(qint16 course, qint16 level);

struct CourseAndLevel
{
    qint16 course;
    qint16 level;
};

// The course and level whose high-score file a code names; nothing for the
// sound codes and for anything else outside 1 to 9.
std::optional<CourseAndLevel> courseAndLevelOfCode(qint16 code);
