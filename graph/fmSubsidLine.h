#pragma once
// The subsidiary-line dialog: nine horizontal helper lines of the active
// slot, each with its tick and its level.

#include <QDialog>
#include <array>
#include <cstdint>

#include "graph/core/StyleCommands.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qn {

class TFrmSubsidLine : public QDialog {
  Q_OBJECT
 public:
  TFrmSubsidLine(QWidget* owner, int32_t slot);

  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // Rows 1..9.
  QCheckBox* Line(int k) const { return chxLines[k]; }
  QLineEdit* Level(int k) const { return edtLines[k]; }

  // Ticks and levels from the slot's table.
  void Fill(const SubsidLineFields& fields);
  void btnOKClick();
  void btnCancelClick();
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormCreate();
  std::array<QCheckBox*, 10> chxLines{};
  std::array<QLineEdit*, 10> edtLines{};
  int32_t slot_;
};

}  // namespace qn
