// The three channel pages of the main dialog: building them, the transfer
// between pages and slot records, and the handlers of their controls.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <algorithm>

#include "app/ControlEvents.h"
#include "app/Unit1.h"
#include "app/Unit1Parts.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "engine/QNglobal.h"
#include "platform/FileNames.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

using form1::Make;
using form1::RegionalFloat;

namespace {

// Dates before this year are shown and read back in it.
constexpr int kFirstPickerYear = 1982;

QString IntText(int64_t n) { return ToQ(IntToStr(n)); }

// One byte of a setup-file character as text, and back.
QString CharText(char c) { return QString(QChar::fromLatin1(c)); }
char FirstChar(const QString& text) {
  const char16_t u = text.at(0).unicode();
  if (u < 256) return static_cast<char>(u);
  return FromQ(text.left(1)).front();
}

QString SeparatorText(char c) {
  if (c == '\t') return "TAB";
  if (c == ' ') return "Space(s)";
  return CharText(c);
}

// "tab" in any case is TAB; a text naming spaces or beginning with a blank is
// a blank; anything else is its first character. shown is the text the combo
// then holds. False for an empty text.
bool SeparatorOfText(const QString& text, char& separator, QString& shown) {
  if (text.isEmpty()) return false;
  separator = FirstChar(text);
  shown = text;
  const QString upper = text.toUpper();
  if (upper == "TAB") {
    separator = '\t';
    shown = "TAB";
  } else if (upper.contains("SPACE") || text.startsWith(' ')) {
    separator = ' ';
    shown = "Space(s)";
  }
  return true;
}

QString FourDigitYearFormat() {
  QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
  if (!f.contains("yyyy")) f.replace("yy", "yyyy");
  if (!f.contains("yyyy")) f = "dd.MM.yyyy";
  return f;
}

void SetPickers(const ChannelPageControls& p, double startTime) {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  MsecToDateTime(startTime, TimeUnit, year, month, day, hour, minute, second, ms);
  year = std::max(year, kFirstPickerYear);
  month = std::clamp(month, 1, 12);
  day = std::clamp(day, 1, QDate(year, month, 1).daysInMonth());
  p.dtpStartDate->setDate(QDate(year, month, day));
  p.dtpStartTime->setTime(QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59), std::clamp(second, 0, 59),
                                std::clamp(ms, 0, 999)));
}

double PickerTime(const ChannelPageControls& p) {
  const QDate d = p.dtpStartDate->date();
  const QTime t = p.dtpStartTime->time();
  return DateTimeToMsec(std::max(d.year(), kFirstPickerYear), d.month(), d.day(), t.hour(), t.minute(),
                        t.second(), TimeUnit);
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const char* text, const char* hint = nullptr) {
  auto* l = Make<QLabel>(parent, name, left, top, width, height);
  l->setText(text);
  if (hint) l->setToolTip(hint);
  // Labels size themselves to their text from their top-left corner.
  l->resize(std::max(width, l->sizeHint().width()), height);
  return l;
}

}  // namespace

void TForm1::BuildChannelPages() {
  for (int s = 0; s < kSlotCount; ++s) BuildChannelPage(s);
  BuildCopyButtons();
}

void TForm1::BuildChannelPage(int s) {
  auto* sheet = new QWidget;
  sheet->setObjectName(QString("ChannelSheets%1").arg(s));
  ChannelSheets[s] = sheet;
  PageControl1->addTab(sheet, ToQ(SlotRecs[s].Caption));
  ChannelPageControls& p = ChannelPages[s];

  p.btnFName = Make<QPushButton>(sheet, "btnFName", 32, 6, 65, 22);
  p.btnFName->setText("FileName");
  p.btnFName->setToolTip("Browse through folders");
  connect(p.btnFName, &QPushButton::clicked, this, [this, s] { btnFNameClick(s); });
  p.EditfName = Make<QLineEdit>(sheet, "EditfName", 32, 34, 385, 21);
  p.EditfName->setText("c:\\");
  p.EditfName->setToolTip("To disable channel blank this field");
  OnDoubleClick(p.EditfName, [this, s] { btnFNameClick(s); });
  OnEnterKey(p.EditfName, [this, s] { btnFNameClick(s); });
  OnExit(p.EditfName, [this, s] { EditfNameChange(s); });
  p.lblSampRate = MakeLabel(sheet, "lblSampRate", 32, 72, 90, 13, "Sampling rate [msec]");
  p.EditSI = Make<QLineEdit>(sheet, "EditSI", 152, 72, 81, 21);
  p.EditSI->setText("8");
  OnExit(p.EditSI, [this, s] { EditSIExit(s); });
  p.lblStartTime = MakeLabel(sheet, "lblStartTime", 32, 104, 44, 13, "Start time", "Onset of recorded data");
  p.dtpStartDate = Make<QDateEdit>(sheet, "dtpStartDate", 112, 104, 81, 21);
  p.dtpStartDate->setCalendarPopup(true);
  p.dtpStartDate->setDisplayFormat(FourDigitYearFormat());
  OnExit(p.dtpStartDate, [this, s] { DateExit(s); });
  p.dtpStartTime = Make<QTimeEdit>(sheet, "dtpStartTime", 200, 104, 81, 21);
  p.dtpStartTime->setDisplayFormat("HH:mm:ss");
  OnExit(p.dtpStartTime, [this, s] { DateExit(s); });

  p.gboFormat = Make<QGroupBox>(sheet, "gboFormat", 16, 144, 353, 129);
  p.gboFormat->setTitle("File Format");
  p.rbBinary = Make<QRadioButton>(p.gboFormat, "rbBinary", 16, 24, 73, 17);
  p.rbBinary->setText("Binary file");
  connect(p.rbBinary, &QRadioButton::clicked, this, [this, s] { RadButt2Click(s); });
  p.rbText = Make<QRadioButton>(p.gboFormat, "rbText", 144, 24, 73, 17);
  p.rbText->setText("Text file");
  p.rbText->setChecked(true);
  connect(p.rbText, &QRadioButton::clicked, this, [this, s] { RadButt2Click(s); });
  p.lblHeader =
      MakeLabel(p.gboFormat, "lblHeader", 224, 24, 35, 13, "Header", "Nr. info lines at the top of the file");
  p.lblColumn =
      MakeLabel(p.gboFormat, "lblColumn", 224, 48, 35, 13, "Column", "In which column are the data?");
  p.lblSeparator =
      MakeLabel(p.gboFormat, "lblSeparator", 224, 72, 35, 13, "Separator", "Columns are separated by?");
  p.EditHead = Make<QLineEdit>(p.gboFormat, "EditHead", 276, 24, 53, 21);
  p.EditHead->setText("0");
  OnExit(p.EditHead, [this, s] { EditHeadExit(s); });
  p.EditColumn = Make<QLineEdit>(p.gboFormat, "EditColumn", 276, 48, 53, 21);
  p.EditColumn->setText("3");
  OnExit(p.EditColumn, [this, s] { EditHeadExit(s); });
  p.cbxSeparator = Make<QComboBox>(p.gboFormat, "cbxSeparator", 276, 72, 53, 21);
  p.cbxSeparator->setEditable(true);
  p.cbxSeparator->setInsertPolicy(QComboBox::NoInsert);
  p.cbxSeparator->addItems({"TAB", ",", "/", ";", "space(s)", "-", "\\"});
  p.cbxSeparator->setEditText("TAB");
  OnExit(p.cbxSeparator, [this, s] { EditHeadExit(s); });
  p.chxIgnoreEmpty = Make<QCheckBox>(p.gboFormat, "chxIgnoreEmpty", 224, 96, 113, 21);
  p.chxIgnoreEmpty->setText("Ignore empty lines");
  p.chxIgnoreEmpty->setLayoutDirection(Qt::RightToLeft);
  p.chxReadHeader = Make<QCheckBox>(p.gboFormat, "chxReadHeader", 16, 48, 97, 17);
  p.chxReadHeader->setText("Read header");
  p.chxReadHeader->setChecked(true);
  p.chxReadHeader->setToolTip("Read scaling, sampl.rate etc from bin. file header");
  connect(p.chxReadHeader, &QCheckBox::clicked, this, [this, s] { RadButt2Click(s); });

  p.gboScaling = Make<QGroupBox>(sheet, "gboScaling", 400, 144, 125, 129);
  p.gboScaling->setTitle("Scaling");
  p.lblMin = MakeLabel(p.gboScaling, "lblMin", 16, 32, 17, 13, "Min", "Lowest value");
  p.lblMax = MakeLabel(p.gboScaling, "lblMax", 16, 64, 17, 13, "Max", "Highest value");
  p.EditMin = Make<QLineEdit>(p.gboScaling, "EditMin", 40, 32, 60, 21);
  p.EditMin->setText("0");
  OnExit(p.EditMin, [this, s] { EditMinExit(s); });
  p.EditMax = Make<QLineEdit>(p.gboScaling, "EditMax", 40, 64, 60, 21);
  p.EditMax->setText("100");
  OnExit(p.EditMax, [this, s] { EditMaxExit(s); });
  p.chxAutoScaling = Make<QCheckBox>(p.gboScaling, "chxAutoScaling", 16, 96, 81, 17);
  p.chxAutoScaling->setText("Auto. scaling");
  p.chxAutoScaling->setLayoutDirection(Qt::RightToLeft);
  p.chxAutoScaling->setChecked(true);
  p.chxAutoScaling->setToolTip("QN searches Min and Max");
  connect(p.chxAutoScaling, &QCheckBox::clicked, this, [this, s] { RadButt2Click(s); });
}

void TForm1::BuildCopyButtons() {
  QWidget* page = ChannelSheets[0];
  auto button = [](QWidget* parent, const char* name, int left, int top, const char* text, const char* hint,
                   int width = 40, int height = 25) {
    auto* b = Make<QPushButton>(parent, name, left, top, width, height);
    b->setText(text);
    b->setToolTip(hint);
    return b;
  };
  ButtCopyNames = button(page, "ButtCopyNames", 450, 32, "Copy", "Same filenames for all channels");
  connect(ButtCopyNames, &QPushButton::clicked, this, &TForm1::ButtCopyNamesClick);
  ButtCountUpNames = button(page, "ButtCountUpNames", 500, 32, "Count", "Count up extension");
  connect(ButtCountUpNames, &QPushButton::clicked, this, &TForm1::ButtCountUpNamesClick);
  ButtCopySI = button(page, "ButtCopySI", 480, 72, "Copy", "Same sampl. rate for all channels");
  connect(ButtCopySI, &QPushButton::clicked, this, &TForm1::ButtCopySIClick);
  ButtCopyTime = button(page, "ButtCopyTime", 480, 104, "Copy", "Same time for all channels");
  connect(ButtCopyTime, &QPushButton::clicked, this, &TForm1::ButtCopyTimeClick);
  ButtCopyFormat = button(page, "ButtCopyFormat", 144, 280, "Copy", "Same format for all channels");
  connect(ButtCopyFormat, &QPushButton::clicked, this, &TForm1::ButtCopyFormatClick);
  ButtCopyScale = button(page, "ButtCopyScale", 432, 280, "Copy",
                         "Left mouse: Same auto scaling, right mouse: Also min, max");
  OnMouseDown(ButtCopyScale, [this](Qt::MouseButton b) { ButtCopyScaleClick(b); });
  ButtCountUpCol =
      button(ChannelPages[0].gboFormat, "ButtCountUpCol", 331, 49, "C", "Count up column Nr", 15, 19);
  connect(ButtCountUpCol, &QPushButton::clicked, this, &TForm1::ButtCountUpColClick);
}

// ---- Transfer between dialog and settings ---------------------------------

void TForm1::SettingsToDialog() {
  edtCmt1->setText(ToQ(Cmt1));
  edtCmt2->setText(ToQ(Cmt2));
  auto coords = [](CoordControls& c, double lon, double lat) {
    c.edtLon->setText(RegionalFloat(lon));
    c.edtLat->setText(RegionalFloat(lat));
    std::array<int32_t, 3> d{};
    DegToDegMinSec(lon, d[0], d[1], d[2]);
    for (int k = 0; k < 3; ++k) c.lonDms[k]->setText(IntText(d[k]));
    DegToDegMinSec(lat, d[0], d[1], d[2]);
    for (int k = 0; k < 3; ++k) c.latDms[k]->setText(IntText(d[k]));
  };
  coords(StartCoord, StartCoordLon, StartCoordLat);
  coords(EndCoord, EndCoordLon, EndCoordLat);
  LockedSettingsToDialog();
}

void TForm1::LockedSettingsToDialog() {
  EditCfgfName->setText(ToQ(SetupFileName));
  for (int s = 0; s < kSlotCount; ++s) ChannelToPage(s);
}

bool TForm1::DialogToSettings() {
  SetupFileName = FromQ(EditCfgfName->text());
  Cmt1 = CutUtf8(FromQ(edtCmt1->text()), kTextFieldBytes);
  Cmt2 = CutUtf8(FromQ(edtCmt2->text()), kTextFieldBytes);
  for (int s = 0; s < kSlotCount; ++s)
    if (!PageToChannel(s)) return false;
  return true;
}

void TForm1::ChannelToPage(int s) {
  const FDRType& r = SlotRecs[s];
  const ChannelPageControls& p = ChannelPages[s];
  PageControl1->setTabText(s + 1, ToQ(r.Caption));
  p.EditfName->setText(ToQ(r.NameIn));
  p.EditSI->setText(IntText(r.SampRate));
  SetPickers(p, r.StartTime);
  (r.ToCreate == kToCreateBinary ? p.rbBinary : p.rbText)->setChecked(true);
  p.EditHead->setText(IntText(r.HeaderText));
  p.EditColumn->setText(IntText(r.ColumnValue));
  p.cbxSeparator->setEditText(SeparatorText(r.InDelimiter));
  p.chxIgnoreEmpty->setChecked(r.IgnoreEmpLine);
  p.chxReadHeader->setChecked(r.ReadHeader == 'Y');
  p.EditMin->setText(RegionalFloat(r.LowRng));
  p.EditMax->setText(RegionalFloat(r.HighRng));
  p.chxAutoScaling->setChecked(r.AutoScaling == 'Y');
  // Setting the buttons by program runs no click handler here.
  EnableFormatControls(s);
  MarkFileToCreate(s);
}

bool TForm1::PageToChannel(int s) {
  FDRType& r = SlotRecs[s];
  const ChannelPageControls& p = ChannelPages[s];
  r.Caption = CutUtf8(FromQ(PageControl1->tabText(s + 1)), kTextFieldBytes);
  r.NameIn = FromQ(p.EditfName->text());
  if (!ReadIntField(FromQ(p.EditSI->text()), r.SampRate)) return false;
  r.StartTime = PickerTime(p);
  const QDate d = p.dtpStartDate->date();
  const QTime t = p.dtpStartTime->time();
  r.DateParts = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
  if (r.ToCreate != kToCreateNew || FileExists(r.NameIn))
    r.ToCreate = p.rbBinary->isChecked() ? kToCreateBinary : kToCreateText;
  if (!ReadIntField(FromQ(p.EditHead->text()), r.HeaderText)) return false;
  if (!ReadIntField(FromQ(p.EditColumn->text()), r.ColumnValue)) return false;
  QString shown;
  if (SeparatorOfText(p.cbxSeparator->currentText(), r.InDelimiter, shown))
    p.cbxSeparator->setEditText(shown);
  r.IgnoreEmpLine = p.chxIgnoreEmpty->isChecked();
  r.ReadHeader = p.chxReadHeader->isChecked() ? 'Y' : 'N';
  if (!ReadRealField(FromQ(p.EditMin->text()), r.LowRng)) return false;
  if (!ReadRealField(FromQ(p.EditMax->text()), r.HighRng)) return false;
  r.AutoScaling = p.chxAutoScaling->isChecked() ? 'Y' : 'N';
  return true;
}

void TForm1::MarkFileToCreate(int s) {
  const FDRType& r = SlotRecs[s];
  const ChannelPageControls& p = ChannelPages[s];
  const int tab = s + 1;
  if (r.ToCreate != kToCreateNew || FileExists(r.NameIn)) {
    // Also a slot that stopped being one to create loses the marks.
    PageControl1->tabBar()->setTabTextColor(tab, QColor());
    PageControl1->setTabToolTip(tab, QString());
    p.gboFormat->setVisible(true);
    return;
  }
  PageControl1->tabBar()->setTabTextColor(tab, QColor(Qt::red));
  PageControl1->setTabToolTip(tab, "File to create");
  p.rbText->setChecked(true);
  p.chxAutoScaling->setChecked(false);
  EnableFormatControls(s);
  p.chxAutoScaling->setEnabled(false);
  p.gboFormat->setVisible(false);
}

double TForm1::StrToFloatChecked(const QString& text) {
  double value = 0.0;
  if (StrToFloat(FromQ(text), value, DecimalSeparator)) return value;
  ui().ShowMessage(kIllegalValue);
  return 0.0;
}

void TForm1::CheckFormatFields(int s) {
  const ChannelPageControls& p = ChannelPages[s];
  if (p.rbBinary->isChecked()) return;
  FDRType& r = SlotRecs[s];
  int32_t v = 0;
  if (StrToInt(FromQ(p.EditColumn->text()), v))
    r.ColumnValue = v;
  else
    ui().ShowMessage("Invalid column nr");
  if (StrToInt(FromQ(p.EditHead->text()), v))
    r.HeaderText = v;
  else
    ui().ShowMessage("Invalid number of header lines");
  r.IgnoreEmpLine = p.chxIgnoreEmpty->isChecked();
  QString shown;
  if (!SeparatorOfText(p.cbxSeparator->currentText(), r.InDelimiter, shown)) {
    ui().ShowMessage("Invalid separator");
    return;
  }
  p.cbxSeparator->setEditText(shown);
}

void TForm1::ReadScalingFields(int s) {
  SlotRecs[s].LowRng = StrToFloatChecked(ChannelPages[s].EditMin->text());
  SlotRecs[s].HighRng = StrToFloatChecked(ChannelPages[s].EditMax->text());
}

void TForm1::EnableFormatControls(int s) {
  const ChannelPageControls& p = ChannelPages[s];
  p.EditMin->setEnabled(true);
  p.EditMax->setEnabled(true);
  const bool binary = p.rbBinary->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(p.EditHead), static_cast<QWidget*>(p.EditColumn),
                     static_cast<QWidget*>(p.cbxSeparator), static_cast<QWidget*>(p.chxIgnoreEmpty)})
    w->setEnabled(!binary);
  p.chxReadHeader->setEnabled(binary);
  p.chxAutoScaling->setEnabled(!binary);
  // The header, or the automatic scaling, supplies the range instead.
  const bool rangeElsewhere = binary ? p.chxReadHeader->isChecked() : p.chxAutoScaling->isChecked();
  if (rangeElsewhere) {
    p.EditMin->setEnabled(false);
    p.EditMax->setEnabled(false);
  }
}

// ---- Handlers of the channel pages ----------------------------------------

void TForm1::btnFNameClick(int s) {
  FileDialogRequest r;
  r.title = "Open";
  r.fileName = SlotRecs[s].NameIn;
  r.folder = FolderOf(SlotRecs[s].NameIn);
  const std::optional<std::string> chosen = AskFile(r);
  if (!chosen) return;
  SlotRecs[s].NameIn = *chosen;
  ChannelPages[s].EditfName->setText(ToQ(*chosen));
  MarkFileToCreate(s);
}

void TForm1::EditfNameChange(int s) {
  SlotRecs[s].NameIn = FromQ(ChannelPages[s].EditfName->text());
  MarkFileToCreate(s);
}

void TForm1::EditSIExit(int s) {
  int32_t v = 0;
  if (StrToInt(FromQ(ChannelPages[s].EditSI->text()), v)) {
    SlotRecs[s].SampRate = v;
    return;
  }
  SlotRecs[s].SampRate = 8;
  ui().ShowMessage(kIllegalValue);
}

void TForm1::DateExit(int s) { SlotRecs[s].StartTime = PickerTime(ChannelPages[s]); }

void TForm1::EditMinExit(int s) { SlotRecs[s].LowRng = StrToFloatChecked(ChannelPages[s].EditMin->text()); }

void TForm1::EditMaxExit(int s) { SlotRecs[s].HighRng = StrToFloatChecked(ChannelPages[s].EditMax->text()); }

// ---- Copy and count buttons of the first page -----------------------------

void TForm1::ButtCopyNamesClick() {
  for (int s = 1; s < kSlotCount; ++s) {
    SlotRecs[s].NameIn = SlotRecs[0].NameIn;
    ChannelPages[s].EditfName->setText(ToQ(SlotRecs[s].NameIn));
  }
}

void TForm1::ButtCountUpNamesClick() {
  ButtCopyNamesClick();
  for (int s = 0; s < kSlotCount; ++s) {
    SlotRecs[s].NameIn = ChangeFileExt(SlotRecs[s].NameIn, MsFractionStr(s));
    ChannelPages[s].EditfName->setText(ToQ(SlotRecs[s].NameIn));
  }
}

void TForm1::ButtCountUpColClick() {
  for (int s = 1; s < kSlotCount; ++s) {
    const int32_t previous = SlotRecs[s - 1].ColumnValue;
    SlotRecs[s].ColumnValue = previous == INT32_MAX ? previous : previous + 1;
    ChannelPages[s].EditColumn->setText(IntText(SlotRecs[s].ColumnValue));
  }
}

void TForm1::ButtCopySIClick() {
  for (int s = 1; s < kSlotCount; ++s) {
    SlotRecs[s].SampRate = SlotRecs[0].SampRate;
    ChannelPages[s].EditSI->setText(ChannelPages[0].EditSI->text());
  }
}

void TForm1::ButtCopyTimeClick() {
  for (int s = 1; s < kSlotCount; ++s) {
    ChannelPages[s].dtpStartDate->setDate(ChannelPages[0].dtpStartDate->date());
    ChannelPages[s].dtpStartTime->setTime(ChannelPages[0].dtpStartTime->time());
  }
}

void TForm1::ButtCopyFormatClick() {
  const ChannelPageControls& first = ChannelPages[0];
  for (int s = 1; s < kSlotCount; ++s) {
    const ChannelPageControls& p = ChannelPages[s];
    (first.rbBinary->isChecked() ? p.rbBinary : p.rbText)->setChecked(true);
    p.chxReadHeader->setChecked(first.chxReadHeader->isChecked());
    if (first.rbText->isChecked()) {
      p.EditHead->setText(first.EditHead->text());
      p.EditColumn->setText(first.EditColumn->text());
      p.cbxSeparator->setEditText(first.cbxSeparator->currentText());
      p.chxIgnoreEmpty->setChecked(first.chxIgnoreEmpty->isChecked());
    }
    EnableFormatControls(s);
    CheckFormatFields(s);
  }
}

void TForm1::ButtCopyScaleClick(Qt::MouseButton button) {
  const ChannelPageControls& first = ChannelPages[0];
  for (int s = 1; s < kSlotCount; ++s) {
    const ChannelPageControls& p = ChannelPages[s];
    p.chxAutoScaling->setChecked(first.chxAutoScaling->isChecked());
    EnableFormatControls(s);
    if (button != Qt::RightButton) continue;
    p.EditMin->setText(first.EditMin->text());
    p.EditMax->setText(first.EditMax->text());
    ReadScalingFields(s);
  }
}

}  // namespace qn
