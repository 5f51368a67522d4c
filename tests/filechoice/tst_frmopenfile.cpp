// The file-choice dialog on its own: the mode it opens in for each preset,
// the player's clicks in it, its layout and fonts, and the focus order.

#include "app/centring.h"
#include "app/controls/clicklabel.h"
#include "app/globals.h"
#include "filechoice/dialogdriver.h"
#include "filechoice/frmopenfile.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <memory>

namespace {

// A fileChoice value no code of the dialog writes: it shows what was left alone.
constexpr qint16 UNTOUCHED = 77;

const QStringList kLabels = {"lblA", "lblK", "lblT"};

}  // namespace

class FileChoiceDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void opensInTheModeOfItsPreset_data();
    void opensInTheModeOfItsPreset();
    void pickingALevelSelectsItAlone();
    void switchingColumnsClearsTheSelectionButNotTheChoice();
    void clearingAllChoicesRunsNoHandler();
    void clicksOnDisabledOrInertControlsChangeNothing_data();
    void clicksOnDisabledOrInertControlsChangeNothing();
    void buttonsEndTheDialog_data();
    void buttonsEndTheDialog();
    void everyControlAndCaptionFits();
    void framesAndButtonsCarryTheirFaces();
    void tabVisitsTheEnabledControlsInDesignOrder_data();
    void tabVisitsTheEnabledControlsInDesignOrder();

private:
    // A dialog loaded with `preset` and shown (not modally), as the player sees it.
    frmOpenFile &openWith(qint16 preset);

    std::unique_ptr<frmOpenFile> m_dialog;
};

frmOpenFile &FileChoiceDialogTest::openWith(qint16 preset)
{
    fileChoicePreset = preset;
    fileChoice = UNTOUCHED;
    m_dialog = std::make_unique<frmOpenFile>();
    m_dialog->show();
    m_dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(m_dialog.get()))
        qWarning("the dialog did not become active");
    return *m_dialog;
}

void FileChoiceDialogTest::cleanup()
{
    m_dialog.reset();
}

void FileChoiceDialogTest::opensInTheModeOfItsPreset_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<int>("choice");

    QTest::newRow("alphabet 初級") << 1 << kLabels + QStringList{"optA1", "optA2", "optA3"}
                                 << QStringList{"optA1"} << 1;
    QTest::newRow("katakana 中級") << 5 << kLabels + QStringList{"optK1", "optK2", "optK3"}
                                 << QStringList{"optK2"} << 5;
    QTest::newRow("ten-key 上級") << 9 << kLabels + QStringList{"optT1", "optT2", "optT3"}
                                << QStringList{"optT3"} << 9;
    QTest::newRow("sounds") << 10 << QStringList{"optSound1", "optSound2"} << QStringList{"optSound1"}
                            << 10;
    // No mode: the dialog stays as designed and fileChoice as it was.
    QTest::newRow("nothing") << 0 << kSwitchedControls << QStringList{} << int(UNTOUCHED);
    QTest::newRow("landing sound is no preset") << 11 << kSwitchedControls << QStringList{}
                                                << int(UNTOUCHED);
}

void FileChoiceDialogTest::opensInTheModeOfItsPreset()
{
    QFETCH(int, preset);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, selected);
    QFETCH(int, choice);

    const frmOpenFile &dialog = openWith(qint16(preset));
    QCOMPARE(enabledControls(dialog), enabled);
    QCOMPARE(selectedOptions(dialog), selected);
    QCOMPARE(fileChoice, qint16(choice));
    QVERIFY(dialog.cmdOK->isEnabled() && dialog.cmdCancel->isEnabled());
    QVERIFY(dialog.cmdOK->isDefault());
}

void FileChoiceDialogTest::pickingALevelSelectsItAlone()
{
    frmOpenFile &dialog = openWith(5);
    clickOn(dialog.optK3);
    QCOMPARE(selectedOptions(dialog), QStringList{"optK3"});
    QCOMPARE(fileChoice, qint16(6));
    // The arrow keys move the selection within the column, and the choice with it.
    pressKey(dialog, Qt::Key_Up);
    QCOMPARE(selectedOptions(dialog), QStringList{"optK2"});
    QCOMPARE(fileChoice, qint16(5));
}

void FileChoiceDialogTest::switchingColumnsClearsTheSelectionButNotTheChoice()
{
    frmOpenFile &dialog = openWith(5);
    clickOn(dialog.lblT);
    QCOMPARE(enabledControls(dialog), kLabels + QStringList({"optT1", "optT2", "optT3"}));
    QCOMPARE(selectedOptions(dialog), QStringList{});
    QCOMPARE(fileChoice, qint16(5));

    // Options unselected by code still exclude one another afterwards.
    clickOn(dialog.optT1);
    clickOn(dialog.optT2);
    QCOMPARE(selectedOptions(dialog), QStringList{"optT2"});
    QCOMPARE(fileChoice, qint16(8));

    // Back in the preset's column the preset is selected by code, which runs its handler.
    clickOn(dialog.lblK);
    QCOMPARE(enabledControls(dialog), kLabels + QStringList({"optK1", "optK2", "optK3"}));
    QCOMPARE(selectedOptions(dialog), QStringList{"optK2"});
    QCOMPARE(fileChoice, qint16(5));
    // The arrow keys still carry the selection from the option that was unselected and selected again.
    dialog.optK2->setFocus(Qt::TabFocusReason);
    pressKey(dialog, Qt::Key_Down);
    QCOMPARE(selectedOptions(dialog), QStringList{"optK3"});
    QCOMPARE(fileChoice, qint16(6));

    // In a column the preset is not in, nothing is selected again, and the last pick stands.
    clickOn(dialog.lblA);
    QCOMPARE(selectedOptions(dialog), QStringList{});
    QCOMPARE(fileChoice, qint16(6));
}

void FileChoiceDialogTest::clearingAllChoicesRunsNoHandler()
{
    for (const qint16 preset : {qint16(10), qint16(4)}) {
        frmOpenFile &dialog = openWith(preset);
        QCOMPARE(selectedOptions(dialog).size(), 1);
        fileChoice = UNTOUCHED;
        dialog.ClearAllChoices();
        QCOMPARE(selectedOptions(dialog), QStringList{});
        QCOMPARE(fileChoice, UNTOUCHED);
    }
}

void FileChoiceDialogTest::clicksOnDisabledOrInertControlsChangeNothing_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("clicked");

    QTest::newRow("level in sound mode") << 10 << "optA1";
    QTest::newRow("label in sound mode") << 10 << "lblK";
    QTest::newRow("sound in high-score mode") << 5 << "optSound2";
    QTest::newRow("other column's level") << 5 << "optT1";
    QTest::newRow("high-score frame") << 5 << "fraHSDataFile";
    QTest::newRow("sound frame") << 10 << "fraSoundFile";
}

void FileChoiceDialogTest::clicksOnDisabledOrInertControlsChangeNothing()
{
    QFETCH(int, preset);
    QFETCH(QString, clicked);

    frmOpenFile &dialog = openWith(qint16(preset));
    const QStringList enabled = enabledControls(dialog);
    const QStringList selected = selectedOptions(dialog);
    const qint16 choice = fileChoice;

    clickOn(control(dialog, clicked));
    QCOMPARE(enabledControls(dialog), enabled);
    QCOMPARE(selectedOptions(dialog), selected);
    QCOMPARE(fileChoice, choice);
    QVERIFY(dialog.isVisible());
}

void FileChoiceDialogTest::buttonsEndTheDialog_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("choice");

    QTest::newRow("OK keeps the choice") << "cmdOK" << 6;
    QTest::newRow("Enter presses OK") << "Enter" << 6;
    QTest::newRow("the window frame acts like OK") << "close" << 6;
    QTest::newRow("Cancel chooses nothing") << "cmdCancel" << 0;
    QTest::newRow("Esc presses Cancel") << "Esc" << 0;
}

void FileChoiceDialogTest::buttonsEndTheDialog()
{
    QFETCH(QString, step);
    QFETCH(int, choice);

    frmOpenFile &dialog = openWith(5);
    // The focus on an option, as after the player picked it: Enter still means OK.
    clickOn(dialog.optK3);
    playStep(dialog, step);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(fileChoice, qint16(choice));
}

void FileChoiceDialogTest::everyControlAndCaptionFits()
{
    const frmOpenFile &dialog = openWith(10);

    const QRect client = dialog.rect();
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        const QRect inWindow(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
        QVERIFY2(client.contains(inWindow), qPrintable(widget->objectName()));
        // A caption cut off at its control's edge would show only part of its name.
        if (qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)) {
            const QSize needed = widget->sizeHint();
            QVERIFY2(needed.width() <= widget->width() && needed.height() <= widget->height(),
                     qPrintable(widget->objectName() + QStringLiteral(" needs %1x%2, has %3x%4")
                                    .arg(needed.width()).arg(needed.height())
                                    .arg(widget->width()).arg(widget->height())));
        }
    }
    for (const QGroupBox *frame : {dialog.fraSoundFile, dialog.fraHSDataFile}) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        QVERIFY2(frame->rect().contains(title), qPrintable(frame->objectName()));
        QVERIFY(title.width() >= frame->fontMetrics().horizontalAdvance(frame->title()));
        // The first row of the frame starts below its heading.
        for (const QWidget *child : frame->findChildren<QWidget *>())
            QVERIFY2(child->y() >= title.bottom(), qPrintable(child->objectName()));
    }

    const QScreen *screen = dialog.screen();
    QCOMPARE(dialog.pos(), centredTopLeft(screen->geometry(), dialog.frameGeometry().size()));
}

void FileChoiceDialogTest::framesAndButtonsCarryTheirFaces()
{
    const frmOpenFile &dialog = openWith(5);
    for (const QGroupBox *frame : {dialog.fraSoundFile, dialog.fraHSDataFile}) {
        QVERIFY(frame->font().bold());
        QCOMPARE(frame->font().pixelSize(), 18);  // 13.5 points at 96 dpi
        // The heading must draw kana: the face found has to be a Japanese one.
        QVERIFY2(QFontInfo(frame->font()).family().contains(QLatin1String("IPA")),
                 qPrintable(QFontInfo(frame->font()).family()));
    }
    for (const QPushButton *button : {dialog.cmdOK, dialog.cmdCancel}) {
        QVERIFY(button->font().bold());
        QCOMPARE(button->font().pixelSize(), 18);
        QCOMPARE(QFontInfo(button->font()).styleHint(), QFont::Serif);
    }
    // The options and labels sit inside a frame, yet keep the ordinary face.
    for (const QString &name : kSwitchedControls) {
        const QFont font = control(dialog, name)->font();
        QVERIFY2(!font.bold(), qPrintable(name));
        QCOMPARE(font.pointSizeF(), QApplication::font().pointSizeF());
        QCOMPARE(font.family(), QApplication::font().family());
    }
}

void FileChoiceDialogTest::tabVisitsTheEnabledControlsInDesignOrder_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("visits");

    // Each frame's options are one stop, entered at the selected option.
    QTest::newRow("sounds") << 10 << QStringList{}
                            << QStringList{"optSound1", "cmdOK", "cmdCancel", "optSound1"};
    QTest::newRow("katakana 中級") << 5 << QStringList{}
                                 << QStringList{"cmdOK", "cmdCancel", "optK2", "cmdOK"};
    QTest::newRow("picked 上級") << 5 << QStringList{"optK3", "cmdOK"}
                               << QStringList{"cmdOK", "cmdCancel", "optK3", "cmdOK"};
    // With nothing selected, the first enabled option is the stop.
    QTest::newRow("switched to ten-key") << 5 << QStringList{"lblT", "cmdOK"}
                                       << QStringList{"cmdOK", "cmdCancel", "optT1", "cmdOK"};
}

void FileChoiceDialogTest::tabVisitsTheEnabledControlsInDesignOrder()
{
    QFETCH(int, preset);
    QFETCH(QStringList, before);
    QFETCH(QStringList, visits);

    frmOpenFile &dialog = openWith(qint16(preset));
    for (const QString &name : before) {
        // Only the focus moves: a click on OK would end the dialog.
        if (name == QLatin1String("cmdOK"))
            dialog.cmdOK->setFocus(Qt::MouseFocusReason);
        else
            clickOn(control(dialog, name));
    }
    QStringList seen;
    for (int i = 0; i < visits.size(); ++i) {
        seen << (dialog.focusWidget() ? dialog.focusWidget()->objectName() : QStringLiteral("(none)"));
        pressKey(dialog, Qt::Key_Tab);
    }
    QCOMPARE(seen, visits);
}

QTEST_MAIN(FileChoiceDialogTest)
#include "tst_frmopenfile.moc"
