#pragma once

#include "filechoice/frmopenfile.h"

#include <QApplication>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

// The player's hands on the file-choice dialog: clicks where a player would
// click, and keys sent where the focus is.

// The eleven options and three labels whose state the dialog's code switches.
inline const QStringList kSwitchedControls = {
    "lblA", "lblK", "lblT", "optSound1", "optSound2", "optA1", "optA2", "optA3",
    "optK1", "optK2", "optK3", "optT1", "optT2", "optT3"};

inline QWidget *control(const frmOpenFile &dialog, const QString &name)
{
    return dialog.findChild<QWidget *>(name);
}

// A left click on the control: on a radio button's indicator, elsewhere in the middle.
inline void clickOn(QWidget *widget)
{
    QPoint where = widget->rect().center();
    if (auto *option = qobject_cast<QRadioButton *>(widget)) {
        QStyleOptionButton style;
        style.initFrom(option);
        where = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option).center();
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, where);
}

// A key as the player presses it: to the control with the focus, from where
// the dialog sees what the control leaves.
inline void pressKey(frmOpenFile &dialog, Qt::Key key)
{
    QWidget *target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    QTest::keyClick(target, key);
}

// One step of a player: "Enter", "Esc", "close" (the window frame's close
// button) or the name of a control to click.
inline void playStep(frmOpenFile &dialog, const QString &step)
{
    if (step == QLatin1String("Enter"))
        pressKey(dialog, Qt::Key_Return);
    else if (step == QLatin1String("Esc"))
        pressKey(dialog, Qt::Key_Escape);
    else if (step == QLatin1String("close"))
        dialog.close();
    else if (QWidget *widget = control(dialog, step))
        clickOn(widget);
    else
        QFAIL(qPrintable(QStringLiteral("no control named ") + step));
}

inline QStringList enabledControls(const frmOpenFile &dialog)
{
    QStringList names;
    for (const QString &name : kSwitchedControls)
        if (control(dialog, name)->isEnabled())
            names << name;
    return names;
}

inline QStringList selectedOptions(const frmOpenFile &dialog)
{
    QStringList names;
    for (const QString &name : kSwitchedControls)
        if (auto *option = qobject_cast<QRadioButton *>(control(dialog, name)); option && option->isChecked())
            names << name;
    return names;
}
