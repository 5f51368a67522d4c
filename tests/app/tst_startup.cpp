// The window as it opens: every control in its place, the menus, and the
// state the load handler leaves behind.

#include "app/controls/clicklabel.h"
#include "app/controls/picturebox.h"
#include "app/frmmain.h"
#include "app/globals.h"
#include "course/levels.h"
#include "support/windowfixture.h"
#include "text/shiftjis.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Reads the role from the widget's own palette, so it gives the colour that was set or inherited,
// not a pixel the style has painted.
QColor colourOf(const QWidget *widget, QPalette::ColorRole role)
{
    return widget->palette().color(role);
}

// One string per action, in menu order, with "-" for a separator, so a single list comparison
// checks captions, order and grouping at once. It goes one level deep: a submenu counts as one
// entry under its title, and its contents need a call of their own, as mnuZOVMode gets below.
QStringList captionsOf(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

}  // namespace

// QTest runs init() and cleanup() around each test function, and around each data row too, so
// every check starts from a newly built window and nothing one test changes in it reaches the
// next.
class StartUpTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsSitWhereDesigned_data();
    void controlsSitWhereDesigned();
    void captionsFontsAndColours();
    void japaneseTextIsDrawable();
    void menuTreeAsDesigned();
    void startUpState();
    void rankingComesFromTheAlphabetFile();
    void tabOrderAndFocus();
    void highScorePictureCoversThePlayField();
    void clicksOnOtherLabelsChangeNothing();
    void windowIsCentred();

private:
    std::unique_ptr<WindowFixture> m_fixture;
    // Borrowed from m_fixture, which owns the window; valid only between init() and cleanup().
    frmMain *w = nullptr;
};

// Builds the window but does not show it. Tests that depend on focus, visibility, mouse clicks or
// the window frame call show() and wait themselves; the others read the state as the constructor
// left it.
void StartUpTest::init()
{
    m_fixture = std::make_unique<WindowFixture>();
    w = &m_fixture->window;
}

void StartUpTest::cleanup()
{
    // Cleared before the fixture goes, so the pointer never outlives the window it points to.
    w = nullptr;
    m_fixture.reset();
}

void StartUpTest::controlsSitWhereDesigned_data()
{
    // Design values in twips; 15 twips make one pixel.
    QTest::addColumn<QString>("name");
    // A QRect serves as a plain holder of left, top, width and height here; the numbers are not
    // pixels until the test divides them.
    QTest::addColumn<QRect>("twips");
    // Each name is both the row's tag and the object name the test looks up, so a renamed control
    // fails here. picMain and picHighScore share one rectangle on purpose: the table is shown over
    // the field.
    const QList<QPair<const char *, QRect>> design = {
        {"lblSP", {1080, 240, 975, 375}},      {"lblSPF", {240, 480, 495, 255}},
        {"lblSPS", {2280, 480, 495, 255}},     {"HScroll1", {360, 840, 2175, 495}},
        {"lblVB", {720, 1560, 1455, 375}},     {"lblVBN", {240, 1680, 375, 255}},
        {"lblVBX", {2280, 1680, 375, 255}},    {"HScroll2", {360, 2040, 2175, 375}},
        {"lblVS", {720, 2640, 1575, 375}},     {"lblVSX", {240, 2760, 375, 255}},
        {"lblVSN", {2280, 2760, 375, 255}},    {"HScroll3", {360, 3120, 2175, 375}},
        {"lblCPU", {720, 3720, 1455, 375}},    {"lblCPUN", {240, 3960, 375, 255}},
        {"lblCPUX", {2280, 3960, 375, 255}},   {"HScroll4", {360, 4320, 2175, 495}},
        {"picMain", {2880, 360, 3015, 4455}},  {"picHighScore", {2880, 360, 3015, 4455}},
        {"lblSc", {6120, 600, 855, 375}},      {"lblScore", {7800, 600, 735, 375}},
        {"lblBe", {6120, 1440, 1575, 375}},    {"lblBestScore", {7800, 1440, 735, 375}},
        {"lblMi", {6120, 2280, 735, 375}},     {"lblMiss", {7800, 2280, 735, 375}},
        {"lblLevel", {6120, 3360, 735, 495}},  {"lblCourse", {6960, 3360, 1815, 495}},
        {"cmdStart", {6240, 4200, 1335, 615}}, {"cmdQuit", {7800, 4200, 975, 615}},
    };
    for (const auto &[name, rect] : design)
        QTest::newRow(name) << QString::fromLatin1(name) << rect;
}

void StartUpTest::controlsSitWhereDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    auto *control = w->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    // Every design value is a multiple of 15, so the integer division loses nothing: HScroll1's
    // {360, 840, 2175, 495} becomes 24, 56, 145, 33. A value that is not a multiple would be cut
    // down silently.
    const QRect expected(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
    QCOMPARE(control->geometry(), expected);
    // The client area holds every control whole.
    QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
    // geometry() is relative to the parent, so the numbers above mean a place in the window only
    // if the parent is the central widget itself and not some container in between.
    QCOMPARE(control->parentWidget(), w->centralWidget());
}

void StartUpTest::captionsFontsAndColours()
{
    QCOMPARE(w->windowTitle(), QStringLiteral("Kestrava"));
    const QList<QPair<ClickLabel *, QString>> captions = {
        {w->lblSP, "Speed"}, {w->lblSPF, "Fast"},    {w->lblSPS, "Slow"},
        {w->lblVB, "Blink value"}, {w->lblVBN, "Min"}, {w->lblVBX, "Max"},
        {w->lblVS, "Timer value"}, {w->lblVSX, "Max"}, {w->lblVSN, "Min"},
        {w->lblCPU, "CPU value"}, {w->lblCPUN, "Min"}, {w->lblCPUX, "Max"},
        {w->lblSc, "Score"}, {w->lblBe, "Best Score"}, {w->lblMi, "Miss"},
    };
    for (const auto &[label, caption] : captions) {
        QCOMPARE(label->text(), caption);
        QVERIFY(label->font().bold());
        // Without a background fill of its own, a label lets the window's colour show through.
        QVERIFY(!label->autoFillBackground());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
    // Captions of the sliders and the score panel are bold italic, the end labels upright.
    for (ClickLabel *label : {w->lblSP, w->lblVB, w->lblVS, w->lblCPU, w->lblSc, w->lblBe, w->lblMi})
        QVERIFY(label->font().italic());
    for (ClickLabel *label : {w->lblSPF, w->lblSPS, w->lblVBN, w->lblCPUX, w->lblScore})
        QVERIFY(!label->font().italic());
    // Points become pixels at 96 dpi, that is times 4/3: 15.75 pt gives 21. pixelSize() returns -1
    // for a font sized in points, so these checks also require the fonts to be set in pixels,
    // which keeps the text the same size on every screen.
    QCOMPARE(w->lblSP->font().pixelSize(), 20);      // 15 pt
    QCOMPARE(w->lblSc->font().pixelSize(), 21);      // 15.75 pt
    QCOMPARE(w->lblVB->font().pixelSize(), 18);      // 13.5 pt
    QCOMPARE(w->cmdStart->font().pixelSize(), 24);   // 18 pt
    QCOMPARE(w->lblSPF->font().pixelSize(), 16);     // 12 pt
    // Masked rather than compared, since the alignment may carry a vertical flag as well.
    for (ClickLabel *value : {w->lblScore, w->lblBestScore, w->lblMiss})
        QVERIFY(value->alignment() & Qt::AlignRight);
    for (ClickLabel *value : {w->lblLevel, w->lblCourse})
        QVERIFY(value->alignment() & Qt::AlignHCenter);

    QCOMPARE(w->backColor(), QColor(64, 128, 128));
    QCOMPARE(colourOf(w->cmdStart, QPalette::Button), QColor(255, 0, 0));
    // The form's notion of its default button and the button's own flag are separate; both must
    // name Start.
    QCOMPARE(w->defaultButton(), w->cmdStart);
    QVERIFY(w->cmdStart->isDefault());
    QCOMPARE(colourOf(w->lblCourse, QPalette::WindowText), QColor(255, 255, 128));
    QCOMPARE(colourOf(w->lblLevel, QPalette::WindowText), QColor(0, 255, 0));
    QCOMPARE(w->picMain->backColor(), QColor(0, 0, 0));
    QCOMPARE(w->picHighScore->backColor(), QColor(0, 0, 0));
    // The window keeps the two background colours in members as well; they have to agree with what
    // the boxes report.
    QCOMPARE(w->fieldBackColor, QColor(0, 0, 0));
    QCOMPARE(w->tableBackColor, QColor(0, 0, 0));
    QCOMPARE(w->cmdStart->text(), QStringLiteral("Start"));
    QCOMPARE(w->cmdQuit->text(), QStringLiteral("Quit"));
}

void StartUpTest::japaneseTextIsDrawable()
{
    // No empty boxes: the faces of the play field, the course and level names
    // and the table hold the kana and kanji they show.
    const QString needed = QStringLiteral("ｦｱﾝｰ初級中級上級アルファベットカタカナテンキー");
    // The casts give the list one element type; the compiler cannot deduce one from a mix of
    // PictureBox and ClickLabel pointers.
    for (QWidget *widget : {static_cast<QWidget *>(w->picMain), static_cast<QWidget *>(w->picHighScore),
                            static_cast<QWidget *>(w->lblCourse), static_cast<QWidget *>(w->lblLevel)}) {
        const QFontMetrics metrics(widget->font());
        // Going one QChar at a time is enough because none of these characters needs a surrogate
        // pair. The test depends on the fonts available where it runs: without a Japanese face it
        // fails here.
        for (const QChar c : needed)
            QVERIFY2(metrics.inFont(c), qPrintable(widget->objectName() + QLatin1Char(' ') + c));
    }
    // The Latin captions use a serif face, as designed.
    QCOMPARE(QFontInfo(w->lblSP->font()).styleHint(), QFont::Serif);
}

void StartUpTest::menuTreeAsDesigned()
{
    const QList<QMenu *> titles = {w->mnuMain, w->mnuCourse, w->mnuLevel, w->mnuSetting, w->mnuHelp};
    QStringList barCaptions;
    for (QAction *action : w->menuBar()->actions())
        barCaptions << action->text();
    // text() keeps the "&" that marks the access key, so a changed access key fails as well as a
    // changed caption.
    QCOMPARE(barCaptions, QStringList({"ファイル(&F)", "コース(&C)", "レベル(&L)", "設定(&M)", "ヘルプ(&H)"}));
    for (QMenu *menu : titles)
        QVERIFY(menu->menuAction()->isEnabled());

    QCOMPARE(captionsOf(w->mnuMain),
             QStringList({"開始(&S)", "-", "設定を保存", "ZOV Mode(&V)", "-", "終了(&X)"}));
    QCOMPARE(captionsOf(w->mnuZOVMode),
             QStringList({"画面の表示色と背景色変更(&C)", "練習用文字フォントの変更(&F)",
                          "サウンドファイルの指定(&S)", "ハイスコアファイルの指定(&H)",
                          "ハイスコアファイルの印刷(&P)", "ハイスコアをDefaultに戻す(&N)"}));
    QCOMPARE(captionsOf(w->mnuCourse), QStringList({"アルファベット(&A)", "カタカナ(&K)", "テンキー(&T)"}));
    QCOMPARE(captionsOf(w->mnuLevel), QStringList({"初級(&A)", "中級(&B)", "上級(&C)"}));
    QCOMPARE(captionsOf(w->mnuSetting),
             QStringList({"スタンダード モード(&D)", "エクスパート モード(&E)", "-", "練習する文字数",
                          "同時出現文字数", "文字種グループ", "-", "サウンド(&S)", "ハイスコア(&H)",
                          "画面全体の背景色(&C)"}));
    QCOMPARE(captionsOf(w->mnuHelp), QStringList({"How to Play(&P)", "-", "バージョン情報(&A)..."}));

    // The separators carry their names, the entries have no shortcut keys.
    for (const char *name : {"mnuSPBar1", "mnuSPBar2", "mnuSPBar3", "mnuSPBar4", "mnuSPBar5"}) {
        // Five names for the five "-" in the lists above: two in mnuMain, two in mnuSetting, one
        // in mnuHelp.
        auto *separator = w->findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY2(separator && separator->isSeparator(), name);
    }
    // findChildren() searches the whole tree under the window, submenus included. The "&" letters
    // are access keys, not shortcuts, and do not count here.
    for (QAction *action : w->findChildren<QAction *>())
        QVERIFY(action->shortcut().isEmpty());
}

void StartUpTest::startUpState()
{
    // Check marks: course, level and the standard mode; sound and high score off.
    QVERIFY(w->mnuCourseA->isChecked() && !w->mnuCourseK->isChecked() && !w->mnuCourseT->isChecked());
    QVERIFY(w->mnuLevel1->isChecked() && !w->mnuLevel2->isChecked() && !w->mnuLevel3->isChecked());
    QVERIFY(w->mnuStandardMode->isChecked() && !w->mnuExpertMode->isChecked());
    QVERIFY(!w->mnuSoundMode->isChecked());
    QVERIFY(!w->mnuHighScore->isChecked());
    QVERIFY(!soundOn);
    QCOMPARE(hitSoundFile, QStringLiteral("SHOOT.WAV"));
    QCOMPARE(crashSoundFile, QStringLiteral("CRASH.WAV"));

    // Exactly these ten entries are disabled; every other entry and title is enabled.
    const QSet<QString> disabled = {"mnuSaveSetting", "mnuChangeColor", "mnuChangeFont",
                                    "mnuPrintHSDataFile", "mnuStandardMode", "mnuExpertMode",
                                    "mnuExpert1", "mnuExpert2", "mnuExpert3", "mnuHowToPlay"};
    for (QAction *action : w->findChildren<QAction *>()) {
        // Separators have names but are not commands, and an action without a name cannot be
        // matched against the set.
        if (action->isSeparator() || action->objectName().isEmpty())
            continue;
        // Works both ways: a listed entry that is enabled fails, and so does an unlisted one that
        // is disabled.
        QCOMPARE(action->isEnabled(), !disabled.contains(action->objectName()));
    }

    QCOMPARE(w->lblCourse->text(), QStringLiteral("アルファベット"));
    QCOMPARE(w->lblLevel->text(), QStringLiteral("初級"));
    QCOMPARE(w->lblScore->text(), QStringLiteral("0"));
    QCOMPARE(w->lblMiss->text(), QStringLiteral("0"));
    QCOMPARE(w->lblBestScore->text(), QStringLiteral("0"));

    // Each list is minimum, maximum, starting value. The first three sliders start at their
    // maximum, HScroll4 at 10 of 16.
    const QList<QPair<QScrollBar *, QList<int>>> sliders = {
        {w->HScroll1, {6000, 9999, 9999}}, {w->HScroll2, {100, 300, 300}},
        {w->HScroll3, {2, 50, 50}},        {w->HScroll4, {1, 16, 10}}};
    for (const auto &[slider, range] : sliders) {
        QCOMPARE(slider->minimum(), range[0]);
        QCOMPARE(slider->maximum(), range[1]);
        QCOMPARE(slider->value(), range[2]);
        QVERIFY(slider->isEnabled());
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->singleStep(), 1);
        // Qt's default page step is 10; with 1, a click in the groove moves the slider as little
        // as a click on an arrow.
        QCOMPARE(slider->pageStep(), 1);
    }
    // These members must already match the sliders before anyone moves one. Three equal the
    // slider's value; blinkFactor is a hundredth of it, 300 giving 3. The int() casts are there
    // because QCOMPARE wants the same type on both sides.
    QCOMPARE(int(w->speedValue), 9999);
    QCOMPARE(int(w->blinkFactor), 3);
    QCOMPARE(int(w->timerDivisor), 50);
    QCOMPARE(int(w->cpuLoopsLv1), 10);

    QCOMPARE(int(w->currentCourse), int(COURSE_A));
    QCOMPARE(int(w->currentLevel), int(LEVEL_1));
    QVERIFY(!w->gameRunning);
    QCOMPARE(int(w->score), 0);
    QCOMPARE(int(w->missCount), 0);
    QVERIFY(!w->highScoreShown);
    QVERIFY(!w->keyPreview());
    QVERIFY(!w->Timer1->isActive());
    QCOMPARE(int(w->bestScore), 0);
    // One best score for each of the three courses at each of the three levels.
    for (qint16 best : {w->bestScoreA1, w->bestScoreA2, w->bestScoreA3, w->bestScoreK1, w->bestScoreK2,
                        w->bestScoreK3, w->bestScoreT1, w->bestScoreT2, w->bestScoreT3})
        QCOMPARE(int(best), 0);
    QCOMPARE(QStringList({w->hsFileA1, w->hsFileA2, w->hsFileA3, w->hsFileK1, w->hsFileK2,
                          w->hsFileK3, w->hsFileT1, w->hsFileT2, w->hsFileT3}),
             QStringList({"HSA_LV1.DAT", "HSA_LV2.DAT", "HSA_LV3.DAT", "HSK_LV1.DAT", "HSK_LV2.DAT",
                          "HSK_LV3.DAT", "HST_LV1.DAT", "HST_LV2.DAT", "HST_LV3.DAT"}));
    // The current file has to be the one for the starting course and level, hence the first of the
    // nine.
    QCOMPARE(w->hsFileName, QStringLiteral("HSA_LV1.DAT"));
    // Drawing positions are therefore percentages of the box: on picMain, 201 pixels wide, an x of
    // 50 lies at pixel 100.5.
    QCOMPARE(w->picMain->scaleWidth(), 100.0);
    QCOMPARE(w->picMain->scaleHeight(), 100.0);
    QCOMPARE(w->picHighScore->scaleWidth(), 100.0);
    QCOMPARE(w->picHighScore->scaleHeight(), 100.0);
    // Differs from the window's actual colour, (64, 128, 128), checked in
    // captionsFontsAndColours().
    QCOMPARE(w->colorDialogColor(), QColor(191, 0, 96));

    // Without a file the ranking in memory is the default one, and nothing is written.
    QCOMPARE(w->hsTable.entries[0].name, QByteArray("*****"));
    QCOMPARE(w->hsTable.entries[0].score, QByteArray("150"));
    // The lowest score in the default ranking, not zero, although no game has been played.
    QCOMPARE(int(w->lowestRankedScore), 60);
    QVERIFY(!QFile::exists(m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT"))));
}

void StartUpTest::rankingComesFromTheAlphabetFile()
{
    // A start in a directory that holds the alphabet 初級 file loads it.
    QByteArray bytes = toShiftJis(QStringLiteral("アルファベット\r\n初級\r\n"));
    // Three lines per entry: name, date, and score with a leading blank. Scores fall by 7 from 293
    // for Player1 to 230 for Player10, so the entries are already in ranking order and the last
    // one is the lowest.
    for (int i = 1; i <= 10; ++i)
        bytes += "Player" + QByteArray::number(i) + "\r\n26/12/" + QByteArray::number(10 + i)
                 + "\r\n " + QByteArray::number(300 - i * 7) + "\r\n";
    QFile file(m_fixture->dir.filePath(QStringLiteral("HSA_LV1.DAT")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes; the window below must find the complete file on disk.
    file.close();

    ScriptedDialogs dialogs;
    ScriptedTime time;
    ScriptedSound sound;
    // The fixture's window was built before the file existed, so a second one is needed to see it
    // loaded. The three scripted helpers are declared first so that they are destroyed after the
    // window that uses them.
    frmMain fresh(dialogs, time, sound);
    QCOMPARE(fresh.hsTable.courseName, toShiftJis(QStringLiteral("アルファベット")));
    QCOMPARE(fresh.hsTable.entries[0].name, QByteArray("Player1"));
    QCOMPARE(fresh.hsTable.entries[9].date, QByteArray("26/12/20"));
    // The blank in front of the score is gone once the file is loaded.
    QCOMPARE(fresh.hsTable.entries[9].score, QByteArray("230"));
    // The working copy of the ranking has to start out equal to the loaded one.
    QCOMPARE(fresh.hsNewTable, fresh.hsTable.entries);
    QCOMPARE(int(fresh.lowestRankedScore), 230);
    QVERIFY(dialogs.shown.isEmpty());
}

void StartUpTest::tabOrderAndFocus()
{
    w->show();
    // Being exposed is not enough here: focusWidget() is null until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->cmdStart);
    // Labels never take the focus; the hidden table is skipped.
    const QList<QWidget *> order = {w->cmdQuit, w->picMain, w->HScroll1, w->HScroll2,
                                    w->HScroll3, w->HScroll4, w->cmdStart};
    // Each Tab goes to whichever widget the last one reached. Seven presses lead from Start back
    // to Start, which shows that the chain closes and has no extra stops.
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void StartUpTest::highScorePictureCoversThePlayField()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->picMain->isVisible());
    QVERIFY(!w->picHighScore->isVisible());
    const QPoint centre = w->picMain->geometry().center();
    // childAt() ignores hidden children and returns the topmost visible one, so it tells which
    // picture a click at this point would reach.
    QCOMPARE(w->centralWidget()->childAt(centre), w->picMain);
    // show() does not raise a widget. The table covers the field only because it already stands
    // above it in the stacking order.
    w->picHighScore->show();
    QCOMPARE(w->centralWidget()->childAt(centre), w->picHighScore);
    QCOMPARE(w->picHighScore->geometry(), w->picMain->geometry());
    w->picHighScore->hide();
    QCOMPARE(w->centralWidget()->childAt(centre), w->picMain);
}

void StartUpTest::clicksOnOtherLabelsChangeNothing()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString course = w->lblCourse->text();
    const QString level = w->lblLevel->text();
    const int speed = w->HScroll1->value();
    for (ClickLabel *label : w->centralWidget()->findChildren<ClickLabel *>()) {
        // The course and level labels are left out; the test is about the other 18.
        if (label == w->lblCourse || label == w->lblLevel)
            continue;
        QTest::mouseClick(label, Qt::LeftButton);
    }
    QTest::mouseClick(w->picMain, Qt::LeftButton);
    QCOMPARE(w->lblCourse->text(), course);
    QCOMPARE(w->lblLevel->text(), level);
    QCOMPARE(w->HScroll1->value(), speed);
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    // Guards the loop above against finding too few labels: 15 captions, three score values, and
    // the course and level labels make 20.
    QCOMPARE(w->centralWidget()->findChildren<ClickLabel *>().size(), 20);
}

void StartUpTest::windowIsCentred()
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::qWait(20);  // the second centring runs once the frame is known
    const QRect screen = w->screen()->geometry();
    // Includes the title bar and borders, so it is the whole frame that must be centred, not the
    // client area.
    const QRect frame = w->frameGeometry();
    // One pixel of slack for the halving: with 199 pixels to spare the division gives 99, and 100
    // is just as well centred.
    QVERIFY(qAbs(frame.left() - (screen.width() - frame.width()) / 2) <= 1);
    QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 2) <= 1);
}

// Supplies main() with the application object that widgets need. The .moc include has to follow
// because a Q_OBJECT class defined in a .cpp file gets its meta-object code that way.
QTEST_MAIN(StartUpTest)
#include "tst_startup.moc"
