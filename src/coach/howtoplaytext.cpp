/*
 * Builds the rich text of the how-to-play page as one string. Each section function returns a
 * heading followed by paragraphs and lists, and howToPlayHtml() joins the sections in page order.
 * Figures come from constants and tables through QString::arg, while the rules around them are
 * written out in Japanese prose, so a changed rule needs its sentence changed here by hand. No
 * state is kept: each call builds the whole page again.
 */
#include "coach/howtoplaytext.h"

#include "coach/figures.h"
#include "coach/gamerecord.h"
#include "coach/history.h"
#include "coach/kanalesson.h"
#include "course/courses.h"
#include "course/levels.h"
#include "course/speed.h"
#include "game/gamerules.h"
#include "highscore/highscoretable.h"

#include <QDir>
#include <QStringList>

#include <chrono>

namespace {

// The text goes in as markup, unescaped, as it does in paragraph() and list(). That lets the
// sections use bold tags and entities, and it means that a plain value which may hold an ampersand
// or angle bracket has to be escaped by the caller.
QString heading(const QString &text)
{
    return QStringLiteral("<h3>%1</h3>").arg(text);
}

QString paragraph(const QString &text)
{
    return QStringLiteral("<p>%1</p>").arg(text);
}

QString list(const QStringList &items)
{
    QString html = QStringLiteral("<ul>");
    for (const QString &item : items)
        html += QStringLiteral("<li>%1</li>").arg(item);
    return html + QStringLiteral("</ul>");
}

// "A〜Z の 26 文字": a course's first and last character and how many.
QString courseCharacters(qint16 course)
{
    // `course` must be one that courseInfo() has an entry for, because the pointer is used
    // straight away. The callers here pass COURSE_A, COURSE_K and COURSE_T.
    const CourseInfo *info = courseInfo(course);
    return QStringLiteral("%1〜%2 の %3 文字")
        .arg(characterText(quint8(info->firstCode)), characterText(quint8(info->lastCode)))
        .arg(info->count);
}

QString colourName(quint32 colour)
{
    switch (colour) {
    case COLOR_LV1: return QStringLiteral("緑");
    case COLOR_LV2: return QStringLiteral("水色");
    case COLOR_LV3: return QStringLiteral("黄色");
    // A colour without a name here still shows, as # and at least six hexadecimal digits filled up
    // with zeros: 0xff80 becomes #00ff80.
    default: return QStringLiteral("#%1").arg(colour, 6, 16, QLatin1Char('0'));
    }
}

QString kanaRun(const QList<quint8> &kana)
{
    QStringList characters;
    for (quint8 byte : kana)
        characters << characterText(byte);
    return characters.join(QLatin1Char(' '));
}

// A path under the home folder as the player writes it.
QString shownPath(const QString &path)
{
    // The closing slash keeps a neighbouring folder from matching: with the home folder
    // /home/user, /home/user/data becomes ~/data, while /home/user2/data stays as it is.
    const QString home = QDir::homePath() + QLatin1Char('/');
    return path.startsWith(home) ? QStringLiteral("~/") + path.mid(home.size()) : path;
}

QString starting()
{
    return heading(QStringLiteral("ゲームを始める"))
        + paragraph(QStringLiteral(
            "Kestrava のウィンドウで <b>Start</b> ボタンを押すか、ファイル &gt; 開始 を選びます。"
            "黒い画面の上に文字が1つ出て、1段ずつ下へ落ちていきます。"
            "下に着く前にその文字のキーを打つと1点入り、次の文字が出ます。"))
        + paragraph(QStringLiteral(
            "コーチを起動したときにゲームが動いていなければ、コーチがゲームを起動します"
            " (--no-game か --practice を付けたときは起動しません)。"));
}

// HS_ENTRIES fills both %1 markers of the last paragraph, since one arg() call replaces every
// occurrence of the lowest-numbered marker. The rank to beat and the length of the table are thus
// the same number.
QString ending()
{
    return heading(QStringLiteral("ゲームが終わるとき"))
        + list({QStringLiteral("文字が画面の下に着いたとき。文字は %1 段目で下に着きます。").arg(FALL_TICKS),
                QStringLiteral("%1 回目のミスをしたとき。文字が落ちている途中でも、すぐに終わります。"
                               "ヒットしてもミスの数は減りません。")
                    .arg(MISS_LIMIT)})
        + paragraph(QStringLiteral("得点がランキングの %1 位の得点を上回ると、名前を聞かれてランキングに載ります。"
                                   "ランキングはコースとレベルごとに %1 位まであります。")
                        .arg(HS_ENTRIES));
}

// The space bar's rule differs by course, so the order of the names given to arg() carries the
// meaning: the first is the course where space is a miss, the other two are those where it does
// not count.
QString misses()
{
    return heading(QStringLiteral("ミスになるキー"))
        + list({QStringLiteral("落ちている文字と違う文字、カナ、数字のキー。"),
                QStringLiteral("Esc、Enter、Tab、Backspace。どのコースでもミスです。"),
                QStringLiteral("スペースキーは、%1のコースではミス、%2と%3のコースでは数えません"
                               " (ヒットでもミスでもありません)。")
                    .arg(courseText(COURSE_A), courseText(COURSE_K), courseText(COURSE_T)),
                QStringLiteral("%1のコースでは、小文字も大文字と同じに数えます。").arg(courseText(COURSE_A)),
                QStringLiteral("Shift や矢印キーのように、文字を打たないキーは数えません。")});
}

QString coursesAndLevels()
{
    QStringList levels;
    for (const LevelInfo &level : kLevels) {
        // The figures use the start value of each slider, so they hold for a level only until the
        // player moves one; the paragraph above the list says so.
        const int period = tickIntervalMs(level.speed.start, level.timer.start);
        // Rounds to the nearest millisecond, where a duration_cast would cut the rest off: 149.6
        // ms shows as 150, not 149.
        const auto shown = std::chrono::round<std::chrono::milliseconds>(
            visiblePhase(level.cpu.start, level.speed.start, blinkFactorFor(level.blink.start)));
        // Dividing by 1000.0 keeps the fraction for the one decimal shown: 20 steps of 330 ms make
        // 6600 ms and read 6.6, where whole-number division would give 6.
        levels << QStringLiteral("%1: 文字は%2。1段 %3 ms ごとに落ち、そのうち %4 ms 見えます。"
                                 "下に着くまで約 %5 秒。")
                      .arg(QString::fromUtf8(level.name), colourName(level.colour))
                      .arg(period)
                      .arg(shown.count())
                      .arg(FALL_TICKS * period / 1000.0, 0, 'f', 1);
    }
    // The list covers all of kLevels, but the sentence above it names the levels by index 0 to 2.
    // A fourth level would appear in the list and not in that sentence, and with fewer than three
    // the indexes would run past the end.
    return heading(QStringLiteral("コースとレベル"))
        + paragraph(QStringLiteral("コース メニューで選びます。"))
        + list({QStringLiteral("%1: %2。").arg(courseText(COURSE_A), courseCharacters(COURSE_A)),
                QStringLiteral("%1: 半角カタカナ %2 (小さいカナ ｧ〜ｯ と長音の ｰ も入ります)。")
                    .arg(courseText(COURSE_K), courseCharacters(COURSE_K)),
                QStringLiteral("%1: %2。テンキーでも、上の段の数字のキーでも打てます。"
                               "テンキーの数字は Num Lock が切れていても数えます。")
                    .arg(courseText(COURSE_T), courseCharacters(COURSE_T))})
        + paragraph(QStringLiteral("レベル メニューで %1、%2、%3 を選びます。上のレベルほど速く、文字の色も変わります。"
                                   "スライダーが最初の位置のとき:")
                        .arg(QString::fromUtf8(kLevels[0].name), QString::fromUtf8(kLevels[1].name),
                             QString::fromUtf8(kLevels[2].name)))
        + list(levels)
        + paragraph(QStringLiteral("ゲームのウィンドウのコース名やレベル名をクリックすると、次のコースやレベルに移ります。"));
}

// The two formulas in the last paragraph are words, not calls to tickIntervalMs() and
// visiblePhase(), so they have to be kept in step with those functions. As written, Speed 1000 and
// Timer value 4 mean a step of 250 ms.
QString sliders()
{
    // A double count of microseconds converts without a cast and keeps a fraction, should
    // COUNT_DURATION not be a whole number of microseconds.
    const double countMicroseconds = std::chrono::duration<double, std::micro>(COUNT_DURATION).count();
    return heading(QStringLiteral("4つのスライダー"))
        + paragraph(QStringLiteral("ゲームとゲームの間に動かします (ゲーム中は動かせません)。"
                                   "レベルを選ぶと、4つともそのレベルの最初の位置に戻ります。"))
        + list({QStringLiteral("<b>Speed</b>: 1段の間隔と、各段で文字が見えている時間のもとになる値です。"
                               "Fast の側ほど速く落ちます。"),
                QStringLiteral("<b>Blink value</b>: Max の側ほど、各段で文字が長く見えます。"),
                QStringLiteral("<b>Timer value</b>: 1段の間隔を割る値です。右端 (Min と書いてある側) がいちばん速く、"
                               "左端 (Max) がいちばん遅くなります。"),
                QStringLiteral("<b>CPU value</b>: Max の側ほど、各段で文字が長く見えます。")})
        + paragraph(QStringLiteral("Speed と Timer value は次のゲームから効きます。"
                                   "1段の間隔は Speed ÷ Timer value ミリ秒、"
                                   "文字が見えている時間は CPU value × Speed × (Blink value ÷ 100 を四捨五入) × %1 マイクロ秒です。")
                        .arg(countMicroseconds));
}

// `picture` is placed inside a quoted src attribute as it stands, so it must hold no quote or
// ampersand.
QString katakana(const QString &picture)
{
    return heading(QStringLiteral("カタカナのコースの打ち方"))
        + paragraph(QStringLiteral(
            "JIS キーボードでは、キーに書いてあるカナを打ちます。"
            "ゲームはキーが打った文字ではなくキーの位置を読むので、どのキーボード配列に切り替えていても、"
            "ほかの国のキーボードでも、同じ位置のキーが同じカナになります。"
            "配列がデッドキーにしているキー (ドイツ語の ^ と ´、スペイン語の ´、US インターナショナルのアクセント) も"
            "すぐにカナを打ち、次のキーにアクセントを残しません。"
            "US 配列にした JIS キーボードの ¥ と ろ のキーは文字を打ちませんが、これも同じカナになります。"))
        + paragraph(QStringLiteral(
            "US や欧州のキーボードには ﾛ と ｰ のキーがありません。ﾛ は 1 の左のキー (`)、ｰ は Shift と - で打ちます。"
            "デスクトップの日本語かな配列でも打てます。"
            "小さいカナ ｧ ｨ ｩ ｪ ｫ ｬ ｭ ｮ ｯ と ｦ は、Shift を押しながら打ちます (ｦ は Shift と 0)。"))
        + QStringLiteral("<p><img src=\"%1\"></p>").arg(picture)
        + paragraph(QStringLiteral("JIS キーボードのかな配列。白はキーだけで打つカナ、黄色は Shift と打つカナ、"
                                   "灰色はキーにはあってもコースにない文字です。"
                                   "キーのカナは、ゲームがキーを読むときの表から描いています。"));
}

QString figures()
{
    return heading(QStringLiteral("コーチの数字"))
        + paragraph(QStringLiteral("コーチは、ゲームがセッションバスに出す知らせ (文字が出た、キーを判定した、文字が下に着いた、"
                                   "ゲームが終わった) を聞いて数えます。"
                                   "知らせにはそれぞれ、単調時計の時刻がマイクロ秒で付いています。"))
        + list({QStringLiteral("<b>正確さ</b>: ヒットかミスと判定されたキーのうち、ヒットの割合。"
                               "数えないスペースキーは入りません。"),
                QStringLiteral("<b>速さ</b> (字/分): ヒットの数を、打っていた時間で割ったもの。"
                               "打っていた時間は、最初の文字が出たときから、最後にヒットかミスと判定されたキーまでです。"
                               "最後の文字が下に着くまでの時間は入りません。"),
                QStringLiteral("キーを1つも打たなかったゲームには正確さが、ヒットのないゲームには速さがなく、"
                               "0 ではなく「—」と出ます。")});
}

// shownPath() comes before the escaping because it compares with the real home path; an escaped
// ampersand in a folder name would stop the match. The path is the default one, whatever path a
// History object was opened with.
QString kept()
{
    return heading(QStringLiteral("記録に残るもの"))
        + paragraph(QStringLiteral("コーチが見たゲームはすべて %1 に残ります。"
                                   "同じゲームを2つのコーチが聞いても1行です。")
                        .arg(shownPath(History::defaultPath()).toHtmlEscaped()))
        + list({QStringLiteral("ゲームごとに: 日時、コース、レベル、得点、ヒット、ミス、打っていた時間、"
                               "ゲームの長さ (始めから、最後のキーか文字が下に着くまで)、終わり方。"),
                QStringLiteral("ミスごとに: 落ちていた文字と、代わりに打ったキーと、その回数。"
                               "記録ページのミスのヒートマップはここから描きます。"),
                QStringLiteral("練習で打ったキーごとに: 日時、カナ、ヒットかミスか、かかった時間。それと、覚えたカナの数。"),
                QStringLiteral("前のコーチが残したゲームは、速さを数え直せないので正確さだけを出します。"),
                QStringLiteral("データベースに書き込めないあいだのゲームはメモリーに残り、記録ページに斜体で出て、"
                               "書き込めるようになったときに書き込まれます。")});
}

QString lessons()
{
    const QList<quint8> &order = lessonOrder();
    // Multiplying first matters in whole numbers: 9 hits of 10 give 900 / 10 = 90, while 9 / 10
    // first would give 0. The result is rounded down, so the text also states the exact number of
    // hits.
    const int percent = 100 * LESSON_HITS_NEEDED / LESSON_WINDOW;
    // The first kana and the full order are read from lessonOrder(), but the row-by-row
    // description between them is prose and must be changed along with that order.
    return heading(QStringLiteral("練習 (カナのレッスン)"))
        + paragraph(QStringLiteral("練習ページでは、カナを1つずつ打ちます。文字は落ちず、時間の制限もありません。"
                                   "ガイドは押すキーを光らせ (ｧ〜ｯ と ｦ では両方の Shift も)、違うキーは赤く光ります。"
                                   "キーはゲームと同じく位置で読みます。"))
        + list({QStringLiteral("最初はホームポジションの段の %1 文字、%2 から始まります。")
                    .arg(FIRST_LESSON_SIZE)
                    .arg(kanaRun(order.mid(0, FIRST_LESSON_SIZE))),
                QStringLiteral("ホームポジションの段のあとは、上の段を人差し指から外へ、下の段、数字の段、"
                               "最後に Shift で打つ小さいカナと ｦ の順に、1つずつ増えていきます。"),
                QStringLiteral("覚える順: %1").arg(kanaRun(order)),
                QStringLiteral("次に出るカナは、覚えたカナから選びます。ミスの多いカナ、目標より遅いカナ、"
                               "まだあまり打っていないカナほどよく出ます。正しく打つと、次は別のカナが出ます。"),
                QStringLiteral("覚えたカナがどれも、最後の %1 回のうち %2 % 以上 (%3 回以上) 正しく、目標の速さ以上で"
                               "打てるようになると、新しいカナが1つ増えます。")
                    .arg(LESSON_WINDOW)
                    .arg(percent)
                    .arg(LESSON_HITS_NEEDED),
                QStringLiteral("カナごとの速さは、最後の %1 回のうちのヒットにかかった時間 (カナが出てから、"
                               "または前のキーから、そのキーまで) から出します。")
                    .arg(LESSON_WINDOW),
                QStringLiteral("目標の速さは練習ページの「目標の速さ」で変えられ、最初は %1 字/分です。")
                    .arg(DEFAULT_TARGET_CPM),
                QStringLiteral("打ったキーと覚えたカナの数は記録に残るので、次に起動したときも続きから始まります。"
                               "記録ページの「練習 (カタカナ)」で、カナごとの正確さと速さが見られます。"),
                QStringLiteral("kestrava-coach --practice で起動すると、練習ページが開き、ゲームは起動しません。")});
}

}  // namespace

// Only the katakana section needs `picture`. The string holds just the image's name, so the
// document that shows it must have an image resource under the same name.
QString howToPlayHtml(const QString &picture)
{
    return QStringLiteral("<h2>Kestrava の遊び方</h2>") + starting() + ending() + misses() + coursesAndLevels()
        + sliders() + katakana(picture) + figures() + kept() + lessons();
}
