// The shell's own commands: the availability switch, quit, About and the
// window's background colour.

#include "app/frmmain.h"
#include "app/controls/picturebox.h"
#include "app/globals.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace {

const QChar CR(13);

void flipEnabled(QWidget *widget)
{
    widget->setEnabled(!widget->isEnabled());
}

void flipEnabled(QAction *action)
{
    action->setEnabled(!action->isEnabled());
}

}  // namespace

void frmMain::ToggleCommandAvailability()
{
    flipEnabled(cmdQuit);
    flipEnabled(cmdStart);
    for (QAction *entry : {mnuStart, mnuZOVMode->menuAction(), mnuQuit, mnuCourseA, mnuCourseK,
                           mnuCourseT, mnuLevel1, mnuLevel2, mnuLevel3, mnuSoundMode})
        flipEnabled(entry);
    // The high-score entry stays usable while its own view is open, so the
    // player can close the view with it.
    if (picHighScore->isHidden() && !highScoreShown)
        flipEnabled(mnuHighScore);
    flipEnabled(mnuChangeBackColor);
    flipEnabled(mnuAbout);
    for (QScrollBar *slider : {HScroll1, HScroll2, HScroll3, HScroll4})
        flipEnabled(slider);
}

void frmMain::cmdQuit_Click()
{
    // Ends the program at once: no question, nothing saved.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void frmMain::mnuQuit_Click()
{
    cmdQuit->click();
}

void frmMain::mnuStart_Click()
{
    cmdStart->click();
}

void frmMain::mnuAbout_Click()
{
    const QString text = CR + QStringLiteral("        Version  2.0.0") + CR + CR
        + QStringLiteral("Copyright (C) 2026 Kestrava 開発チーム") + CR + CR
        + QStringLiteral("ゲームデザイン：Kestrava 開発チーム") + CR
        + QStringLiteral("プログラム：Kestrava 開発チーム");
    m_dialogs.messageBox(text, QStringLiteral("About ") + QString::fromLatin1(APP_TITLE),
                         Dialogs::Buttons::Ok);
}

void frmMain::mnuChangeBackColor_Click()
{
    if (const std::optional<QColor> chosen = m_dialogs.chooseColor(m_colorDialogColor)) {
        setBackColor(*chosen);
        m_colorDialogColor = *chosen;
    }
}
