#pragma once

#include <QString>
#include <QtGlobal>

// The finger that types a key in touch typing, on the JIS home row: the
// index fingers on F and J, each finger taking its column and the ones
// beside it up and down the rows, the little fingers everything outward, the
// thumbs the space bar and the keys beside it.
enum class Finger {
    None,  // not a key that is typed (the function and cursor keys)
    LeftLittle,
    LeftRing,
    LeftMiddle,
    LeftIndex,
    Thumb,
    RightIndex,
    RightMiddle,
    RightRing,
    RightLittle,
};

// The finger for a key of the main block (evdev code).
Finger fingerForKey(int evdev);
// The finger for a key of the ten-key pad, typed with the right hand on 4 5 6.
Finger fingerForPadKey(int evdev);

// The finger for a key of the keyboard a course is typed on: the ten-key
// pad for the ten-key course, the main block for the others.
Finger fingerForCourseKey(qint16 course, int evdev);

bool isLeftHand(Finger finger);

// The finger's name, as the guide says it: 左手の人差し指 …
QString fingerName(Finger finger);
// How a key is typed, in words: its finger, and for a character that needs
// Shift the other hand's little finger on Shift, so that one hand never
// holds both ("左手の中指 ＋ 右手の小指で Shift"). Empty for no finger.
QString fingerText(Finger finger, bool shift);
