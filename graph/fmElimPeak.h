/*
 * Declares the dialog whose public widgets hold the mode and its parameters. The private Fields
 * bundles them into the ElimPeaksFields that RunElimPeaks takes, and showEvent reruns the mode's
 * enable rule at each show.
 */
#pragma once
// Peak elimination over the working section of the active slot.

#include <QDialog>

#include "graph/core/ProcessCommands.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qn {

class TfrmElimPeaks : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmElimPeaks(QWidget* owner);
  ~TfrmElimPeaks() override;

  QRadioButton* rboHighLow = nullptr;
  QRadioButton* rboUserDefined = nullptr;
  QRadioButton* rboReplSmallValues = nullptr;
  QLineEdit* edtAmpl = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* edtLength = nullptr;
  QLabel* lblLenght = nullptr;
  QComboBox* cbxRelator = nullptr;
  QLineEdit* edtSmallVal = nullptr;
  QLabel* lblBy = nullptr;
  QLineEdit* edtReplBy = nullptr;
  QCheckBox* chxInterpol = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;

  void rboClick();
  void chxInterpolClick();
  void btnOKClick();
  void btnCancelClick();
  void btnHelpClick();

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ElimPeaksFields Fields() const;
};

// Set by the constructor, and reset by the destructor only while it still points to that instance.
extern TfrmElimPeaks* frmElimPeaks;

}  // namespace qn
