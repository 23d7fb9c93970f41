#pragma once
// The export dialogs: which section, which channels, which file and, for
// binary files, the two header comments. The binary dialog is also the one
// the close question of the graph window offers.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "graph/core/ExportCommands.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qn {

class TfrmExportText : public QDialog {
  Q_OBJECT
 public:
  // slot: the channel "&Active channel" means; -1 for the active slot.
  explicit TfrmExportText(QWidget* owner, int32_t slot = -1);

  QGroupBox* rgrSection = nullptr;
  QGroupBox* rgrChannel = nullptr;
  QButtonGroup* sectionItems = nullptr;
  QButtonGroup* channelItems = nullptr;
  QLineEdit* edtfName = nullptr;
  QPushButton* btnExportFile = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;

  // The Browse button's save dialog; tests replace it. nullopt on Cancel.
  std::function<std::optional<std::string>(const std::string& current)> saveDialog;

  void FormActivate();
  virtual void btnOKClick();
  void btnCancelClick();
  virtual void btnHelpClick();
  void btnExportFileClick();

  void reject() override;

 protected:
  TfrmExportText(QWidget* owner, int32_t slot, bool binary);
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  ExportRequest Request() const;
  void FormCreate();

  int32_t slot_;
  bool binary_;
  bool shownOnce_ = false;
  QWidget* extra_ = nullptr;  // where the binary dialog puts its controls
};

class TfrmExportBin : public TfrmExportText {
  Q_OBJECT
 public:
  explicit TfrmExportBin(QWidget* owner, int32_t slot = -1);

  QLineEdit* edtHeadCmt1 = nullptr;
  QLineEdit* edtHeadCmt2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* btnSameComment = nullptr;
  QLabel* lblSameComment = nullptr;
  QPushButton* btnAccept = nullptr;

  void btnOKClick() override;
  void btnHelpClick() override;
  void rgrChannelClick();
  void btnSameCommentClick();
  void btnAcceptClick();
};

}  // namespace qn
