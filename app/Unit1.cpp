#include "app/Unit1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <memory>
#include <utility>

#include "app/ControlEvents.h"
#include "app/Unit1Parts.h"
#include "engine/QNBanks.h"
#include "engine/QNInitial.h"
#include "engine/QNTools.h"
#include "engine/QNglobal.h"
#include "graph/ByteLimit.h"
#include "graph/FitText.h"
#include "platform/FileNames.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/Activation.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/QtUi.h"

namespace qn {

TForm1* Form1 = nullptr;

namespace form1 {

QString RegionalFloat(double x) { return ToQ(FloatToStr(x, DecimalSeparator)); }

}  // namespace form1

using form1::Make;
using form1::RegionalFloat;

namespace {

constexpr int kMainWidth = 591;
constexpr int kMainHeight = 522;
constexpr TColor kActivationGreen = 0x008000;

std::optional<std::string> RunFileDialog(QWidget* parent, const FileDialogRequest& r) {
  // The open dialog takes names of files that do not exist yet (a file to create).
  std::unique_ptr<QFileDialog> owned(MakeFileDialog(parent, r.save));
  QFileDialog& dlg = *owned;
  dlg.setWindowTitle(ToQ(r.title));
  dlg.setWindowModality(Qt::WindowModal);
  if (!r.folder.empty()) dlg.setDirectory(ToQ(r.folder));
  if (!r.fileName.empty()) dlg.selectFile(ToQ(r.fileName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return FromQ(dlg.selectedFiles().first());
}

}  // namespace

TForm1::TForm1(QWidget* parent, const std::string& programFolder) : QDialog(parent) {
  Form1 = this;
  setObjectName("TForm1");
  MarkProgramWindow(this);
  fileDialog = [this](const FileDialogRequest& r) { return RunFileDialog(this, r); };
  FormCreate(programFolder);
}

TForm1::~TForm1() {
  // A graph window closed but not yet deleted goes down with the children,
  // after this body: it must not call back into what is left of the dialog.
  for (QObject* child : children()) child->disconnect(this);
  if (QWidget* g = graphWindow_.data()) {
    g->removeEventFilter(this);
    g->disconnect(this);
    delete g;
  }
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildForm() {
  setWindowTitle("Quarnel - Main Dialog");
  QFont f = font();
  f.setPixelSize(11);
  setFont(f);
  resize(kMainWidth, kMainHeight);
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  PageControl1 = Make<QTabWidget>(this, "PageControl1", 0, 0, 583, 400);
  ButtonStart = Make<QPushButton>(this, "ButtonStart", 72, 448, 75, 25);
  ButtonStart->setText("Start");
  ButtonStart->setDefault(true);
  ButtonHelp = Make<QPushButton>(this, "ButtonHelp", 264, 448, 75, 25);
  ButtonHelp->setText("&Help");
  ButtonClose = Make<QPushButton>(this, "ButtonClose", 480, 448, 75, 25);
  ButtonClose->setText("&Close");
  lblLoadCount = Make<QLabel>(this, "lblLoadCount", 10, 450, 60, 16);
  setTabOrder(PageControl1, ButtonStart);
  setTabOrder(ButtonStart, ButtonHelp);
  setTabOrder(ButtonHelp, ButtonClose);
  connect(ButtonStart, &QPushButton::clicked, this, &TForm1::ButtonStartClick);
  connect(ButtonHelp, &QPushButton::clicked, this, &TForm1::ButtonHelpClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TForm1::ButtonCloseClick);
  BuildGeneralPage();
}

void TForm1::BuildGeneralPage() {
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  PageControl1->addTab(TabSheet1, "General ");
  btnCfgFile = Make<QPushButton>(TabSheet1, "btnCfgFile", 24, 16, 105, 22);
  btnCfgFile->setText("&Read config. file");
  btnCfgFile->setToolTip("Load Settings");
  connect(btnCfgFile, &QPushButton::clicked, this, &TForm1::btnCfgFileClick);
  btnSaveConfig = Make<QPushButton>(TabSheet1, "btnSaveConfig", 168, 16, 97, 25);
  btnSaveConfig->setText("&Save in config file");
  btnSaveConfig->setToolTip("Store current settings ");
  connect(btnSaveConfig, &QPushButton::clicked, this, &TForm1::btnSaveConfigClick);
  EditCfgfName = Make<QLineEdit>(TabSheet1, "EditCfgfName", 24, 48, 401, 21);
  OnExit(EditCfgfName, [this] { EditCfgfNameExit(); });
  OnEnterKey(EditCfgfName, [this] { btnCfgFileClick(); });
  gboStartCoord = Make<QGroupBox>(TabSheet1, "gboStartCoord", 24, 88, 465, 89);
  gboStartCoord->setTitle("Start Co-ordinates");
  gboStartCoord->setToolTip("Where did the animal start");
  BuildCoordBox(gboStartCoord, StartCoord, false);
  gboStartCoord->hide();
  gboEndCoord = Make<QGroupBox>(TabSheet1, "gboEndCoord", 24, 200, 465, 89);
  gboEndCoord->setTitle("End Co-ordinates");
  gboEndCoord->setToolTip("End of Route ");
  BuildCoordBox(gboEndCoord, EndCoord, true);
  gboEndCoord->hide();
  edtCmt1 = Make<QLineEdit>(TabSheet1, "edtCmt1", 24, 312, 465, 21);
  edtCmt1->setToolTip("Your comments, notes to this session/data ");
  edtCmt2 = Make<QLineEdit>(TabSheet1, "edtCmt2", 24, 336, 465, 21);
  edtCmt2->setToolTip("Your comment to this session/data");
  LimitToBytes(edtCmt1, kTextFieldBytes);
  LimitToBytes(edtCmt2, kTextFieldBytes);
  Label1 = Make<QLabel>(TabSheet1, "Label1", 496, 320, 60, 13);
  Label1->setText("Comment");
  Label2 = Make<QLabel>(TabSheet1, "Label2", 496, 344, 60, 13);
  Label2->setText("Comment");
}

void TForm1::BuildCoordBox(QGroupBox* box, CoordControls& c, bool end) {
  c.lblLon = Make<QLabel>(box, end ? "lblEndLon" : "lblLongitude", 16, 28, 60, 13);
  c.lblLon->setText("Longitude");
  c.lblLon->setToolTip("West : neg. values");
  c.lblLat = Make<QLabel>(box, end ? "lblEndLat" : "lblLatitude", 16, 60, 60, 13);
  c.lblLat->setText("Latitude");
  c.lblLat->setToolTip("South : neg. values");
  c.edtLon = Make<QLineEdit>(box, end ? "edtEndLon" : "edtLon", 88, 24, 81, 21);
  c.edtLat = Make<QLineEdit>(box, end ? "edtEndLat" : "edtLat", 88, 56, 81, 21);
  static const char* const kStartLon[] = {"edtLonDeg", "edtLonMin", "edtLonSec"};
  static const char* const kStartLat[] = {"edtLatDeg", "edtLatMin", "edtLatSec"};
  static const char* const kEndLon[] = {"edtEndLonDeg", "edtEndLonMin", "edtEndLonSec"};
  static const char* const kEndLat[] = {"edtEndLatDeg", "edtEndLatMin", "edtEndLatSec"};
  static const char* const kLonHints[] = {"degree", "minutes", "seconds"};
  static const char* const kShortHints[] = {"deg", "min", "sec"};
  for (int k = 0; k < 3; ++k) {
    c.lonDms[k] = Make<QLineEdit>(box, end ? kEndLon[k] : kStartLon[k], 288 + 48 * k, 24, 33, 21);
    c.lonDms[k]->setToolTip(end ? kShortHints[k] : kLonHints[k]);
    c.latDms[k] = Make<QLineEdit>(box, end ? kEndLat[k] : kStartLat[k], 288 + 48 * k, 56, 33, 21);
    c.latDms[k]->setToolTip(kShortHints[k]);
    OnExit(c.lonDms[k], [this, end] { CoordDmsExit(end, false); });
    OnExit(c.latDms[k], [this, end] { CoordDmsExit(end, true); });
  }
  OnExit(c.edtLon, [this, end] { CoordDecimalExit(end, false); });
  OnExit(c.edtLat, [this, end] { CoordDecimalExit(end, true); });
}

void TForm1::FormCreate(const std::string& programFolder) {
  try {
    BuildForm();
    // Kind 3 keeps both co-ordinate boxes hidden.
    SetDefaultSettings(programFolder.empty() ? FromQ(QCoreApplication::applicationDirPath()) : programFolder);
    setWindowTitle("Quarnel Stom. Temp. Analysis, Main Dialog");
    BuildChannelPages();
    // The design's pixels assume a narrower font than the platform's.
    WidenToText(this);
    for (const ChannelPageControls& p : ChannelPages) {
      const int right = p.dtpStartDate->geometry().right() + 7;
      if (p.dtpStartTime->x() < right) p.dtpStartTime->move(right, p.dtpStartTime->y());
      const std::pair<QWidget*, QWidget*> named[] = {
          {p.lblSampRate, p.EditSI},   {p.lblStartTime, p.dtpStartDate}, {p.lblHeader, p.EditHead},
          {p.lblColumn, p.EditColumn}, {p.lblSeparator, p.cbxSeparator}, {p.lblMin, p.EditMin},
          {p.lblMax, p.EditMax}};
      for (const auto& [label, control] : named) KeepLeftOf(label, control, 4);
      // The format box holds its widened controls; the scaling box beside it
      // keeps clear of it.
      GrowToHold(p.gboFormat, 8);
      GrowToHold(p.gboScaling, 8);
      const int shift = p.gboScaling->x();
      KeepRightOf(p.gboScaling, p.gboFormat, 8);
      if (p.gboScaling->parentWidget() == ButtCopyScale->parentWidget())
        ButtCopyScale->move(ButtCopyScale->x() + p.gboScaling->x() - shift, ButtCopyScale->y());
    }
    try {
      ReadLastRunSettings();
    } catch (...) {
      // A damaged settings file of the last run never stops the program.
      for (FDRType& r : SlotRecs) r.AutoScaling = 'Y';
    }
    AllocSamplePages();
    SavedCursor = ui().CurrentCursor();
    launched_ = true;
  } catch (...) {
    launched_ = false;
    ui().ShowMessage("Program launch fails for unknown reason.");
  }
}

void TForm1::FormActivate() {
  // Refilled only at the first showing: later activations keep what the
  // user typed or chose.
  if (!filled_) SettingsToDialog();
  filled_ = true;
  GraphColours[gcCrossCursor] = kActivationGreen;
}

void TForm1::FormClose() {
  if (closed_) return;
  closed_ = true;
  try {
    WriteLastRunSettings(FromQ(edtCmt1->text()), FromQ(edtCmt2->text()));
  } catch (...) {
    // The store is released and the program ends whatever failed above.
  }
  if (QWidget* g = graphWindow_.data()) {
    g->removeEventFilter(this);
    g->disconnect(this);
    graphWindow_ = nullptr;
    delete g;
  }
  FreeSamplePages();
  ui().SetCursor(SavedCursor);
}

QWidget* TForm1::GraphWindow() const {
  QWidget* g = graphWindow_.data();
  return g && !g->isHidden() ? g : nullptr;
}

void TForm1::UpdateGraphWindowLock() {
  const bool unlocked = !GraphWindowOpen();
  for (QWidget* sheet : ChannelSheets)
    if (sheet) sheet->setEnabled(unlocked);
  btnCfgFile->setEnabled(unlocked);
  btnSaveConfig->setEnabled(unlocked);
  EditCfgfName->setEnabled(unlocked);
}

std::optional<std::string> TForm1::AskFile(const FileDialogRequest& request) {
  if (!fileDialog) return std::nullopt;
  return fileDialog(request);
}

void TForm1::btnCfgFileClick() {
  FileDialogRequest r;
  r.title = "Open";
  r.fileName = SetupFileName;
  r.folder = FolderOf(SetupFileName);
  const std::optional<std::string> chosen = AskFile(r);
  if (!chosen) return;
  SetupFileName = *chosen;
  EditCfgfName->setText(ToQ(SetupFileName));
  Cmt1.clear();
  Cmt2.clear();
  ReadSetupFile(SetupFileName);
  SettingsToDialog();
}

void TForm1::EditCfgfNameExit() {
  SetupFileName = FromQ(EditCfgfName->text());
  ReadSetupFile(SetupFileName);
  SettingsToDialog();
}

void TForm1::btnSaveConfigClick() {
  FileDialogRequest r;
  r.save = true;
  r.title = "Save settings in: ";
  if (FileExists(SetupFileName)) r.fileName = SetupFileName;
  for (int s = 0; s < kSlotCount; ++s) {
    if (!SlotPresent[s]) continue;
    r.folder = FolderOf(SlotRecs[s].NameIn);
    break;
  }
  const std::optional<std::string> chosen = AskFile(r);
  if (!chosen) return;
  EditCfgfName->setText(ToQ(*chosen));
  if (!DialogToSettings()) return;
  WriteSetupFile(SetupFileName);
}

void TForm1::CoordDecimalExit(bool end, bool latitude) {
  CoordControls& c = end ? EndCoord : StartCoord;
  QLineEdit* edit = latitude ? c.edtLat : c.edtLon;
  double value = 0.0;
  if (!ReadRealField(FromQ(edit->text()), value)) return;
  (end ? (latitude ? EndCoordLat : EndCoordLon) : (latitude ? StartCoordLat : StartCoordLon)) = value;
  int32_t d = 0, m = 0, s = 0;
  DegToDegMinSec(value, d, m, s);
  auto& dms = latitude ? c.latDms : c.lonDms;
  dms[0]->setText(ToQ(IntToStr(d)));
  dms[1]->setText(ToQ(IntToStr(m)));
  dms[2]->setText(ToQ(IntToStr(s)));
}

void TForm1::CoordDmsExit(bool end, bool latitude) {
  CoordControls& c = end ? EndCoord : StartCoord;
  auto& dms = latitude ? c.latDms : c.lonDms;
  std::array<int32_t, 3> parts{};
  for (int k = 0; k < 3; ++k) {
    if (!ReadIntField(FromQ(dms[k]->text()), parts[k])) return;
  }
  double decimal = 0.0;
  DegMinSecToDeg(decimal, parts[0], parts[1], parts[2]);
  QLineEdit* edit = latitude ? c.edtLat : c.edtLon;
  edit->setText(RegionalFloat(decimal));
  double value = 0.0;
  if (!ReadRealField(FromQ(edit->text()), value)) return;
  (end ? (latitude ? EndCoordLat : EndCoordLon) : (latitude ? StartCoordLat : StartCoordLon)) = value;
}

void TForm1::ButtonHelpClick() { ui().ShowHelpPage("mainTemp.rtf"); }

void TForm1::ButtonCloseClick() { close(); }

bool TForm1::event(QEvent* e) {
  const bool handled = QDialog::event(e);
  if (e->type() == QEvent::WindowActivate) {
    const bool activated = CountsAsActivation(this);
    if (activated || !filled_) FormActivate();
  }
  return handled;
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
  if (watched == graphWindow_.data() && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) {
    // What the closed window changed shows at once; the controls it locked
    // hold nothing the user typed since Start.
    if (e->type() == QEvent::Hide && !e->spontaneous()) LockedSettingsToDialog();
    UpdateGraphWindowLock();
  }
  return QDialog::eventFilter(watched, e);
}

void TForm1::closeEvent(QCloseEvent* e) {
  // The graph window asks its own questions first; while it stays open, so
  // does the dialog.
  if (QWidget* g = GraphWindow(); g && !closed_ && !g->close()) {
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
}

// Esc presses the Cancel button, which closes the dialog and ends the program.
void TForm1::reject() { close(); }

}  // namespace qn
