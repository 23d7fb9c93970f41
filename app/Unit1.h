#pragma once
// The main dialog: where the user describes the recording and presses Start.

#include <QDialog>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace qn {

class TForm1 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // False when creation failed: the program then ends without running the close handler.
  bool Launched() const { return launched_; }

  QPushButton* ButtonStart = nullptr;
  QPushButton* ButtonHelp = nullptr;
  QPushButton* ButtonClose = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QPushButton* btnCfgFile = nullptr;
  QPushButton* btnSaveConfig = nullptr;
  QLineEdit* EditCfgfName = nullptr;
  QGroupBox* gboStartCoord = nullptr;
  QGroupBox* gboEndCoord = nullptr;
  QLineEdit* edtCmt1 = nullptr;
  QLineEdit* edtCmt2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;

  void FormActivate();
  void ButtonStartClick();
  void ButtonHelpClick();
  void ButtonCloseClick();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void BuildForm();
  void BuildGeneralPage();
  void FormCreate();
  void FormClose();

  bool launched_ = false;
  bool closed_ = false;
};

extern TForm1* Form1;

}  // namespace qn
