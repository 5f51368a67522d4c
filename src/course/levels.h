#pragma once

#include <QtGlobal>

#include <array>

// Level identifiers.
constexpr qint16 LEVEL_1 = 1;  // 初級
constexpr qint16 LEVEL_2 = 2;  // 中級
constexpr qint16 LEVEL_3 = 3;  // 上級

// Colours as 0xRRGGBB.
constexpr quint32 COLOR_LV1 = 0x00ff00;  // green
constexpr quint32 COLOR_LV2 = 0x00ffff;  // cyan
constexpr quint32 COLOR_LV3 = 0xffff00;  // yellow

constexpr qint16 SPEED_MIN_LV1 = 6000, SPEED_MAX_LV1 = 9999;
constexpr qint16 SPEED_MIN_LV2 = 3000, SPEED_MAX_LV2 = 5999;
constexpr qint16 SPEED_MIN_LV3 = 100, SPEED_MAX_LV3 = 2999;

// Range of one speed slider. The slider starts at `start`.
struct SliderRange
{
    qint16 min;
    qint16 max;
    qint16 start;
};

struct LevelInfo
{
    qint16 id;
    const char *name;     // UTF-8; shown in lblLevel
    const char *heading;  // the name in Shift-JIS, as the high-score files carry it
    quint32 colour;     // level name, high-score table and falling characters
    SliderRange speed;
    SliderRange blink;
    SliderRange timer;
    SliderRange cpu;
};

// The speed ranges of the three levels adjoin without overlap; a higher level
// is faster. Each slider starts at its maximum, except the CPU value.
inline constexpr std::array<LevelInfo, 3> kLevels = {{
    {LEVEL_1, "初級", "\x8f\x89\x8b\x89", COLOR_LV1, {SPEED_MIN_LV1, SPEED_MAX_LV1, SPEED_MAX_LV1},
     {100, 300, 300}, {2, 50, 50}, {1, 16, 10}},
    {LEVEL_2, "中級", "\x92\x86\x8b\x89", COLOR_LV2, {SPEED_MIN_LV2, SPEED_MAX_LV2, SPEED_MAX_LV2},
     {100, 500, 500}, {2, 80, 80}, {1, 12, 6}},
    {LEVEL_3, "上級", "\x8f\xe3\x8b\x89", COLOR_LV3, {SPEED_MIN_LV3, SPEED_MAX_LV3, SPEED_MAX_LV3},
     {100, 900, 900}, {2, 100, 100}, {1, 6, 3}},
}};

// The level of an identifier, or nullptr for a value that is none of the three.
const LevelInfo *levelInfo(qint16 level);

// The level a click on the level label moves to: 1, 2, 3, then 1 again.
// 0 for an identifier that is none of the three.
qint16 nextLevel(qint16 level);
