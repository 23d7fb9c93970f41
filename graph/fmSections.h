#pragma once
// The section buffers: the store dialog and the overwrite window.

#include <QDialog>
#include <array>

#include "graph/core/SectionCommands.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qn {

class TfrmStoreSection : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmStoreSection(QWidget* owner);
  ~TfrmStoreSection() override;

  QLabel* lblStoreSections = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnHelp = nullptr;
  std::array<QCheckBox*, kSectionBufferCount> Boxes{};  // chkSecBuff0 .. chkSecBuff9

  void chkSecBuff1Click(int i);
  void btnOKClick();
  void btnHelpClick();

 private:
  bool creating_ = false;
};

// Modeless and on top of the graph window; frees itself when closed.
class TfrmSecOverwrite : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmSecOverwrite(QWidget* owner);
  ~TfrmSecOverwrite() override;

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QCheckBox* chxMerge = nullptr;
  std::array<QRadioButton*, kSectionBufferCount> Buttons{};  // rdbSecBuff0 .. rdbSecBuff9

  void btnOKClick();
  void btnCancelClick();
  void chxMergeClick();

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Near the top right corner of the screen, clear of what the user
  // watches in the owner's window while placing the section.
  void PlaceBeside(const QWidget* owner);
  int previewCount_ = 0;
};

extern TfrmStoreSection* frmStoreSection;
// The open overwrite window, or nullptr.
extern TfrmSecOverwrite* frmSecOverwrite;

}  // namespace qn
