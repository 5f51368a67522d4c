/*
 * Adds the help menu to a main window and opens its two entries, the how-to-play page and the
 * About box. The page is made once and found again among the window's children, while the About
 * box is made afresh each time and deletes itself when closed. Both belong to the window, so
 * nothing here has to keep a pointer to them.
 */
#include "coach/helpmenu.h"

#include "coach/howtoplaywindow.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

namespace {

void showHowToPlay(QMainWindow &window)
{
    auto *page = window.findChild<HowToPlayWindow *>();
    if (!page)
        page = new HowToPlayWindow(&window);
    // Showing a page that is already open does not bring it forward, so it is also raised and
    // given the focus.
    page->show();
    page->raise();
    page->activateWindow();
}

// Not modal to the program: the coach goes on following the game behind it.
void showAbout(QMainWindow &window)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Kestrava コーチについて"), coachAboutText(),
                                QMessageBox::Ok, &window);
    box->setObjectName(QStringLiteral("about"));
    box->setIconPixmap(QApplication::windowIcon().pixmap(64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the box must live on the heap; WA_DeleteOnClose frees it when it
    // is closed.
    box->open();
}

}  // namespace

void addHelpMenu(QMainWindow &window)
{
    QMenu *help = window.menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    QAction *howToPlay = help->addAction(QStringLiteral("使い方(&U)"));
    howToPlay->setObjectName(QStringLiteral("howToPlayAction"));
    howToPlay->setShortcut(Qt::Key_F1);
    // The window is also the context object of the connection, so the lambda's reference to it is
    // not used after the window is gone.
    QObject::connect(howToPlay, &QAction::triggered, &window, [&window] { showHowToPlay(window); });
    help->addSeparator();
    QAction *about = help->addAction(QStringLiteral("Kestrava コーチについて(&A)"));
    about->setObjectName(QStringLiteral("aboutAction"));
    QObject::connect(about, &QAction::triggered, &window, [&window] { showAbout(window); });
}

QString coachAboutText()
{
    return QStringLiteral("Kestrava コーチ\nバージョン %1\n\n"
                          "タイピングゲーム Kestrava の横で、落ちてくる文字のキーを光らせ、"
                          "ゲームの結果と上達の記録を見せ、カナの練習をするプログラムです。\n\n"
                          "ライセンス: MIT\nCopyright (C) 2026 Kestrava 開発チーム")
        .arg(QStringLiteral(KESTRAVA_VERSION));
}
