#pragma once

#include <functional>

class QWidget;

// Runs `work` once, right after the shown `window` has put its first frame on
// the screen: for what the window at rest does not need in order to show
// itself. Does nothing if the window has no native window yet.
void runAfterFirstFrame(QWidget &window, std::function<void()> work);
