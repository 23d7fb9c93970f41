#pragma once
// "Activated" in the program's sense: a window becomes active after another
// of the program's own windows was active. Boxes, input boxes and file
// dialogs closing, or a switch back from another application, don't count.

class QWidget;

namespace qn {

// Marks a top-level window as one of the program's own windows.
void MarkProgramWindow(QWidget* window);
// Starts watching activations (once, after QApplication exists).
void InstallActivationTracker();
// True when this activation of window follows another program window (or is
// its first activation).
bool CountsAsActivation(QWidget* window);

}  // namespace qn
