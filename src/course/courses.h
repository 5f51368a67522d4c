#pragma once

#include <QtGlobal>

#include <array>

// Course identifiers.
constexpr qint16 COURSE_A = 1;  // capital letters A to Z
constexpr qint16 COURSE_K = 2;  // half-width katakana
constexpr qint16 COURSE_T = 3;  // digits of the ten-key pad

// Each course is a contiguous run of single-byte Shift-JIS codes.
constexpr qint16 ALPHA_FIRST = 65, ALPHA_LAST = 90, ALPHA_COUNT = 26;
constexpr qint16 KANA_FIRST = 166, KANA_LAST = 221, KANA_COUNT = 56;
constexpr qint16 TENKEY_FIRST = 48, TENKEY_LAST = 57, TENKEY_COUNT = 10;

// The size of the character table: room for the largest course.
constexpr int COURSE_CHARS_SIZE = KANA_COUNT;

struct CourseInfo
{
    qint16 id;
    const char *name;     // UTF-8; shown in lblCourse
    const char *heading;  // the name in Shift-JIS, as the high-score files carry it
    qint16 firstCode;
    qint16 lastCode;
    qint16 count;
};

inline constexpr std::array<CourseInfo, 3> kCourses = {{
    {COURSE_A, "アルファベット", "\x83\x41\x83\x8b\x83\x74\x83\x40\x83\x78\x83\x62\x83\x67",
     ALPHA_FIRST, ALPHA_LAST, ALPHA_COUNT},
    {COURSE_K, "カタカナ", "\x83\x4a\x83\x5e\x83\x4a\x83\x69", KANA_FIRST, KANA_LAST, KANA_COUNT},
    {COURSE_T, "テンキー", "\x83\x65\x83\x93\x83\x4c\x81\x5b", TENKEY_FIRST, TENKEY_LAST,
     TENKEY_COUNT},
}};

// The course of an identifier, or nullptr for a value that is none of the three.
const CourseInfo *courseInfo(qint16 course);

// The course a click on the course label moves to: A, K, T, then A again.
// 0 for an identifier that is none of the three.
qint16 nextCourse(qint16 course);
