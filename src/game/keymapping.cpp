#include "game/keymapping.h"

#include "course/courses.h"
#include "text/shiftjis.h"

#include <QHash>

#include <array>

namespace {

// evdev codes of the keys that matter here.
enum Evdev {
    KEY_1 = 2, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0,
    KEY_MINUS = 12, KEY_EQUAL = 13,
    KEY_Q = 16, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P,
    KEY_LEFTBRACE = 26, KEY_RIGHTBRACE = 27,
    KEY_A = 30, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L,
    KEY_SEMICOLON = 39, KEY_APOSTROPHE = 40, KEY_GRAVE = 41, KEY_BACKSLASH = 43,
    KEY_Z = 44, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M,
    KEY_COMMA = 51, KEY_DOT = 52, KEY_SLASH = 53,
    KEY_KP7 = 71, KEY_KP8 = 72, KEY_KP9 = 73, KEY_KP4 = 75, KEY_KP5 = 76, KEY_KP6 = 77,
    KEY_KP1 = 79, KEY_KP2 = 80, KEY_KP3 = 81, KEY_KP0 = 82,
    KEY_RO = 89, KEY_YEN = 124,
};

constexpr quint32 X_KEYCODE_OFFSET = 8;

struct KanaKey
{
    int evdev;
    quint8 plain;    // without Shift
    quint8 shifted;  // with Shift
};

// The JIS kana layout of a 106/109 keyboard. Shift gives the small kana on
// the keys that have one; ﾛ also sits on the grave key and ｰ on Shift+minus,
// where a US keyboard, which has no RO and no YEN key, puts them.
constexpr KanaKey kKanaLayout[] = {
    {KEY_1, 0xC7, 0xC7},          // ﾇ
    {KEY_2, 0xCC, 0xCC},          // ﾌ
    {KEY_3, 0xB1, 0xA7},          // ｱ ｧ
    {KEY_4, 0xB3, 0xA9},          // ｳ ｩ
    {KEY_5, 0xB4, 0xAA},          // ｴ ｪ
    {KEY_6, 0xB5, 0xAB},          // ｵ ｫ
    {KEY_7, 0xD4, 0xAC},          // ﾔ ｬ
    {KEY_8, 0xD5, 0xAD},          // ﾕ ｭ
    {KEY_9, 0xD6, 0xAE},          // ﾖ ｮ
    {KEY_0, 0xDC, 0xA6},          // ﾜ ｦ
    {KEY_MINUS, 0xCE, 0xB0},      // ﾎ ｰ
    {KEY_EQUAL, 0xCD, 0xCD},      // ﾍ (JIS ^)
    {KEY_YEN, 0xB0, 0xB0},        // ｰ
    {KEY_Q, 0xC0, 0xC0},          // ﾀ
    {KEY_W, 0xC3, 0xC3},          // ﾃ
    {KEY_E, 0xB2, 0xA8},          // ｲ ｨ
    {KEY_R, 0xBD, 0xBD},          // ｽ
    {KEY_T, 0xB6, 0xB6},          // ｶ
    {KEY_Y, 0xDD, 0xDD},          // ﾝ
    {KEY_U, 0xC5, 0xC5},          // ﾅ
    {KEY_I, 0xC6, 0xC6},          // ﾆ
    {KEY_O, 0xD7, 0xD7},          // ﾗ
    {KEY_P, 0xBE, 0xBE},          // ｾ
    {KEY_LEFTBRACE, 0xDE, 0xDE},  // ﾞ (JIS @)
    {KEY_RIGHTBRACE, 0xDF, 0xA2}, // ﾟ ｢ (JIS [)
    {KEY_A, 0xC1, 0xC1},          // ﾁ
    {KEY_S, 0xC4, 0xC4},          // ﾄ
    {KEY_D, 0xBC, 0xBC},          // ｼ
    {KEY_F, 0xCA, 0xCA},          // ﾊ
    {KEY_G, 0xB7, 0xB7},          // ｷ
    {KEY_H, 0xB8, 0xB8},          // ｸ
    {KEY_J, 0xCF, 0xCF},          // ﾏ
    {KEY_K, 0xC9, 0xC9},          // ﾉ
    {KEY_L, 0xD8, 0xD8},          // ﾘ
    {KEY_SEMICOLON, 0xDA, 0xDA},  // ﾚ
    {KEY_APOSTROPHE, 0xB9, 0xB9}, // ｹ (JIS :)
    {KEY_BACKSLASH, 0xD1, 0xA3},  // ﾑ ｣ (JIS ], left of Enter)
    {KEY_GRAVE, 0xDB, 0xDB},      // ﾛ
    {KEY_Z, 0xC2, 0xAF},          // ﾂ ｯ
    {KEY_X, 0xBB, 0xBB},          // ｻ
    {KEY_C, 0xBF, 0xBF},          // ｿ
    {KEY_V, 0xCB, 0xCB},          // ﾋ
    {KEY_B, 0xBA, 0xBA},          // ｺ
    {KEY_N, 0xD0, 0xD0},          // ﾐ
    {KEY_M, 0xD3, 0xD3},          // ﾓ
    {KEY_COMMA, 0xC8, 0xA4},      // ﾈ ､
    {KEY_DOT, 0xD9, 0xA1},        // ﾙ ｡
    {KEY_SLASH, 0xD2, 0xA5},      // ﾒ ･
    {KEY_RO, 0xDB, 0xDB},         // ﾛ (JIS \ _)
};

// Where no scan code is known, the key code tells the position: Qt reports
// the symbol of a US layout, shifted or not.
struct SymbolKey
{
    int qtKey;
    int evdev;
};

constexpr SymbolKey kUsSymbols[] = {
    {Qt::Key_Exclam, KEY_1}, {Qt::Key_At, KEY_2}, {Qt::Key_NumberSign, KEY_3},
    {Qt::Key_Dollar, KEY_4}, {Qt::Key_Percent, KEY_5}, {Qt::Key_AsciiCircum, KEY_6},
    {Qt::Key_Ampersand, KEY_7}, {Qt::Key_Asterisk, KEY_8}, {Qt::Key_ParenLeft, KEY_9},
    {Qt::Key_ParenRight, KEY_0},
    {Qt::Key_Minus, KEY_MINUS}, {Qt::Key_Underscore, KEY_MINUS},
    {Qt::Key_Equal, KEY_EQUAL}, {Qt::Key_Plus, KEY_EQUAL},
    {Qt::Key_BracketLeft, KEY_LEFTBRACE}, {Qt::Key_BraceLeft, KEY_LEFTBRACE},
    {Qt::Key_BracketRight, KEY_RIGHTBRACE}, {Qt::Key_BraceRight, KEY_RIGHTBRACE},
    {Qt::Key_Semicolon, KEY_SEMICOLON}, {Qt::Key_Colon, KEY_SEMICOLON},
    {Qt::Key_Apostrophe, KEY_APOSTROPHE}, {Qt::Key_QuoteDbl, KEY_APOSTROPHE},
    {Qt::Key_QuoteLeft, KEY_GRAVE}, {Qt::Key_AsciiTilde, KEY_GRAVE},
    {Qt::Key_Backslash, KEY_BACKSLASH}, {Qt::Key_Bar, KEY_BACKSLASH},
    {Qt::Key_Comma, KEY_COMMA}, {Qt::Key_Less, KEY_COMMA},
    {Qt::Key_Period, KEY_DOT}, {Qt::Key_Greater, KEY_DOT},
    {Qt::Key_Slash, KEY_SLASH}, {Qt::Key_Question, KEY_SLASH},
    {Qt::Key_yen, KEY_YEN},
};

int evdevOfQtKey(int qtKey)
{
    if (qtKey >= Qt::Key_1 && qtKey <= Qt::Key_9)
        return KEY_1 + (qtKey - Qt::Key_1);
    if (qtKey == Qt::Key_0)
        return KEY_0;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        static constexpr std::array<int, 26> kLetters = {
            KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
            KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
        return kLetters[std::size_t(qtKey - Qt::Key_A)];
    }
    for (const SymbolKey &symbol : kUsSymbols)
        if (symbol.qtKey == qtKey)
            return symbol.evdev;
    return 0;
}

int evdevOf(const TypedKey &key)
{
    if (key.scanCode >= X_KEYCODE_OFFSET)
        return int(key.scanCode - X_KEYCODE_OFFSET);
    return evdevOfQtKey(key.key);
}

// The digit of a keypad key whatever Num Lock says.
int keypadDigit(int evdev)
{
    static constexpr std::array<int, 10> kKeypad = {KEY_KP0, KEY_KP1, KEY_KP2, KEY_KP3, KEY_KP4,
                                                    KEY_KP5, KEY_KP6, KEY_KP7, KEY_KP8, KEY_KP9};
    for (std::size_t digit = 0; digit < kKeypad.size(); ++digit)
        if (kKeypad[digit] == evdev)
            return '0' + int(digit);
    return 0;
}

bool isPrintable(char32_t c)
{
    return c >= 0x20 && c != 0x7F;
}

// A key that types no text still stands for a character key when the layout
// makes it a dead key or gives it no symbol at all (the ¥ and ろ keys of a
// JIS board under a US layout). Qt composes accents only for a widget that
// takes input methods, which the play field does not: it gets the dead key
// alone, without text, and the next key as itself. A key the layout names
// otherwise is a modifier or a function key wherever it sits: 半角/全角 on
// the grave key of a JIS layout, a third-level shift moved onto backslash.
bool standsForACharacterKey(int qtKey)
{
    return qtKey < Qt::Key_Escape || qtKey == Qt::Key_unknown
        || (qtKey >= Qt::Key_Dead_Grave && qtKey <= Qt::Key_Dead_Longsolidusoverlay);
}

// The kana of a key in the katakana course told by its place alone.
quint8 kanaByPosition(const TypedKey &key)
{
    return key.keypad ? 0 : kanaAtKeyPosition(evdevOf(key), key.shift);
}

// The code of one character that is not a kana: ASCII as it is, otherwise
// its Shift-JIS form; "?" where Shift-JIS has none, as a Japanese system
// would substitute.
qint16 characterCode(char32_t c)
{
    if (c < 0x80)
        return qint16(c);
    const QByteArray bytes = shiftJisCharacter(c);
    if (bytes.size() == 1)
        return qint16(quint8(bytes[0]));
    if (bytes.size() == 2)
        return qint16((quint8(bytes[0]) << 8) | quint8(bytes[1]));
    return '?';
}

}  // namespace

quint8 kanaByte(char32_t character)
{
    // Half-width katakana U+FF61 to U+FF9F are the bytes 0xA1 to 0xDF.
    if (character >= 0xFF61 && character <= 0xFF9F)
        return quint8(character - 0xFEC0);
    // Full-width forms: each half-width kana's compatibility decomposition,
    // plus the spacing voicing marks a kana keyboard types.
    static const QHash<char32_t, quint8> kFullWidth = [] {
        QHash<char32_t, quint8> table;
        for (char32_t half = 0xFF61; half <= 0xFF9F; ++half) {
            const QList<uint> full =
                QString::fromUcs4(&half, 1).normalized(QString::NormalizationForm_KC).toUcs4();
            if (full.size() == 1)
                table.insert(char32_t(full.first()), quint8(half - 0xFEC0));
        }
        table.insert(U'\u309B', 0xDE);  // ゛
        table.insert(U'\u309C', 0xDF);  // ゜
        return table;
    }();
    return kFullWidth.value(character, 0);
}

quint8 kanaAtKeyPosition(int evdevCode, bool shift)
{
    for (const KanaKey &key : kKanaLayout)
        if (key.evdev == evdevCode)
            return shift ? key.shifted : key.plain;
    return 0;
}

QList<qint16> typedCodes(const TypedKey &key, qint16 course)
{
    if (key.text.isEmpty()) {
        // The ten-key course takes the keypad's digits also with Num Lock off.
        // The scan code alone tells a keypad key: xcb marks it in the
        // modifiers as well, but Qt's Wayland plug-in does not.
        if (course == COURSE_T)
            if (const int digit = keypadDigit(evdevOf(key)))
                return {qint16(digit)};
        if (course == COURSE_K && standsForACharacterKey(key.key))
            if (const quint8 byte = kanaByPosition(key))
                return {qint16(byte)};
        return {};
    }

    const QList<uint> characters = key.text.toUcs4();
    if (course == COURSE_K && characters.size() == 1 && isPrintable(characters.first())
        && !kanaByte(characters.first())) {
        if (const quint8 byte = kanaByPosition(key))
            return {qint16(byte)};
    }

    QList<qint16> codes;
    for (uint c : characters) {
        const quint8 kana = kanaByte(c);
        codes << (kana ? qint16(kana) : characterCode(c));
    }
    return codes;
}

qint16 keyDownCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Space: return 32;
    default: break;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qint16(qtKey);
    return 0;
}
