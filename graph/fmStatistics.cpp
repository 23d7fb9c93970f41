/*
 * Shows the active slot's statistics between the F4 and F5 view times as lines of text, with OK,
 * Export and Help below them. The figures are computed once per dialog, since FormCreate clears
 * the flag, and kept in globals. After that, help, export retries and double-clicks only lay the
 * window out again. FormActivate sizes the window to the font and the widest line, and creates the
 * buttons if they are missing. done schedules the buttons for deletion and nulls them, so a later
 * FormActivate would build them anew.
 */
#include "graph/fmStatistics.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/Placement.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmStatistics* frmStatistics = nullptr;
SectionStatistics StatisticsResults;
double StatisticsMedian = 0.0;

namespace {

// One value shared by all instances: FormActivate sets it, and paintEvent and LineHeight read it.
int lineHeight = 0;
bool computedOnce = false;

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 20;
constexpr int kFormWidth = 340;
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->show();
  return b;
}

}  // namespace

TfrmStatistics::TfrmStatistics(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmStatistics");
  setWindowTitle("Statistics");
  resize(696, 480);
  FormCreate();
}

TfrmStatistics::~TfrmStatistics() {
  if (frmStatistics == this) frmStatistics = nullptr;
}

void TfrmStatistics::FormCreate() { computedOnce = false; }

int TfrmStatistics::LineHeight() const { return lineHeight; }

void TfrmStatistics::FormActivate() {
  int l = QFontMetrics(font()).height();
  // A line is one and a half font heights; for example, a 14-pixel font gives 21.
  l += l / 2;
  lineHeight = l;
  if (!computedOnce) {
    const int32_t slot = ActiveSlot;
    const double f4 = ViewTimes[vtF4], f5 = ViewTimes[vtF5];
    double sum = 0.0;
    // The median is returned; the other figures are written into StatisticsResults.
    StatisticsMedian = StatisticsWithMedian(slot, f4, f5, StatisticsResults, sum);
    computedOnce = true;
  }
  // Wide enough for the longest figures of a long slot.
  int widest = 0;
  const QFontMetrics fm(font());
  for (const std::string& line : StatisticsLines(StatisticsResults, StatisticsMedian, DecimalSeparator))
    widest = std::max(widest, fm.horizontalAdvance(ToQ(line)));
  // The width is at least 340, or the widest line plus 20 on each side. The height is 17 lines
  // plus 20; with l = 21 that gives 377, with the buttons at 14·21 + 20 = 314.
  setFixedSize(std::max(kFormWidth, 20 + widest + 20), 17 * l + 20);
  if (!btnOK) {
    btnOK = MakeButton(this, "btnOK", "OK");
    btnExport = MakeButton(this, "btnExport", "Export");
    btnHelp = MakeButton(this, "btnHelp", "Help");
    connect(btnOK, &QPushButton::clicked, this, &TfrmStatistics::btnOKClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmStatistics::btnExportClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmStatistics::btnHelpClick);
  }
  const int top = 14 * l + 20;
  btnOK->setGeometry(10, top, kButtonWidth, kButtonHeight);
  // Export sits 100 from the right edge and Help 200; both are 80 wide, leaving 20 between them.
  btnExport->setGeometry(width() - 100, top, kButtonWidth, kButtonHeight);
  btnHelp->setGeometry(width() - 200, top, kButtonWidth, kButtonHeight);
  update();
}

void TfrmStatistics::btnOKClick() { done(mrOk); }

void TfrmStatistics::btnHelpClick() {
  ui().ShowHelpPage("mniStatistic.rtf");
  FormActivate();
}

void TfrmStatistics::btnExportClick() {
  if (ui().InputQuery("Confirm", " Export statistics to...", StatFileName)) {
    const SectionStatistics& s = StatisticsResults;
    const int32_t result = ExportStatistics(
        StatFileName, ViewTimes[vtF4], ViewTimes[vtF5], s.Min, s.Max, s.Mean, s.StdDev, StatisticsMedian, s.A,
        s.B, s.CC, s.dy, s.dx, s.Gradient, s.Increase, s.IntegralToBase, s.IntegralToZero, s.Sum, s.AbsSum);
    // A file that could not be opened has had its message; only a failure
    // while writing keeps the window for another try.
    if (result != kExportIoError) {
      done(mrOk);
      return;
    }
  }
  // This is reached when the query is cancelled or writing fails; the window stays and is laid out
  // again.
  FormActivate();
}

void TfrmStatistics::FormClose() {
  // One of them may be the sender of the click that closes the window.
  for (QPushButton* b : {btnOK, btnExport, btnHelp})
    if (b) b->deleteLater();
  btnOK = btnExport = btnHelp = nullptr;
}

void TfrmStatistics::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
  CentreOn(this, ScreenArea(this));
}

void TfrmStatistics::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  const int ascent = QFontMetrics(font()).ascent();
  const std::vector<std::string> lines =
      StatisticsLines(StatisticsResults, StatisticsMedian, DecimalSeparator);
  for (size_t k = 0; k < lines.size(); ++k)
    p.drawText(20, 20 + static_cast<int>(k) * lineHeight + ascent, ToQ(lines[k]));
}

// This only lays the window out again; computedOnce keeps the figures from being recomputed.
void TfrmStatistics::mouseDoubleClickEvent(QMouseEvent*) { FormActivate(); }

void TfrmStatistics::done(int result) {
  // QDialog's accept and reject call this override too, so the buttons are released whichever way
  // the window closes.
  FormClose();
  QDialog::done(result);
}

}  // namespace qn
