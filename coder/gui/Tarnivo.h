#pragma once
// The coder's window: a path or mask, a password, and Code / Cipher.

#include <QDialog>
#include <QString>

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qn::coder {

class TfrmInfoCode;

// A dialog underneath so that Enter presses the default button. Its boxes
// and its beep go through the installed Ui.
class TForm1 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  void SetInfoWindow(TfrmInfoCode* info) { frmInfoCode_ = info; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void btnSelFlesClick();
  void MaskEdit1Exit();
  void btnCodeClick();
  void btnCipherClick();
  void btnCancelClick();
  void btnInfoClick();

  // Places the controls on their grid, enlarged as a whole when the font
  // needs more room than the grid gives any of their texts.
  void PlaceControls();

  // Steps shared by both runs; false when the run must not start.
  bool PrepareWindowRun(bool hideDone, std::string& mask);
  void RunFinished();
  template <typename Run>
  bool Guarded(Run run);

  QLineEdit* edtPathNameExt;
  QPushButton* btnSelFles;
  QLineEdit* MaskEdit1;
  QLabel* StaticText1;
  QPushButton* btnCode;
  QPushButton* btnCancel;
  QPushButton* btnCipher;
  QCheckBox* chxSubdir;
  QPushButton* btnInfo;
  QLabel* lblDone;
  QFileDialog* OpenDialog1;
  TfrmInfoCode* frmInfoCode_ = nullptr;
};

}  // namespace qn::coder
