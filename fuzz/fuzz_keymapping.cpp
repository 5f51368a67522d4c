// Whatever a key event carries (any text, scan code, Qt key, Shift and keypad
// state) in any course, typedCodes gives codes the judging can take: one per
// typed character, each ASCII, a half-width kana byte or a double-byte
// Shift-JIS code of that very character; for a key without text, nothing,
// or the one code its place stands for.
//
// An input is read as (little-endian): bytes 0-1 the course (16-bit), byte 2
// the modifiers (bit 0 Shift, bit 1 keypad), bytes 3-6 the scan code, bytes
// 7-10 the Qt key, and the rest the text as UTF-16 code units, so lone
// surrogates come up too. A shorter input reads as if padded with zeros.

#include "fuzzcheck.h"

#include "course/courses.h"
#include "game/keymapping.h"
#include "text/shiftjis.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kHeaderSize = 11;
constexpr quint32 kXKeycodeOffset = 8;  // X keycodes are evdev codes + 8

struct FuzzedKey
{
    TypedKey key;
    qint16 course = 0;
};

FuzzedKey decodeInput(const uint8_t *data, std::size_t size)
{
    uint8_t header[kHeaderSize] = {};
    std::memcpy(header, data, std::min(size, kHeaderSize));
    const auto word = [&](std::size_t at) {
        return quint32(header[at]) | quint32(header[at + 1]) << 8 | quint32(header[at + 2]) << 16
            | quint32(header[at + 3]) << 24;
    };
    FuzzedKey fuzzed;
    fuzzed.course = qint16(quint16(header[0] | header[1] << 8));
    fuzzed.key.shift = header[2] & 1;
    fuzzed.key.keypad = header[2] & 2;
    fuzzed.key.scanCode = word(3);
    fuzzed.key.key = int(word(7));
    for (std::size_t at = kHeaderSize; at + 1 < size; at += 2)
        fuzzed.key.text += QChar(char16_t(data[at] | data[at + 1] << 8));
    return fuzzed;
}

// The characters of a text: a surrogate pair is one, and so is a lone half.
QList<char32_t> charactersOf(const QString &text)
{
    QList<char32_t> characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            characters << QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else {
            characters << c.unicode();
        }
    }
    return characters;
}

// The digit on a keypad key, from its X keycode (the keypad's evdev codes
// run 71-73 for 7-9, 75-77 for 4-6, 79-81 for 1-3, 82 for 0); 0 elsewhere.
int keypadDigitAt(quint32 scanCode)
{
    if (scanCode < kXKeycodeOffset || scanCode > kXKeycodeOffset + 82)
        return 0;
    const int evdev = int(scanCode - kXKeycodeOffset);
    if (evdev == 82)
        return '0';
    for (int row = 0; row < 3; ++row)  // from the top: 7 8 9, 4 5 6, 1 2 3
        if (evdev >= 71 + 4 * row && evdev <= 73 + 4 * row)
            return '7' - 3 * row + (evdev - 71 - 4 * row);
    return 0;
}

bool isKanaByte(int code)
{
    return code >= 0xA1 && code <= 0xDF;
}

// Qt's names for keys that are no character: modifiers, function keys,
// 半角/全角 and the like. Dead keys and keys without a symbol are characters
// the layout has not typed yet.
bool namesAFunctionKey(int qtKey)
{
    const bool dead = qtKey >= Qt::Key_Dead_Grave && qtKey <= Qt::Key_Dead_Longsolidusoverlay;
    return qtKey >= Qt::Key_Escape && qtKey != Qt::Key_unknown && !dead;
}

// The code of one typed character. `byPosition`: the key's place on the JIS
// kana layout may stand for the character (a Latin layout in the kana course).
void checkCode(char32_t character, qint16 code, bool byPosition)
{
    const quint16 bits = quint16(code);
    const QString typed = QString::fromUcs4(&character, 1);
    if (character >= 0xFF61 && character <= 0xFF9F) {
        FUZZ_CHECK(bits == character - 0xFEC0);
        return;
    }
    if (isKanaByte(bits)) {
        // Only a full-width kana, a spacing voicing mark or the key's place gives a kana.
        const QString half(QChar(char16_t(bits + 0xFEC0)));
        FUZZ_CHECK(byPosition || character == U'\u309B' || character == U'\u309C'
                   || half.normalized(QString::NormalizationForm_KC) == typed);
        return;
    }
    if (character < 0x80) {
        FUZZ_CHECK(bits == character);
        return;
    }
    if (bits < 0x80) {
        // Never a letter or digit for a character that is none: "?" where Shift-JIS lacks it.
        FUZZ_CHECK(bits == '?');
        return;
    }
    // A lead byte and a trail byte that decode to the character typed.
    const quint8 lead = quint8(bits >> 8);
    const quint8 trail = quint8(bits & 0xFF);
    FUZZ_CHECK((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC));
    FUZZ_CHECK(trail >= 0x40 && trail <= 0xFC && trail != 0x7F);
    FUZZ_CHECK(fromShiftJis(QByteArray().append(char(lead)).append(char(trail))) == typed);
}

void checkHelpers(const FuzzedKey &fuzzed, const QList<char32_t> &characters)
{
    for (const char32_t character : characters) {
        const quint8 kana = kanaByte(character);
        if (character >= 0xFF61 && character <= 0xFF9F)
            FUZZ_CHECK(kana == character - 0xFEC0);
        else
            FUZZ_CHECK(kana == 0 || isKanaByte(kana));
    }

    const quint8 placed = kanaAtKeyPosition(int(fuzzed.key.scanCode - kXKeycodeOffset), fuzzed.key.shift);
    FUZZ_CHECK(placed == 0 || isKanaByte(placed));

    const qint16 down = keyDownCode(fuzzed.key.key);
    FUZZ_CHECK(down == 0 || down == 8 || down == 9 || down == 13 || down == 27 || down == 32
               || (down >= '0' && down <= '9') || (down >= 'A' && down <= 'Z'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzedKey fuzzed = decodeInput(data, size);
    const QList<qint16> codes = typedCodes(fuzzed.key, fuzzed.course);
    const QList<char32_t> characters = charactersOf(fuzzed.key.text);

    if (characters.isEmpty()) {
        // A key that types nothing gives nothing, but for a keypad digit in
        // the ten-key course: its own digit, told by the scan code alone
        // (Wayland sets no keypad modifier); and for a dead key or a key
        // without a symbol in the katakana course: the kana at its place.
        const int digit = keypadDigitAt(fuzzed.key.scanCode);
        const bool kanaPlace = fuzzed.course == COURSE_K && !fuzzed.key.keypad
            && !namesAFunctionKey(fuzzed.key.key);
        if (fuzzed.course == COURSE_T && digit) {
            FUZZ_CHECK(codes == QList<qint16>{qint16(digit)});
        } else if (kanaPlace && fuzzed.key.scanCode >= kXKeycodeOffset) {
            const quint8 placed =
                kanaAtKeyPosition(int(fuzzed.key.scanCode - kXKeycodeOffset), fuzzed.key.shift);
            FUZZ_CHECK(codes == (placed ? QList<qint16>{qint16(placed)} : QList<qint16>{}));
        } else if (kanaPlace) {
            // No scan code: the Qt key may still tell a place.
            FUZZ_CHECK(codes.isEmpty() || (codes.size() == 1 && isKanaByte(codes.first())));
        } else {
            FUZZ_CHECK(codes.isEmpty());
        }
    } else {
        FUZZ_CHECK(codes.size() == characters.size());
        const char32_t first = characters.first();
        const bool byPosition = fuzzed.course == COURSE_K && characters.size() == 1
            && !fuzzed.key.keypad && first >= 0x20 && first != 0x7F;
        for (qsizetype i = 0; i < characters.size(); ++i)
            checkCode(characters.at(i), codes.at(i), byPosition);
    }

    checkHelpers(fuzzed, characters);
    return 0;
}
