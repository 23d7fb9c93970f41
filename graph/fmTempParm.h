#pragma once
// The temperature parameter dialog: edits TempParms and the analysis slot's
// result file, and proposes parameters from one event between F4 and F5.

#include <QDialog>

#include "graph/core/TempParmCore.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qn {

class TfrmTempParm : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmTempParm(QWidget* owner);

  QLineEdit* edtDropGradient = nullptr;
  QLineEdit* edtAsySlope = nullptr;
  QLineEdit* edtAsyPoints = nullptr;
  QLineEdit* edtTolerance = nullptr;
  QLineEdit* edtSEDrop = nullptr;
  QLineEdit* edtLevel = nullptr;
  QLineEdit* edtWinSize = nullptr;
  QComboBox* cbxEventHandle = nullptr;
  QComboBox* cbxDetEnd = nullptr;
  QCheckBox* chxShowBaseline = nullptr;
  QCheckBox* cbxDrawAsymptote = nullptr;
  QLineEdit* edtResFile = nullptr;
  QLineEdit* edtCurrSquareError = nullptr;
  QLabel* lblTolerance = nullptr;
  QPushButton* btnProposal = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnCancel = nullptr;

  // Fills the fields from TempParms and the result file.
  void FormCreate();
  void cbxDetEndChange();
  void btnOKClick();
  void btnCancelClick();
  void btnHelpClick();
  void btnProposalClick();

  // Esc and the close box answer like Cancel.
  void reject() override;

 private:
  TempParmFields Fields() const;
};

// The dialog while it is open, or nullptr.
extern TfrmTempParm* frmTempParm;

}  // namespace qn
