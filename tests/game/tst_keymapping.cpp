// From key events to judged codes: the kana input mode on every kind of
// keyboard, the ten-key pad and the control keys.

#include "course/courses.h"
#include "game/keymapping.h"

#include <QSet>
#include <QTest>

namespace {

constexpr quint32 X = 8;  // X keycodes are evdev codes + 8

// The JIS kana layout as a player's keyboard drawing shows it: every course
// character with the evdev code of its key and whether it needs Shift.
struct Place
{
    const char *kana;
    int evdev;
    bool shift;
};
const Place kJisKana[] = {
    {"ｦ", 11, true}, {"ｧ", 4, true}, {"ｨ", 18, true}, {"ｩ", 5, true}, {"ｪ", 6, true},
    {"ｫ", 7, true}, {"ｬ", 8, true}, {"ｭ", 9, true}, {"ｮ", 10, true}, {"ｯ", 44, true},
    {"ｰ", 124, false}, {"ｱ", 4, false}, {"ｲ", 18, false}, {"ｳ", 5, false}, {"ｴ", 6, false},
    {"ｵ", 7, false}, {"ｶ", 20, false}, {"ｷ", 34, false}, {"ｸ", 35, false}, {"ｹ", 40, false},
    {"ｺ", 48, false}, {"ｻ", 45, false}, {"ｼ", 32, false}, {"ｽ", 19, false}, {"ｾ", 25, false},
    {"ｿ", 46, false}, {"ﾀ", 16, false}, {"ﾁ", 30, false}, {"ﾂ", 44, false}, {"ﾃ", 17, false},
    {"ﾄ", 31, false}, {"ﾅ", 22, false}, {"ﾆ", 23, false}, {"ﾇ", 2, false}, {"ﾈ", 51, false},
    {"ﾉ", 37, false}, {"ﾊ", 33, false}, {"ﾋ", 47, false}, {"ﾌ", 3, false}, {"ﾍ", 13, false},
    {"ﾎ", 12, false}, {"ﾏ", 36, false}, {"ﾐ", 49, false}, {"ﾑ", 43, false}, {"ﾒ", 53, false},
    {"ﾓ", 50, false}, {"ﾔ", 8, false}, {"ﾕ", 9, false}, {"ﾖ", 10, false}, {"ﾗ", 24, false},
    {"ﾘ", 38, false}, {"ﾙ", 52, false}, {"ﾚ", 39, false}, {"ﾛ", 89, false}, {"ﾜ", 11, false},
    {"ﾝ", 21, false},
};

int byteOf(const char *halfWidthKana)
{
    return int(QString::fromUtf8(halfWidthKana).at(0).unicode()) - 0xFEC0;
}

TypedKey key(const QString &text, quint32 scanCode = 0, int qtKey = 0, bool shift = false,
             bool keypad = false)
{
    TypedKey typed;
    typed.text = text;
    typed.scanCode = scanCode;
    typed.key = qtKey;
    typed.shift = shift;
    typed.keypad = keypad;
    return typed;
}

}  // namespace

class KeyMappingTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKanaByKeyPositionOnALatinLayout_data();
    void everyKanaByKeyPositionOnALatinLayout();
    void everyKanaFromKanaLayoutText();
    void usKeyboardPlacesOfRoAndLongVowel();
    void keysWithoutTextOnEveryLayout_data();
    void keysWithoutTextOnEveryLayout();
    void qtKeyCodeWhereNoScanCodeIsKnown_data();
    void qtKeyCodeWhereNoScanCodeIsKnown();
    void otherCoursesJudgeTheTypedCharacter_data();
    void otherCoursesJudgeTheTypedCharacter();
    void shiftOnAKeyWithoutASmallKana_data();
    void shiftOnAKeyWithoutASmallKana();
    void keypadDigitsInTheTenKeyCourse_data();
    void keypadDigitsInTheTenKeyCourse();
    void keyDownCodes();
};

void KeyMappingTest::everyKanaByKeyPositionOnALatinLayout_data()
{
    QTest::addColumn<int>("evdev");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("expected");
    for (const Place &place : kJisKana)
        QTest::newRow(place.kana) << place.evdev << place.shift << byteOf(place.kana);
}

void KeyMappingTest::everyKanaByKeyPositionOnALatinLayout()
{
    // A Latin layout types "q", "#" or "\"; the key's place tells the kana.
    QFETCH(int, evdev);
    QFETCH(bool, shift);
    QFETCH(int, expected);
    const QList<qint16> codes = typedCodes(key(QStringLiteral("x"), quint32(evdev) + X, 0, shift),
                                           COURSE_K);
    QCOMPARE(codes, QList<qint16>{qint16(expected)});
}

void KeyMappingTest::everyKanaFromKanaLayoutText()
{
    // A kana layout types full-width katakana; half-width text is taken as it is.
    QSet<int> reached;
    for (const Place &place : kJisKana) {
        const QString half = QString::fromUtf8(place.kana);
        const QString full = half.normalized(QString::NormalizationForm_KC);
        QVERIFY2(full != half, place.kana);
        // The scan code is that of some other key: the text wins.
        const QList<qint16> fromFull = typedCodes(key(full, 16 + X), COURSE_K);
        const QList<qint16> fromHalf = typedCodes(key(half, 16 + X), COURSE_K);
        QCOMPARE(fromFull, QList<qint16>{qint16(byteOf(place.kana))});
        QCOMPARE(fromHalf, fromFull);
        reached << fromFull.first();
    }
    QCOMPARE(reached.size(), KANA_COUNT);
    // Voiced forms have no single byte; the spacing voicing marks do.
    QCOMPARE(typedCodes(key(QStringLiteral("゛")), COURSE_K), QList<qint16>{0xDE});
    QCOMPARE(kanaByte(U'ガ'), quint8(0));
    QCOMPARE(kanaByte(U'ヴ'), quint8(0));
}

void KeyMappingTest::usKeyboardPlacesOfRoAndLongVowel()
{
    QCOMPARE(typedCodes(key(QStringLiteral("`"), 41 + X), COURSE_K), QList<qint16>{0xDB});  // ﾛ
    QCOMPARE(typedCodes(key(QStringLiteral("_"), 12 + X, 0, true), COURSE_K), QList<qint16>{0xB0});  // ｰ
    QCOMPARE(typedCodes(key(QStringLiteral("-"), 12 + X), COURSE_K), QList<qint16>{0xCE});  // ﾎ
    // On a JIS board both \ keys type the same text; only the place tells ﾛ from ｰ.
    QCOMPARE(typedCodes(key(QStringLiteral("\\"), 89 + X), COURSE_K), QList<qint16>{0xDB});
    QCOMPARE(typedCodes(key(QStringLiteral("\\"), 124 + X), COURSE_K), QList<qint16>{0xB0});
    // German Shift+^ types a degree sign: still the grave key's ﾛ.
    QCOMPARE(typedCodes(key(QStringLiteral("°"), 41 + X, 0xB0, true), COURSE_K), QList<qint16>{0xDB});
}

void KeyMappingTest::keysWithoutTextOnEveryLayout_data()
{
    // What Qt 6.4 hands a widget without input methods, on xcb and Wayland
    // alike, for the keys of these layouts that type no text: a dead key
    // comes with its Qt::Key_Dead_* and no text, a key without a symbol
    // with key 0. In the katakana course the place counts all the same.
    QTest::addColumn<int>("course");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QList<qint16>>("codes");
    const auto kana = [](const char *halfWidth) { return QList<qint16>{qint16(byteOf(halfWidth))}; };
    const int K = COURSE_K;
    QTest::newRow("German: dead ^ left of 1 is ﾛ") << K << 49u << int(Qt::Key_Dead_Circumflex) << false << kana("ﾛ");
    QTest::newRow("German: dead ´ left of Backspace is ﾍ") << K << 21u << int(Qt::Key_Dead_Acute) << false << kana("ﾍ");
    QTest::newRow("German: Shift+dead ´ (`) is ﾍ") << K << 21u << int(Qt::Key_Dead_Grave) << true << kana("ﾍ");
    QTest::newRow("Spanish: dead ´ right of ñ is ｹ") << K << 48u << int(Qt::Key_Dead_Acute) << false << kana("ｹ");
    QTest::newRow("Spanish: Shift+dead ´ (¨) is ｹ") << K << 48u << int(Qt::Key_Dead_Diaeresis) << true << kana("ｹ");
    // The voicing mark's key: no course character, so a miss, but judged.
    QTest::newRow("Spanish: dead ` right of p is ﾞ") << K << 34u << int(Qt::Key_Dead_Grave) << false << QList<qint16>{0xDE};
    QTest::newRow("US international: dead ` is ﾛ") << K << 49u << int(Qt::Key_Dead_Grave) << false << kana("ﾛ");
    QTest::newRow("US international: dead ~ is ﾛ") << K << 49u << int(Qt::Key_Dead_Tilde) << true << kana("ﾛ");
    QTest::newRow("US international: dead ' is ｹ") << K << 48u << int(Qt::Key_Dead_Acute) << false << kana("ｹ");
    QTest::newRow("US international: dead \" is ｹ") << K << 48u << int(Qt::Key_Dead_Diaeresis) << true << kana("ｹ");
    QTest::newRow("US international: Shift+6 (dead ^) is ｫ") << K << 15u << int(Qt::Key_Dead_Circumflex) << true << kana("ｫ");
    QTest::newRow("JIS board, US layout: ろ without a symbol") << K << 97u << 0 << false << kana("ﾛ");
    QTest::newRow("JIS board, US layout: Shift+ろ") << K << 97u << 0 << true << kana("ﾛ");
    QTest::newRow("JIS board, US layout: ¥ without a symbol") << K << 132u << 0 << false << kana("ｰ");
    QTest::newRow("a key without a Qt key of its own") << K << 132u << int(Qt::Key_unknown) << false << kana("ｰ");
    // Keys the layout names as modifiers or function keys type nothing,
    // also where a kana sits on a US keyboard.
    QTest::newRow("JIS layout: 半角/全角 on the grave key") << K << 49u << int(Qt::Key_Zenkaku_Hankaku) << false << QList<qint16>{};
    QTest::newRow("third-level shift on backslash") << K << 51u << int(Qt::Key_AltGr) << false << QList<qint16>{};
    QTest::newRow("Shift alone") << K << 50u << int(Qt::Key_Shift) << true << QList<qint16>{};
    QTest::newRow("a dead key off the kana keys (AltGr+q)") << K << 102u << int(Qt::Key_Dead_Grave) << false << QList<qint16>{};
    QTest::newRow("no scan code: a dead key has no place") << K << 0u << int(Qt::Key_Dead_Circumflex) << false << QList<qint16>{};
    // The other courses judge what a key types, and a dead key types nothing.
    QTest::newRow("alphabet: German dead ^") << int(COURSE_A) << 49u << int(Qt::Key_Dead_Circumflex) << false << QList<qint16>{};
    QTest::newRow("ten-key: ¥ without a symbol") << int(COURSE_T) << 132u << 0 << false << QList<qint16>{};
}

void KeyMappingTest::keysWithoutTextOnEveryLayout()
{
    QFETCH(int, course);
    QFETCH(quint32, scanCode);
    QFETCH(int, qtKey);
    QFETCH(bool, shift);
    QFETCH(QList<qint16>, codes);
    QCOMPARE(typedCodes(key(QString(), scanCode, qtKey, shift), qint16(course)), codes);
}

void KeyMappingTest::qtKeyCodeWhereNoScanCodeIsKnown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("expected");
    QTest::newRow("q") << "q" << int(Qt::Key_Q) << false << byteOf("ﾀ");
    QTest::newRow("shift+e") << "E" << int(Qt::Key_E) << true << byteOf("ｨ");
    QTest::newRow("shift+3 as #") << "#" << int(Qt::Key_NumberSign) << true << byteOf("ｧ");
    QTest::newRow("shift+0 as )") << ")" << int(Qt::Key_ParenRight) << true << byteOf("ｦ");
    QTest::newRow("0") << "0" << int(Qt::Key_0) << false << byteOf("ﾜ");
    QTest::newRow("apostrophe") << "'" << int(Qt::Key_Apostrophe) << false << byteOf("ｹ");
    QTest::newRow("shift+minus as _") << "_" << int(Qt::Key_Underscore) << true << byteOf("ｰ");
    QTest::newRow("grave") << "`" << int(Qt::Key_QuoteLeft) << false << byteOf("ﾛ");
    QTest::newRow("yen") << "¥" << int(Qt::Key_yen) << false << byteOf("ｰ");
}

void KeyMappingTest::qtKeyCodeWhereNoScanCodeIsKnown()
{
    QFETCH(QString, text);
    QFETCH(int, qtKey);
    QFETCH(bool, shift);
    QFETCH(int, expected);
    QCOMPARE(typedCodes(key(text, 0, qtKey, shift), COURSE_K), QList<qint16>{qint16(expected)});
}

void KeyMappingTest::otherCoursesJudgeTheTypedCharacter_data()
{
    QTest::addColumn<int>("course");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<QList<qint16>>("codes");
    QTest::newRow("alphabet: q stays q") << int(COURSE_A) << "q" << quint32(16 + X) << QList<qint16>{'q'};
    QTest::newRow("alphabet: kana text still its byte")
        << int(COURSE_A) << "タ" << quint32(16 + X) << QList<qint16>{0xC0};
    QTest::newRow("ten-key: the digit") << int(COURSE_T) << "7" << quint32(8 + X) << QList<qint16>{'7'};
    QTest::newRow("katakana: space is a space") << int(COURSE_K) << " " << quint32(57 + X) << QList<qint16>{32};
    QTest::newRow("katakana: Enter") << int(COURSE_K) << "\r" << quint32(28 + X) << QList<qint16>{13};
    QTest::newRow("katakana: Ctrl+Q is no kana") << int(COURSE_K) << "\x11" << quint32(16 + X) << QList<qint16>{17};
    QTest::newRow("Backspace") << int(COURSE_A) << "\b" << quint32(14 + X) << QList<qint16>{8};
    QTest::newRow("Esc") << int(COURSE_T) << "\x1b" << quint32(1 + X) << QList<qint16>{27};
    QTest::newRow("a full-width letter: its two bytes")
        << int(COURSE_A) << "Ａ" << quint32(30 + X) << QList<qint16>{qint16(0x8260)};
    QTest::newRow("a character Shift-JIS lacks: ?") << int(COURSE_T) << "é" << quint32(0) << QList<qint16>{'?'};
    // The converter's substitute for U+FFFD decodes back to U+FFFD; it is no character either.
    QTest::newRow("the replacement character: ?")
        << int(COURSE_A) << "\uFFFD" << quint32(0) << QList<qint16>{'?'};
    QTest::newRow("a lone surrogate: ?")
        << int(COURSE_T) << QString(QChar(0xD800)) << quint32(0) << QList<qint16>{'?'};
    QTest::newRow("two characters: two codes") << int(COURSE_T) << "12" << quint32(0) << QList<qint16>{'1', '2'};
    QTest::newRow("a key off the kana keys that types nothing")
        << int(COURSE_K) << "" << quint32(42 + X) << QList<qint16>{};
}

void KeyMappingTest::otherCoursesJudgeTheTypedCharacter()
{
    QFETCH(int, course);
    QFETCH(QString, text);
    QFETCH(quint32, scanCode);
    QFETCH(QList<qint16>, codes);
    QCOMPARE(typedCodes(key(text, scanCode), qint16(course)), codes);
}

void KeyMappingTest::shiftOnAKeyWithoutASmallKana_data()
{
    // The kana layout gives such a key one kana with and without Shift: ﾇ
    // sits on 1 alone, and ｧ is Shift+3, two keys along.
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("expected");
    QTest::newRow("shift+1 by its place: ﾇ, not ｧ") << "!" << quint32(2 + X) << 0 << byteOf("ﾇ");
    QTest::newRow("shift+1 as ! without a scan code: ﾇ, not ｧ")
        << "!" << quint32(0) << int(Qt::Key_Exclam) << byteOf("ﾇ");
    QTest::newRow("shift+2 by its place: ﾌ") << "@" << quint32(3 + X) << 0 << byteOf("ﾌ");
    QTest::newRow("shift+q by its place: ﾀ") << "Q" << quint32(16 + X) << 0 << byteOf("ﾀ");
}

void KeyMappingTest::shiftOnAKeyWithoutASmallKana()
{
    QFETCH(QString, text);
    QFETCH(quint32, scanCode);
    QFETCH(int, qtKey);
    QFETCH(int, expected);
    QCOMPARE(typedCodes(key(text, scanCode, qtKey, true), COURSE_K), QList<qint16>{qint16(expected)});
}

void KeyMappingTest::keypadDigitsInTheTenKeyCourse_data()
{
    // xcb marks a keypad key with Qt::KeypadModifier; Qt's Wayland plug-in
    // does not, and with Num Lock off there is no text either: only the scan
    // code, the same on both, tells the key.
    QTest::addColumn<int>("course");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<bool>("keypadModifier");
    QTest::addColumn<QList<qint16>>("codes");
    const int keypadEvdev[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
    for (int digit = 0; digit <= 9; ++digit) {
        const quint32 scanCode = quint32(keypadEvdev[digit]) + X;
        const QList<qint16> codes{qint16('0' + digit)};
        QTest::addRow("num lock off, xcb: %d", digit) << int(COURSE_T) << QString() << scanCode << true << codes;
        QTest::addRow("num lock off, Wayland: %d", digit)
            << int(COURSE_T) << QString() << scanCode << false << codes;
    }
    QTest::newRow("num lock on, xcb") << int(COURSE_T) << "5" << quint32(84) << true << QList<qint16>{'5'};
    QTest::newRow("num lock on, Wayland") << int(COURSE_T) << "5" << quint32(84) << false << QList<qint16>{'5'};
    QTest::newRow("num lock on, katakana course: the digit")
        << int(COURSE_K) << "5" << quint32(84) << true << QList<qint16>{'5'};
    QTest::newRow("num lock on, katakana course on Wayland: the digit")
        << int(COURSE_K) << "5" << quint32(84) << false << QList<qint16>{'5'};
    QTest::newRow("num lock off, alphabet course: nothing")
        << int(COURSE_A) << QString() << quint32(76 + X) << true << QList<qint16>{};
    QTest::newRow("num lock off, katakana course on Wayland: nothing")
        << int(COURSE_K) << QString() << quint32(76 + X) << false << QList<qint16>{};
    QTest::newRow("keypad Enter with Num Lock off, Wayland: nothing")
        << int(COURSE_T) << QString() << quint32(96 + X) << false << QList<qint16>{};
    QTest::newRow("the arrow keys beside the keypad: nothing")
        << int(COURSE_T) << QString() << quint32(105 + X) << false << QList<qint16>{};
}

void KeyMappingTest::keypadDigitsInTheTenKeyCourse()
{
    QFETCH(int, course);
    QFETCH(QString, text);
    QFETCH(quint32, scanCode);
    QFETCH(bool, keypadModifier);
    QFETCH(QList<qint16>, codes);
    QCOMPARE(typedCodes(key(text, scanCode, 0, false, keypadModifier), qint16(course)), codes);
}

void KeyMappingTest::keyDownCodes()
{
    QCOMPARE(keyDownCode(Qt::Key_Escape), qint16(27));
    QCOMPARE(keyDownCode(Qt::Key_Return), qint16(13));
    QCOMPARE(keyDownCode(Qt::Key_Q), qint16('Q'));
    QCOMPARE(keyDownCode(Qt::Key_F1), qint16(0));
}

QTEST_APPLESS_MAIN(KeyMappingTest)
#include "tst_keymapping.moc"
