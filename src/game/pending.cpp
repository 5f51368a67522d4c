// Placeholder bodies until the game lands.
#include "app/frmmain.h"
void frmMain::cmdStart_Click() {}
void frmMain::ResetGameCounters() {}
void frmMain::NextCharacter() {}
void frmMain::Timer1_Timer() {}
void frmMain::ShowGameOverMessage() {}
void frmMain::EndGame() {}
void frmMain::Form_KeyPress(qint16 &) {}
void frmMain::Form_KeyDown(qint16, qint16) {}
void frmMain::EnterRanking() {}
void frmMain::mnuHighScore_Click() {}
void frmMain::DrawHighScoreTable() {}
void frmMain::mnuMakeHSDataFile_Click() {}
void frmMain::mnuPrintHSDataFile_Click() {}
// Only records the flag; neither eventFilter nor previewKey below reads it, so no key is handled
// differently here.
void frmMain::setKeyPreview(bool on) { m_keyPreview = on; }
// The inherited filter returns false, so the watched object still receives its event.
bool frmMain::eventFilter(QObject *watched, QEvent *event) { return QMainWindow::eventFilter(watched, event); }
// Ignores the duration and returns at once: the caller goes on without a wait, and beginHold and
// endHold are not called.
void frmMain::holdInput(std::chrono::nanoseconds) {}
void frmMain::playHeld(const QString &) {}
void frmMain::beginHold() {}
void frmMain::endHold() {}
void frmMain::timer1Elapsed() {}
void frmMain::runTick() {}
bool frmMain::previewKey(QKeyEvent *) { return false; }
