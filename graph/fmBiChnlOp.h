#pragma once
// Two-channel operations (add, subtract, abs) and the slot choice of the
// channel-against-channel plot with its colour rule.

#include <QDialog>

#include "graph/core/ProcessCommands.h"

class QColorDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qn {

class TfrmBiChannel : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmBiChannel(QWidget* owner);
  ~TfrmBiChannel() override;

  QLabel* lblChnl1 = nullptr;
  QLineEdit* edtChnl1 = nullptr;
  QLabel* lblChnl1Name = nullptr;
  QLabel* lblChnl2 = nullptr;
  QLineEdit* edtChnl2 = nullptr;
  QLabel* lblChnl2Name = nullptr;
  QLabel* lblChnlResult = nullptr;
  QLineEdit* edtChnlResult = nullptr;
  QLabel* lblChnl3Name = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* edtChanThr = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* edtThr = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* BitBtnColor1 = nullptr;
  QPushButton* BitBtnColor2 = nullptr;
  QPushButton* BitBtnColCircle = nullptr;
  QColorDialog* ColorDialog1 = nullptr;
  QLabel* StaticText1 = nullptr;
  QLabel* StaticText2 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;

  // Captions and visibility for BiChannelMode (the menu commands set it
  // before they show the dialog).
  void ApplyMode(int32_t mode);

  void btnOKClick();
  void btnCancelClick();
  void btnHelpClick();
  void BitbtnColor1Click();
  void BitBtnColor2Click();
  void BitBtnColCircleClick();
  void edtChnl1Exit(QLineEdit* edit);

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The colour dialog's choice, or false when it was cancelled.
  bool PickColour(TColor& colour);
  void SetFontColour(QPushButton* button, TColor colour);

  TColor colour1_ = 0, colour2_ = 0, colCircle_ = 0;
};

extern TfrmBiChannel* frmBiChannel;

}  // namespace qn
