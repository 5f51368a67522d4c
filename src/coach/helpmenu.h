#pragma once

#include <QString>

class QMainWindow;

// The coach's ヘルプ menu: 使い方 (F1), the page of how to play, made when it
// is first asked for and shown again after, and the About box.
void addHelpMenu(QMainWindow &window);

// What the About box says: the coach's name, its version, what it is and
// its licence.
QString coachAboutText();
