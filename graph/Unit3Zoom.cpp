// The x-Zoom, y-Zoom and Baseline menus of the graph window.

#include <QAction>

#include "graph/Unit3.h"
#include "graph/core/ZoomCommands.h"

namespace qn {
namespace {

// The items whose marks the x-Zoom menu keeps, indexed like XZoomItem.
constexpr const char* kMarkedItems[kZoomMarkCount] = {"mniLeftBorder", "mniRightBorder", "mniBothBorders",
                                                      "mniLeftCursor", "mniRightCursor", "mniBothCursors"};

}  // namespace

// The marks of the six checkable items are read into an array, XZoomCommand may change them, and
// they are written back, so the command alone decides every mark; because Qt toggles a checkable
// item before emitting triggered, the marks read already include that toggle, and setting them
// back undoes it unless the command keeps it.
void TForm3::XZoom(int item) {
  ZoomMarks marks{};
  // The index k is both the kMarkedItems position and the mark index, so the table's order must
  // match the first six XZoomItem values.
  for (int k = 0; k < kZoomMarkCount; ++k) marks[k] = MenuItem(kMarkedItems[k])->isChecked();
  XZoomCommand(static_cast<XZoomItem>(item), marks);
  // A checkable item toggles itself when triggered; the command decides.
  for (int k = 0; k < kZoomMarkCount; ++k) MenuItem(kMarkedItems[k])->setChecked(marks[k]);
}

void TForm3::mniLeftBorderClick() { XZoom(static_cast<int>(XZoomItem::LeftBorder)); }
void TForm3::mniRightBorderClick() { XZoom(static_cast<int>(XZoomItem::RightBorder)); }
void TForm3::mniBothBordersClick() { XZoom(static_cast<int>(XZoomItem::BothBorders)); }
void TForm3::mniLeftCursorClick() { XZoom(static_cast<int>(XZoomItem::LeftCursor)); }
void TForm3::mniRightCursorClick() { XZoom(static_cast<int>(XZoomItem::RightCursor)); }
void TForm3::mniBothCursorsClick() { XZoom(static_cast<int>(XZoomItem::BothCursors)); }
// This item and the ones below have no mark kept; only the six items in kMarkedItems do.
void TForm3::mniBordandCursorsClick() { XZoom(static_cast<int>(XZoomItem::BordAndCursors)); }
void TForm3::mniCursintoBordersClick() { XZoom(static_cast<int>(XZoomItem::CursIntoBorders)); }
void TForm3::mniBordersaroundCursClick() { XZoom(static_cast<int>(XZoomItem::BordToCursors)); }
void TForm3::mniLeftBCursorClick() { XZoom(static_cast<int>(XZoomItem::LeftBCursor)); }
void TForm3::mniRightBCursorClick() { XZoom(static_cast<int>(XZoomItem::RightBCursor)); }
void TForm3::mniBothBCursClick() { XZoom(static_cast<int>(XZoomItem::BothBCursor)); }
void TForm3::mniBCursIntoBordClick() { XZoom(static_cast<int>(XZoomItem::BCursIntoBorders)); }
void TForm3::mniShCurinBordes1Click() { XZoom(static_cast<int>(XZoomItem::ShCurInBorders)); }

void TForm3::mniyZoomNumClick() { YZoomNumerical(); }
// Zoom in and out pass sign pairs of opposite sign, and the two shifts pass equal signs, all to
// one step routine.
void TForm3::mniZoomInClick() { YZoomStep(-1, 1); }
void TForm3::mniZoomOutClick() { YZoomStep(1, -1); }
void TForm3::mniShiftUpClick() { YZoomStep(1, 1); }
void TForm3::mniShiftDnClick() { YZoomStep(-1, -1); }

// Each Baseline item passes its own BaselineItem to one command.
void TForm3::mniMeanF4F5Click() { BaselineCommand(BaselineItem::MeanF4F5); }
void TForm3::mniMeanF4F5pClick() { BaselineCommand(BaselineItem::MeanF4PlusF5); }
void TForm3::mniAtF4Click() { BaselineCommand(BaselineItem::AtF4); }
void TForm3::mniAtF5Click() { BaselineCommand(BaselineItem::AtF5); }
void TForm3::mniNumBaseClick() { BaselineCommand(BaselineItem::Numerical); }
void TForm3::mniIncrBaseClick() { BaselineCommand(BaselineItem::Increment); }
void TForm3::mniDecrBaseClick() { BaselineCommand(BaselineItem::Decrement); }

}  // namespace qn
