#pragma once
// Where the program's windows go: wholly on the screen, title bar and frame
// included, and clear of the windows the user needs to see beside them.

#include <QMargins>
#include <QRect>
#include <optional>
#include <vector>

class QWidget;

namespace qn {

// frame moved into area; a frame larger than area keeps its top left
// corner in it, so its title bar can still be grabbed.
QRect FitInto(const QRect& frame, const QRect& area);

// The place in area nearest to want (same size) that overlaps none of
// avoid; nothing when there is none.
std::optional<QRect> PlaceClear(const QRect& want, const std::vector<QRect>& avoid, const QRect& area);

// Frames for a window beside another, in area: the window where its frame,
// put to the right of the other's, is clear of it as it is or nearest to
// that; else narrowed to the room beside the other, at least least wide,
// the other moved to the screen's edge first when neither side has that.
struct SideBySide {
  QRect window, other;
};
SideBySide BesideFrames(const QRect& window, const QRect& other, const QRect& area, int least);

// What the window manager puts around window: its own frame once known,
// before that the frame of the program's other windows, or a likely one.
QMargins FrameMargins(const QWidget* window);
// The window's rectangle with its frame, on the desktop.
QRect FrameRect(const QWidget* window);
// Places the window so that its frame is frame (its size less the frame
// becomes the window's size).
void SetFrameRect(QWidget* window, const QRect& frame);
// The part of the window's screen that windows may take.
QRect ScreenArea(const QWidget* window);

// Moves a top-level window wholly into its screen's area.
void KeepOnScreen(QWidget* window);
// Places a top-level window beside the window other by BesideFrames, so
// that neither covers the other (other moved only where it must make room).
void PlaceBeside(QWidget* window, QWidget* other, int least);
// Centres a top-level window over the rectangle over (a window's frame, or
// a screen area), as far as it stays wholly on the screen.
void CentreOn(QWidget* window, const QRect& over);
// Centres it over its owner's window, or the screen when it has none.
void CentreOverOwner(QWidget* window);

// From now on every top-level window of the program is kept on the screen
// each time it is shown; a dialog that was not placed is centred over its
// window (or the screen) first.
void InstallWindowPlacement();

}  // namespace qn
