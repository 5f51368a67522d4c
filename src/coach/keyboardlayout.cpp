/*
 * Holds the key tables of the coach's keyboards and looks keys up in both directions: from a
 * character of a course to the key to press, and from a typed code back to the key it came from.
 * The tables are built row by row on first use and then shared. Kana are found by asking the
 * game's key mapping what a key gives, Latin characters by comparing the legends in the tables, so
 * changing a legend also changes what is found. An evdev code of 0 stands for no key throughout.
 */
#include "coach/keyboardlayout.h"

#include "coach/gamerecord.h"
#include "course/courses.h"
#include "game/keymapping.h"

namespace {

// One row of keys, left to right, starting at x 0.
struct Cap
{
    int evdev;
    const char *latin;
    const char *shifted;
    // In key pitches; the widths before a key in its row add up to its x.
    double width;
    bool kana;
};

// Places the keys by summing widths, so the list's order is the order on the board and a changed
// width moves every key to its right. In the JIS home row the 1.75 of 英数 puts A at x 1.75 and S at
// 2.75.
void addRow(KeyboardLayout &layout, double y, std::initializer_list<Cap> row)
{
    double x = 0;
    for (const Cap &cap : row) {
        layout.keys << KeyCap{cap.evdev, QRectF(x, y, cap.width, 1.0), QString::fromUtf8(cap.latin),
                              QString::fromUtf8(cap.shifted), cap.kana};
        x += cap.width;
    }
}

// Esc stands alone above the number row, as on a full keyboard, so a missed
// Esc has a key to flash; the function keys are left out, the game reads none.
constexpr double kFirstTypingRow = 1.25;

// The key is one pitch tall from y 0, which leaves a quarter of a pitch free above the number row
// at 1.25.
void addEscape(KeyboardLayout &layout)
{
    addRow(layout, 0, {{1, "Esc", "", 1, false}});
}

KeyboardLayout jisBlock()
{
    KeyboardLayout layout;
    const double y = kFirstTypingRow;
    addEscape(layout);
    addRow(layout, y, {{41, "半/全", "", 1, false}, {2, "1", "!", 1, true}, {3, "2", "\"", 1, true},
                       {4, "3", "#", 1, true}, {5, "4", "$", 1, true}, {6, "5", "%", 1, true},
                       {7, "6", "&", 1, true}, {8, "7", "'", 1, true}, {9, "8", "(", 1, true},
                       {10, "9", ")", 1, true}, {11, "0", "", 1, true}, {12, "-", "=", 1, true},
                       {13, "^", "~", 1, true}, {124, "¥", "|", 1, true}, {14, "BS", "", 1, false}});
    // Enter has to stay the last key of this row: its foot is given to whichever key was added
    // last.
    addRow(layout, y + 1, {{15, "Tab", "", 1.5, false}, {16, "Q", "", 1, true}, {17, "W", "", 1, true},
                           {18, "E", "", 1, true}, {19, "R", "", 1, true}, {20, "T", "", 1, true},
                           {21, "Y", "", 1, true}, {22, "U", "", 1, true}, {23, "I", "", 1, true},
                           {24, "O", "", 1, true}, {25, "P", "", 1, true}, {26, "@", "`", 1, true},
                           {27, "[", "{", 1, true}, {28, "Enter", "", 1.5, false}});
    // The Enter of a JIS board is one key over two rows: its foot is the
    // row of A, right of ].
    layout.keys.last().lower = QRectF(13.75, y + 2, 1.25, 1.0);
    // The widths end at 1.75 + 12 = 13.75, the x where Enter's foot begins; a changed width here
    // means moving the foot too.
    addRow(layout, y + 2, {{58, "英数", "", 1.75, false}, {30, "A", "", 1, true}, {31, "S", "", 1, true},
                           {32, "D", "", 1, true}, {33, "F", "", 1, true}, {34, "G", "", 1, true},
                           {35, "H", "", 1, true}, {36, "J", "", 1, true}, {37, "K", "", 1, true},
                           {38, "L", "", 1, true}, {39, ";", "+", 1, true}, {40, ":", "*", 1, true},
                           {43, "]", "}", 1, true}});
    addRow(layout, y + 3, {{42, "Shift", "", 2.25, false}, {44, "Z", "", 1, true}, {45, "X", "", 1, true},
                           {46, "C", "", 1, true}, {47, "V", "", 1, true}, {48, "B", "", 1, true},
                           {49, "N", "", 1, true}, {50, "M", "", 1, true}, {51, ",", "<", 1, true},
                           {52, ".", ">", 1, true}, {53, "/", "?", 1, true}, {89, "\\", "_", 1, true},
                           {54, "Shift", "", 1.75, false}});
    // The space bar's legend is empty, so no lookup by legend finds it; controlKey names it by its
    // code.
    addRow(layout, y + 4, {{29, "Ctrl", "", 1.25, false}, {125, "Super", "", 1, false},
                           {56, "Alt", "", 1.25, false}, {94, "無変換", "", 1.25, false},
                           {57, "", "", 3.75, false}, {92, "変換", "", 1.25, false},
                           {93, "カナ", "", 1.25, false}, {100, "Alt", "", 1, false},
                           {126, "Super", "", 1, false}, {127, "Menu", "", 1, false},
                           {97, "Ctrl", "", 1, false}});
    // Each typing row ends at x 15, the home row by Enter's foot, and five rows from y 1.25 end at
    // 6.25. The view scales and centres by this size, so it has to enclose every key.
    layout.size = QSizeF(15, y + 5);
    return layout;
}

// The same evdev code can have another place and legend than on the JIS board: 43 is the backslash
// at the end of the Q row here, and ] in the home row there. Keys 89 and 124 do not exist on this
// board.
KeyboardLayout usBlock()
{
    KeyboardLayout layout;
    const double y = kFirstTypingRow;
    addEscape(layout);
    addRow(layout, y, {{41, "`", "~", 1, true}, {2, "1", "!", 1, true}, {3, "2", "@", 1, true},
                       {4, "3", "#", 1, true}, {5, "4", "$", 1, true}, {6, "5", "%", 1, true},
                       {7, "6", "^", 1, true}, {8, "7", "&", 1, true}, {9, "8", "*", 1, true},
                       {10, "9", "(", 1, true}, {11, "0", ")", 1, true}, {12, "-", "_", 1, true},
                       {13, "=", "+", 1, true}, {14, "Backspace", "", 2, false}});
    addRow(layout, y + 1, {{15, "Tab", "", 1.5, false}, {16, "Q", "", 1, true}, {17, "W", "", 1, true},
                           {18, "E", "", 1, true}, {19, "R", "", 1, true}, {20, "T", "", 1, true},
                           {21, "Y", "", 1, true}, {22, "U", "", 1, true}, {23, "I", "", 1, true},
                           {24, "O", "", 1, true}, {25, "P", "", 1, true}, {26, "[", "{", 1, true},
                           {27, "]", "}", 1, true}, {43, "\\", "|", 1.5, true}});
    addRow(layout, y + 2, {{58, "Caps", "", 1.75, false}, {30, "A", "", 1, true}, {31, "S", "", 1, true},
                           {32, "D", "", 1, true}, {33, "F", "", 1, true}, {34, "G", "", 1, true},
                           {35, "H", "", 1, true}, {36, "J", "", 1, true}, {37, "K", "", 1, true},
                           {38, "L", "", 1, true}, {39, ";", ":", 1, true}, {40, "'", "\"", 1, true},
                           {28, "Enter", "", 2.25, false}});
    addRow(layout, y + 3, {{42, "Shift", "", 2.25, false}, {44, "Z", "", 1, true}, {45, "X", "", 1, true},
                           {46, "C", "", 1, true}, {47, "V", "", 1, true}, {48, "B", "", 1, true},
                           {49, "N", "", 1, true}, {50, "M", "", 1, true}, {51, ",", "<", 1, true},
                           {52, ".", ">", 1, true}, {53, "/", "?", 1, true}, {54, "Shift", "", 2.75, false}});
    addRow(layout, y + 4, {{29, "Ctrl", "", 1.25, false}, {125, "Super", "", 1.25, false},
                           {56, "Alt", "", 1.25, false}, {57, "", "", 6.25, false},
                           {100, "Alt", "", 1.25, false}, {126, "Super", "", 1.25, false},
                           {127, "Menu", "", 1.25, false}, {97, "Ctrl", "", 1.25, false}});
    layout.size = QSizeF(15, y + 5);
    return layout;
}

KeyboardLayout keypad()
{
    KeyboardLayout layout;
    addRow(layout, 0, {{69, "Num", "", 1, false}, {98, "/", "", 1, false}, {55, "*", "", 1, false},
                       {74, "-", "", 1, false}});
    // This row and the three after it stop at x 3, because the tall + and Enter fill the last
    // column from y 1 to 5.
    addRow(layout, 1, {{71, "7", "", 1, false}, {72, "8", "", 1, false}, {73, "9", "", 1, false}});
    addRow(layout, 2, {{75, "4", "", 1, false}, {76, "5", "", 1, false}, {77, "6", "", 1, false}});
    addRow(layout, 3, {{79, "1", "", 1, false}, {80, "2", "", 1, false}, {81, "3", "", 1, false}});
    addRow(layout, 4, {{82, "0", "", 2, false}, {83, ".", "", 1, false}});
    // The two keys that are two rows tall.
    layout.keys << KeyCap{78, QRectF(3, 1, 1, 2), QStringLiteral("+"), QString(), false}
                << KeyCap{96, QRectF(3, 3, 1, 2), QStringLiteral("Enter"), QString(), false};
    layout.size = QSizeF(4, 5);
    return layout;
}

// Compares the whole unshifted legend, case included: "Q" finds a key, "q" and "!" do not, so
// callers pass capitals.
LitKey keyWithLegend(const KeyboardLayout &layout, const QString &legend)
{
    for (const KeyCap &key : layout.keys)
        if (key.latin == legend)
            return {key.evdev, false};
    return {};
}

// The key of a code that only a key without a character types. In the
// alphabet course the space bar's 32 arrives folded to 0; in the ten-key
// course Enter is the pad's.
int controlKey(qint16 course, int code)
{
    // 0 tells keyOfTypedCode that the code is no control key and the search goes on.
    switch (code) {
    case 0:
    case 32: return 57;
    case 8: return 14;
    case 9: return 15;
    case 13: return course == COURSE_T ? 96 : 28;
    case 27: return 1;
    default: return 0;
    }
}

LitKey kanaKey(Board board, quint8 byte)
{
    // Unshifted first: ｰ has a key of its own on a JIS board and is Shift+-
    // only where there is no ¥ key.
    const KeyboardLayout &layout = mainBlock(board);
    for (const KeyCap &key : layout.keys)
        if (key.kana && plainKana(key) == byte)
            return {key.evdev, false};
    // Reached only by a kana that no key gives alone, such as ｧ, which comes out as key 4 with
    // Shift.
    for (const KeyCap &key : layout.keys)
        if (key.kana && kanaAtKeyPosition(key.evdev, true) == byte)
            return {key.evdev, true};
    return {};
}

}  // namespace

// Both boards are built on the first call, whichever is asked for, and live until the program
// ends, so the reference can be kept.
const KeyboardLayout &mainBlock(Board board)
{
    static const KeyboardLayout jis = jisBlock();
    static const KeyboardLayout us = usBlock();
    return board == Board::Jis ? jis : us;
}

const KeyboardLayout &tenKeyPad()
{
    static const KeyboardLayout pad = keypad();
    return pad;
}

quint8 plainKana(const KeyCap &key)
{
    return key.kana ? kanaAtKeyPosition(key.evdev, false) : 0;
}

quint8 shiftedKana(Board board, const KeyCap &key)
{
    if (!key.kana)
        return 0;
    // On the JIS board Shift and - give ｰ, but kanaKey finds it unshifted on ¥, so the - key
    // reports 0. The US board has no ¥ key, and there the - key reports ｰ.
    const quint8 shifted = kanaAtKeyPosition(key.evdev, true);
    if (shifted == plainKana(key) || !kanaKey(board, shifted).shift)
        return 0;
    return shifted;
}

// Alphabet and ten-key bytes are matched against printed legends, the latter on the pad alone; an
// unknown course gives evdev 0.
LitKey litKeyFor(Board board, qint16 course, quint8 byte)
{
    switch (course) {
    case COURSE_A:
        return keyWithLegend(mainBlock(board), QString(QLatin1Char(char(byte))));
    case COURSE_T:
        return keyWithLegend(tenKeyPad(), QString(QLatin1Char(char(byte))));
    case COURSE_K:
        return kanaKey(board, byte);
    default:
        return {};
    }
}

// The tests run from the most specific to the least: kana, control keys, the pad, then letters and
// digits of the main block. In the ten-key course 5 is therefore the pad's key 76, in the others
// key 6 of the number row.
LitKey keyOfTypedCode(Board board, qint16 course, int code)
{
    // Keeps the narrowing to a byte further down from turning a larger code into another
    // character.
    if (code < 0 || code > 0xFF)
        return {};
    // Has to come before the code is unfolded and compared as Latin; this is the half-width
    // katakana range of JIS X 0201.
    if (course == COURSE_K && code >= 0xA1 && code <= 0xDF)
        return kanaKey(board, quint8(code));
    code = unfoldedCode(course, code);
    // The legends of letter keys are capitals: q, 0x71, becomes Q, 0x51.
    if (code >= 'a' && code <= 'z')
        code -= 0x20;
    if (const int control = controlKey(course, code))
        return {control, false};
    // The ten-key course shows the pad: its digits and signs are the pad's.
    if (course == COURSE_T)
        if (const LitKey pad = keyWithLegend(tenKeyPad(), QString(QLatin1Char(char(code)))); pad.evdev)
            return pad;
    // Other signs end with evdev 0, even where the board has a key with that legend.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return keyWithLegend(mainBlock(board), QString(QLatin1Char(char(code))));
    return {};
}
