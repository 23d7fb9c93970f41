#pragma once
// The general confirmation: a memo with the caller's text and buttons the
// caller renames (OK 1, Aux 7, Cancel 2).

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace qn {

class TfrmMessDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmMessDialog(QWidget* owner = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAux = nullptr;  // hidden unless the caller shows it
  QPushButton* btnCancel = nullptr;

  void btnOKClick();      // 1
  void btnCancelClick();  // 2
  void btnAuxClick();     // 7

  // Esc and the close box press Cancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceControls();
};

// The dialog while it is shown; null otherwise.
extern TfrmMessDialog* frmMessDialog;

// Creates the dialog owned by owner, renames the buttons (an empty aux
// caption keeps Aux hidden), puts one memo line per line, shows it modally
// and answers its modal result.
int ShowMessDialog(QWidget* owner, const std::vector<std::string>& lines, const std::string& okCaption,
                   const std::string& auxCaption, const std::string& cancelCaption);

}  // namespace qn
