#pragma once
// The question about a file that already exists: append, overwrite or cancel.

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace qn {

class QtUi;

class TfrmAppendOverwrite : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAppendOverwrite(QWidget* parent = nullptr);

  QLabel* lblMessage = nullptr;
  QPushButton* btnAppend = nullptr;
  QPushButton* btnOverwrite = nullptr;
  QPushButton* btnCancel = nullptr;

  void btnAppendClick();     // 1
  void btnOverwriteClick();  // 7
  void btnCancelClick();     // 2

  // Esc and the close box answer like Cancel.
  void reject() override;
};

// Shows the question with the caller's message, without owner: 1 Append,
// 7 Overwrite, 2 Cancel.
int AskAppendOverwriteDialog(const std::string& message);

// Lets the program's Ui ask the Append/Overwrite question and the general
// confirmation through the real dialogs.
void InstallGraphDialogs(QtUi& ui);

}  // namespace qn
