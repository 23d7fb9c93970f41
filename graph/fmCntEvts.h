#pragma once
// The count-events dialog: the threshold and the optional results file of
// Count Events. It lives as long as the program, so its fields keep their
// last values from one count to the next.

#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qn {

class TfrmCntEvts : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCntEvts(QWidget* parent = nullptr);

  QLabel* lblThreshold = nullptr;
  QLineEdit* edtThreshold = nullptr;
  QCheckBox* CbxStoreRes = nullptr;
  QPushButton* btnResFile = nullptr;
  QLineEdit* edtfName = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnCancel = nullptr;
  QFileDialog* SaveDialog1 = nullptr;

  // Read by Count Events.
  std::string ResultFile;  // chosen with "Results to"; empty until chosen
  double Threshold = 0.0;  // taken at OK

  // Runs the save dialog: the chosen name, or empty. Tests replace it.
  std::function<std::string()> runSaveDialog;

  void FormCreate();
  void CbxStoreResClick();
  void btnResFileClick();
  void btnOKClick();
  void btnCancelClick();
  void btnHelpClick();

  void reject() override;
};

// Created at program start, after the main dialog; nullptr before.
extern TfrmCntEvts* frmCntEvts;

}  // namespace qn
