#pragma once
// The dialog in which the user sets the height weights of the panes.

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace qn {

class TFormChgeWinHeight : public QDialog {
  Q_OBJECT
 public:
  explicit TFormChgeWinHeight(QWidget* owner = nullptr);

  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QLabel* StaticText1 = nullptr;  // "0"
  QLabel* StaticText2 = nullptr;  // "max"
  // Made by the caller: [0..2] one horizontal scroll bar per slot (0..10),
  // [3..5] one label per slot. Owned by the dialog.
  std::array<QWidget*, 6> WeightControls{};

  // Every present slot takes the position of its scroll bar as its weight; 1.
  void btnOKClick();
  // 2; no weight changes.
  void btnCancelClick();

  // Esc and the close box answer like Cancel.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace qn
