#pragma once
// "Activated" in the program's sense: a window becomes active after another
// of the program's own windows was active. The help viewer, boxes, input
// boxes and file dialogs closing, or a switch back from another
// application, don't count.

class QWidget;

namespace qn {

// Marks a top-level window as one of the program's own windows.
void MarkProgramWindow(QWidget* window);
// Marks the help viewer: never the window a box or dialog is modal to, so it
// stays usable while they are up, and leaving it activates nothing.
void MarkHelpViewer(QWidget* window);
bool IsHelpViewer(const QWidget* window);
// Starts watching activations (once, after QApplication exists).
void InstallActivationTracker();
// True when this activation of window follows another program window (or is
// its first activation).
bool CountsAsActivation(QWidget* window);
// The window a box is modal to: the active window, or, while the help
// viewer (or another application) is active, the shown window that was
// active before it. Null when there is none.
QWidget* BoxOwner();

}  // namespace qn
