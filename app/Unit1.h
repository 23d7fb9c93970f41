#pragma once
// The main dialog: where the user describes the recording and presses Start.

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/QNglobal.h"

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;

namespace qn {

// What a file dialog of the main dialog is asked for.
struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string fileName;  // proposed name, may be empty
  std::string folder;    // initial folder, may be empty
};
// The chosen file, or nothing when the user cancelled.
using FileDialogHook = std::function<std::optional<std::string>(const FileDialogRequest&)>;

// The 24 controls of one channel page, in their documented order.
struct ChannelPageControls {
  QPushButton* btnFName = nullptr;
  QLineEdit* EditfName = nullptr;
  QLabel* lblSampRate = nullptr;
  QLineEdit* EditSI = nullptr;
  QLabel* lblStartTime = nullptr;
  QDateEdit* dtpStartDate = nullptr;
  QTimeEdit* dtpStartTime = nullptr;
  QRadioButton* rbBinary = nullptr;
  QRadioButton* rbText = nullptr;
  QGroupBox* gboFormat = nullptr;
  QLabel* lblHeader = nullptr;
  QLabel* lblColumn = nullptr;
  QLabel* lblSeparator = nullptr;
  QLineEdit* EditHead = nullptr;
  QLineEdit* EditColumn = nullptr;
  QComboBox* cbxSeparator = nullptr;
  QCheckBox* chxIgnoreEmpty = nullptr;
  QCheckBox* chxReadHeader = nullptr;
  QGroupBox* gboScaling = nullptr;
  QLabel* lblMin = nullptr;
  QLabel* lblMax = nullptr;
  QLineEdit* EditMin = nullptr;
  QLineEdit* EditMax = nullptr;
  QCheckBox* chxAutoScaling = nullptr;
};

// The decimal and degree edits of one co-ordinate box.
struct CoordControls {
  QLabel* lblLon = nullptr;
  QLabel* lblLat = nullptr;
  QLineEdit* edtLon = nullptr;
  QLineEdit* edtLat = nullptr;
  std::array<QLineEdit*, 3> lonDms{};  // degrees, minutes, seconds
  std::array<QLineEdit*, 3> latDms{};
};

class TForm1 : public QDialog {
  Q_OBJECT
 public:
  // programFolder: where the settings of the previous run live; empty means
  // the folder of the running executable.
  explicit TForm1(QWidget* parent = nullptr, const std::string& programFolder = {});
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
  CoordControls StartCoord;
  CoordControls EndCoord;
  QLineEdit* edtCmt1 = nullptr;
  QLineEdit* edtCmt2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lblLoadCount = nullptr;  // the text loader's count while Start runs

  std::array<QWidget*, kSlotCount> ChannelSheets{};
  std::array<ChannelPageControls, kSlotCount> ChannelPages{};
  QPushButton* ButtCopyNames = nullptr;
  QPushButton* ButtCountUpNames = nullptr;
  QPushButton* ButtCopySI = nullptr;
  QPushButton* ButtCopyTime = nullptr;
  QPushButton* ButtCopyFormat = nullptr;
  QPushButton* ButtCopyScale = nullptr;
  QPushButton* ButtCountUpCol = nullptr;

  // Open and save dialogs; tests replace them.
  FileDialogHook fileDialog;
  // Creates the graph window owned by this dialog and shows it modeless; the
  // window deletes itself when it closes. Returns it, or nullptr when it could
  // not be opened. The graph window module installs its own.
  std::function<QWidget*(TForm1&)> openGraphWindow;
  // The graph window while it is open, else nullptr.
  QWidget* GraphWindow() const;
  bool GraphWindowOpen() const { return GraphWindow() != nullptr; }
  // Locks the channel pages and the setup-file controls while a graph window
  // shows the recording, and unlocks them after it.
  void UpdateGraphWindowLock();

  // Transfer between the dialog and the settings.
  void SettingsToDialog();
  // Only the controls the graph window keeps locked: the settings it may change.
  void LockedSettingsToDialog();
  // False after the conversion error of a text that is no number; the slots
  // before it have been read back.
  bool DialogToSettings();
  void ChannelToPage(int slot);
  bool PageToChannel(int slot);
  void MarkFileToCreate(int slot);
  double StrToFloatChecked(const QString& text);
  void CheckFormatFields(int slot);
  void ReadScalingFields(int slot);
  void EnableFormatControls(int slot);

  void FormActivate();
  void ButtonStartClick();
  void ButtonHelpClick();
  void ButtonCloseClick();
  void ShakeWindow();
  // Keeps the graph window Start opened, locking the pages while it is open.
  void AdoptGraphWindow(QWidget* window);

  // General page.
  void btnCfgFileClick();
  void EditCfgfNameExit();
  void btnSaveConfigClick();
  void CoordDecimalExit(bool end, bool latitude);
  void CoordDmsExit(bool end, bool latitude);

  // Channel pages.
  void btnFNameClick(int slot);
  void EditfNameChange(int slot);
  void EditSIExit(int slot);
  void DateExit(int slot);
  void RadButt2Click(int slot) { EnableFormatControls(slot); }
  void EditHeadExit(int slot) { CheckFormatFields(slot); }
  void EditMinExit(int slot);
  void EditMaxExit(int slot);

  // Copy and count buttons of the first channel page.
  void ButtCopyNamesClick();
  void ButtCountUpNamesClick();
  void ButtCountUpColClick();
  void ButtCopySIClick();
  void ButtCopyTimeClick();
  void ButtCopyFormatClick();
  void ButtCopyScaleClick(Qt::MouseButton button);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void BuildForm();
  void BuildGeneralPage();
  void BuildCoordBox(QGroupBox* box, CoordControls& c, bool end);
  void BuildChannelPages();
  void BuildChannelPage(int slot);
  void BuildCopyButtons();
  void FormCreate(const std::string& programFolder);
  void FormClose();
  std::optional<std::string> AskFile(const FileDialogRequest& request);

  bool filled_ = false;  // by the first activation
  bool launched_ = false;
  bool closed_ = false;
  QPointer<QWidget> graphWindow_;
};

extern TForm1* Form1;

}  // namespace qn
