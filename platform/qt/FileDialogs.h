#pragma once
// The program's file dialogs: Qt's own on every desktop, opened at a size
// that shows the names of its places and of its columns in full.

class QFileDialog;
class QWidget;

namespace qn {

// Qt's file dialog (not the desktop's) owned by parent, for saving or for
// opening, taking names of files that do not exist yet.
QFileDialog* MakeFileDialog(QWidget* parent, bool save);

// Widens the side bar to its longest place, every column to its title and
// the dialog to hold them, within the screen it opens on.
void FitFileDialog(QFileDialog& dialog);

}  // namespace qn
