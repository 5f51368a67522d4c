/*
 * Maps evdev key codes to the finger that types them and puts fingers into Japanese words. Two
 * constant tables, one for the main block and one for the ten-key pad, are searched by the same
 * template, and the course decides which table applies. A code missing from the chosen table
 * becomes Finger::None, which the text functions turn into an empty string. No state is kept, so
 * the functions can be called in any order.
 */
#include "coach/fingers.h"

#include "course/courses.h"

#include <array>
#include <utility>

namespace {

// Each key of the main block and its finger, row by row from the number row.
constexpr std::pair<int, Finger> kMainBlock[] = {
    // 半角/全角, 1 to 0, -, ^, ¥, Backspace
    {41, Finger::LeftLittle}, {2, Finger::LeftLittle}, {3, Finger::LeftRing},
    {4, Finger::LeftMiddle}, {5, Finger::LeftIndex}, {6, Finger::LeftIndex},
    {7, Finger::RightIndex}, {8, Finger::RightIndex}, {9, Finger::RightMiddle},
    {10, Finger::RightRing}, {11, Finger::RightLittle}, {12, Finger::RightLittle},
    {13, Finger::RightLittle}, {124, Finger::RightLittle}, {14, Finger::RightLittle},
    // Tab, Q to P, @, [, Enter
    {15, Finger::LeftLittle}, {16, Finger::LeftLittle}, {17, Finger::LeftRing},
    {18, Finger::LeftMiddle}, {19, Finger::LeftIndex}, {20, Finger::LeftIndex},
    {21, Finger::RightIndex}, {22, Finger::RightIndex}, {23, Finger::RightMiddle},
    {24, Finger::RightRing}, {25, Finger::RightLittle}, {26, Finger::RightLittle},
    {27, Finger::RightLittle}, {28, Finger::RightLittle},
    // Caps (英数), A to L, ;, :, ]
    {58, Finger::LeftLittle}, {30, Finger::LeftLittle}, {31, Finger::LeftRing},
    {32, Finger::LeftMiddle}, {33, Finger::LeftIndex}, {34, Finger::LeftIndex},
    {35, Finger::RightIndex}, {36, Finger::RightIndex}, {37, Finger::RightMiddle},
    {38, Finger::RightRing}, {39, Finger::RightLittle}, {40, Finger::RightLittle},
    {43, Finger::RightLittle},
    // Shift, Z to M, ",", ".", /, ろ, Shift
    {42, Finger::LeftLittle}, {44, Finger::LeftLittle}, {45, Finger::LeftRing},
    {46, Finger::LeftMiddle}, {47, Finger::LeftIndex}, {48, Finger::LeftIndex},
    {49, Finger::RightIndex}, {50, Finger::RightIndex}, {51, Finger::RightMiddle},
    {52, Finger::RightRing}, {53, Finger::RightLittle}, {89, Finger::RightLittle},
    {54, Finger::RightLittle},
    // 無変換, Space, 変換, カナ
    {94, Finger::Thumb}, {57, Finger::Thumb}, {92, Finger::Thumb}, {93, Finger::Thumb},
};

// The pad is typed by the right hand in columns: 71, 75 and 79 all go to the index finger, 72, 76
// and 80 to the middle finger. No code here is also in kMainBlock, so a key belongs to one table
// or the other.
constexpr std::pair<int, Finger> kPad[] = {
    {69, Finger::RightIndex},  {98, Finger::RightMiddle}, {55, Finger::RightRing},
    {74, Finger::RightLittle}, {71, Finger::RightIndex},  {72, Finger::RightMiddle},
    {73, Finger::RightRing},   {78, Finger::RightLittle}, {75, Finger::RightIndex},
    {76, Finger::RightMiddle}, {77, Finger::RightRing},   {79, Finger::RightIndex},
    {80, Finger::RightMiddle}, {81, Finger::RightRing},   {96, Finger::RightLittle},
    {82, Finger::Thumb},       {83, Finger::RightRing},
};

// The table is taken by reference to an array so that its length N is deduced and a new row needs
// no count changed. The scan is linear and the first match wins, so a code listed twice would keep
// its earlier finger.
template <std::size_t N>
Finger lookUp(const std::pair<int, Finger> (&table)[N], int evdev)
{
    for (const auto &[code, finger] : table)
        if (code == evdev)
            return finger;
    return Finger::None;
}

}  // namespace

Finger fingerForKey(int evdev)
{
    return lookUp(kMainBlock, evdev);
}

Finger fingerForPadKey(int evdev)
{
    return lookUp(kPad, evdev);
}

// A key outside the course's own block has no finger: code 30 gives LeftLittle for most courses
// but None for COURSE_T, because kPad does not list it.
Finger fingerForCourseKey(qint16 course, int evdev)
{
    return course == COURSE_T ? fingerForPadKey(evdev) : fingerForKey(evdev);
}

// Thumb and None both count as not left, which fingerText relies on when it picks the hand for
// Shift.
bool isLeftHand(Finger finger)
{
    return finger == Finger::LeftLittle || finger == Finger::LeftRing || finger == Finger::LeftMiddle
        || finger == Finger::LeftIndex;
}

QString fingerName(Finger finger)
{
    switch (finger) {
    case Finger::LeftLittle: return QStringLiteral("左手の小指");
    case Finger::LeftRing: return QStringLiteral("左手の薬指");
    case Finger::LeftMiddle: return QStringLiteral("左手の中指");
    case Finger::LeftIndex: return QStringLiteral("左手の人差し指");
    case Finger::Thumb: return QStringLiteral("親指");
    case Finger::RightIndex: return QStringLiteral("右手の人差し指");
    case Finger::RightMiddle: return QStringLiteral("右手の中指");
    case Finger::RightRing: return QStringLiteral("右手の薬指");
    case Finger::RightLittle: return QStringLiteral("右手の小指");
    // None leaves the switch and reaches the null string below. There is no default case, so a
    // compiler that checks enum switches can point out a finger added without a name.
    case Finger::None: break;
    }
    return QString();
}

QString fingerText(Finger finger, bool shift)
{
    const QString name = fingerName(finger);
    if (name.isEmpty() || !shift)
        return name;
    // Shift goes to the hand that is not typing: RightRing gives "右手の薬指 ＋ 左手の小指で Shift". Thumb is
    // not a left finger, so it is paired with the left little finger too.
    return name + (isLeftHand(finger) ? QStringLiteral(" ＋ 右手の小指で Shift") : QStringLiteral(" ＋ 左手の小指で Shift"));
}
