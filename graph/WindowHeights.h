#pragma once
// The View > Win height command's dialog.

class QWidget;

namespace qn {

// Shows the window-height dialog owned by window with one scroll bar per
// slot; after OK the slots' weights are stored and the panes laid out again
// (true). Cancel changes nothing (false).
bool ChangeWindowHeights(QWidget* window);

}  // namespace qn
