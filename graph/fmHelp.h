#pragma once
// The one help viewer: a modeless window that stays on top and shows a help
// page or a picture of the help folder, one at a time, beside the dialogs
// it explains.

#include <QWidget>
#include <string>

class QLabel;
class QScrollArea;
class QTextEdit;

namespace qn {

class QtUi;

class TfrmHelp : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmHelp(QWidget* parent = nullptr);

  QTextEdit* RichEdit1 = nullptr;
  QScrollArea* ImageBox = nullptr;  // scrolls Image1
  QLabel* Image1 = nullptr;

  // Both take the full file name; the viewer takes its place and caption
  // even when the file cannot be read (the user is told).
  void ShowTextFile(const std::string& fileName);
  void ShowBitmapFile(const std::string& fileName);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Place(double leftFraction, const std::string& fileName);
  // Moves the viewer off every open dialog, narrower where it must be,
  // and moves the dialogs aside where even that leaves no room.
  void KeepClear();
  void ShowNow();
};

// The program's viewer, from InstallHelpViewer until ReleaseHelpViewer.
extern TfrmHelp* frmHelp;

// Creates the viewer and lets the program's Ui show help pages in it.
void InstallHelpViewer(QtUi& ui);
void ReleaseHelpViewer();

}  // namespace qn
