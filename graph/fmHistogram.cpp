/*
 * Counts the active slot's values into histogram classes, draws them as bars inside an image and
 * exports the counts to a file. btnDrawClick has CountHistogramClasses read the minimum-bin and
 * bin-size edits. It then sets the x range from the first bin to kLastHistogramClass bins further,
 * and the count range from zero to the cut level, and DrawBars and DrawAxes paint from those
 * fields. Axes and the mouse read-out go onto form_, a window-sized canvas that paintEvent copies
 * to the screen, while bars go onto the image widget's own canvas. FollowPixelRatio rebuilds both
 * canvases when the pixel ratio changes. The Export button stays hidden until the first draw, and
 * the read-out and export test for it.
 */
#include "graph/fmHistogram.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/QNChDat.h"
#include "engine/QNanaLib.h"
#include "engine/QNglobal.h"
#include "graph/ChanImageWidget.h"
#include "graph/core/HistogramCommands.h"
#include "graph/core/QNGrWnd.h"
#include "platform/FileNames.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/Placement.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmHistogram* frmHistogram = nullptr;

namespace {

// The image's place in the window, in logical pixels. Device turns these into the canvas pixels
// that the axes are drawn at.
constexpr int kImageLeft = 72;
constexpr int kImageTop = 8;
constexpr int kImageWidth = 473;
constexpr int kImageHeight = 321;

const char* const kFileExists = "The file where to export the histogram already exist. ";

// Red goes in the low byte, green in the next and blue in the third: (255, 128, 0) becomes
// 0x0080FF.
TColor ToTColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | static_cast<TColor>(c.green()) << 8 |
         static_cast<TColor>(c.blue()) << 16;
}

// Parses with the user's decimal separator and returns false on text that is not a number.
bool RegionalNumber(const QLineEdit* edit, double& value) {
  return StrToFloat(FromQ(edit->text()), value, DecimalSeparator);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, const QRect& r) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setGeometry(r);
  return l;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* text, const QRect& r) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  e->setGeometry(r);
  return e;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint,
                        const QRect& r) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  if (hint) b->setToolTip(hint);
  b->setGeometry(r);
  return b;
}

// The image's frame one logical pixel wide; the canvas draws one of its own.
void ThickenFrame(Canvas& image) {
  image.pen = Pen{};
  image.brush.clear = true;
  // Adds inner rectangles at insets 1 up to Scaled(1) - 1 without filling them. Where Scaled(1) is
  // 2, one extra rectangle makes the frame two device pixels thick; at 1 the loop does not run.
  for (int k = 1; k < image.Scaled(1); ++k) image.Rectangle(k, k, image.Width() - k, image.Height() - k);
  image.brush = Brush{};
}

}  // namespace

std::string General8(double x, char sep) {
  // Zero and non-finite values skip the exponent parsing below.
  if (!std::isfinite(x) || x == 0.0) return FloatToStr(x, sep);
  char buf[64];
  // Seven digits after the point give 8 significant digits. Reading that text back makes rounded
  // hold the value cut to those digits.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 7);
  double rounded = x;
  std::from_chars(buf, r.ptr, rounded);
  const std::string text(buf, r.ptr);
  const size_t e = text.find('e');
  int exponent = 0;
  // The exponent's '+' is skipped because from_chars takes only a leading minus.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  // Plain while no more than 8 digits stand before the point and the value
  // is at least 0.00001.
  if (exponent >= -5 && exponent < 8) return FloatToStr(rounded, sep);
  // Worked example: 123456789 gives "1.2345679e+08", exponent 8, so the result is "1.2345679E8".
  // 0.000001 gives "1.0000000e-06", whose zeros and point are stripped, so the result is "1E-6".
  std::string mantissa = text.substr(0, e);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  const size_t point = mantissa.find('.');
  if (point != std::string::npos) mantissa[point] = sep;
  return mantissa + "E" + IntToStr(exponent);
}

TfrmHistogram::TfrmHistogram(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmHistogram");
  setWindowTitle("Histogram");
  setFixedSize(638, 528);
  formColour_ = ToTColor(palette().color(QPalette::Window));
  // Sized in logical pixels here. FollowPixelRatio resizes the canvas to device pixels before
  // anything is drawn.
  form_.Resize(width(), height(), formColour_);
  form_.font.color = clBlack;

  imgHistogram =
      new ChanImageWidget(this, "imgHistogram", QRect(kImageLeft, kImageTop, kImageWidth, kImageHeight));
  imgHistogram->setMouseTracking(true);
  connect(imgHistogram, &ChanImageWidget::mouseMoved, this, [this](QMouseEvent* e) {
    imgHistogramMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
  });

  const int row1 = 380, row2 = 420, row3 = 470;
  // The class edits hold numbers of up to 15 digits with sign, point and exponent.
  const QFontMetrics fm(font());
  // At least 80, or the width of a long sample number plus 16.
  const int numberWidth = std::max(80, fm.horizontalAdvance("-0.000123456789012345") + 16);
  int x = kImageLeft;
  // labelAt and editAt lay controls left to right along x, each advancing it past what it placed.
  auto labelAt = [&](const char* name, const char* caption, int row) {
    const int w = fm.horizontalAdvance(caption) + 8;
    QLabel* l = MakeLabel(this, name, caption, QRect(x, row, w, 21));
    x += w;
    return l;
  };
  auto editAt = [&](const char* name, const char* text, int w) {
    QLineEdit* e = MakeEdit(this, name, text, QRect(x, row1, w, 21));
    x += w + 16;
    return e;
  };
  lblMinBin = labelAt("lblMinBin", "Min. bin", row1);
  edtMinBin = editAt("edtMinBin", "0", numberWidth);
  lblBinSize = labelAt("lblBinSize", "Bin size", row1);
  edtBinSize = editAt("edtBinSize", "1", numberWidth);
  lblCut = labelAt("lblCut", "Cut at", row1);
  edtCut = editAt("edtCut", "", 80);
  // When the edits overrun the window, the window and its canvas widen to x.
  if (x > width()) {
    setFixedSize(x, height());
    form_.Resize(Device(width()), Device(height()), formColour_);
  }
  edtCut->setToolTip("Blank for best fit");
  // The file edit begins after its caption, however wide the font makes it,
  // and ends under the image's right edge.
  x = kImageLeft;
  lblHistFile = labelAt("lblHistFile", "Export histogram to", row2);
  // The file edit starts at 192 at least and always ends under the image's right edge at 545.
  x = std::max(x, 192);
  edtHistFile = MakeEdit(this, "edtHistFile", "", QRect(x, row2, kImageLeft + kImageWidth - x, 21));

  btnDraw = MakeButton(this, "btnDraw", "Draw ", nullptr, QRect(72, row3, 80, 25));
  btnDraw->setDefault(true);
  btnExport = MakeButton(this, "btnExport", "Export", "Export hist. into file", QRect(172, row3, 80, 25));
  // Hidden until a histogram has been drawn; DrawAxes, the mouse read-out and export use its
  // visibility as the drawn state.
  btnExport->hide();
  btnCancel = MakeButton(this, "btnCancel", "Cancel", "Leave", QRect(365, row3, 80, 25));
  btnHelp = MakeButton(this, "btnHelp", "Help", nullptr, QRect(465, row3, 80, 25));
  connect(btnDraw, &QPushButton::clicked, this, &TfrmHistogram::btnDrawClick);
  connect(btnExport, &QPushButton::clicked, this, &TfrmHistogram::btnExportClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmHistogram::btnCancelClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmHistogram::btnHelpClick);
  FollowPixelRatio();
  FormCreate();
}

// Rounds a logical length to device pixels: with ratio 1.5, 72 becomes 108.
int TfrmHistogram::Device(int logical) const { return Round(logical * form_.pixelRatio); }

void TfrmHistogram::FollowPixelRatio() {
  const double ratio = devicePixelRatioF();
  // Nothing is rebuilt while both canvases already match the window's ratio.
  if (ratio == form_.pixelRatio && ratio == imgHistogram->image.canvas.pixelRatio) return;
  form_.pixelRatio = ratio;
  form_.Resize(Device(width()), Device(height()), formColour_);
  // The image's edges where the window's pixels put them.
  imgHistogram->SetPixels(Device(kImageLeft + kImageWidth) - Device(kImageLeft),
                          Device(kImageTop + kImageHeight) - Device(kImageTop), ratio);
  ThickenFrame(imgHistogram->image.canvas);
  // The rebuilt canvases are blank, so a shown histogram is drawn again.
  if (drawn_) {
    DrawBars();
    DrawAxes();
  }
  update();
}

TfrmHistogram::~TfrmHistogram() {
  // Clears the global only when it still points at this window.
  if (frmHistogram == this) frmHistogram = nullptr;
}

void TfrmHistogram::FormCreate() {
  // The edits start from the active slot's last minimum bin, bin size and file name. Axes wait
  // until the next Draw.
  const histGramRec& rec = HistogramRecs[ActiveSlot];
  edtMinBin->setText(ToQ(FloatToStr(rec.MinBin, DecimalSeparator)));
  edtBinSize->setText(ToQ(FloatToStr(rec.BinSize, DecimalSeparator)));
  edtHistFile->setText(ToQ(rec.FileName));
  drawn_ = false;
}

void TfrmHistogram::btnDrawClick() {
  const int32_t slot = ActiveSlot;
  // When the counting fails, this returns with the old drawing and ranges left as they were.
  if (!CountHistogramClasses(slot, FromQ(edtMinBin->text()), FromQ(edtBinSize->text()),
                             imgHistogram->image.canvas.Width()))
    return;
  const histGramRec& rec = HistogramRecs[slot];
  const double minBin = rec.MinBin;
  const double top = minBin + kLastHistogramClass * rec.BinSize;

  double cut = 0.0;
  // Text that is not a number is cleared and then treated as blank. A blank cut uses the largest
  // count, so the tallest bar reaches the image's top.
  if (!edtCut->text().isEmpty() && !RegionalNumber(edtCut, cut)) edtCut->clear();
  if (edtCut->text().isEmpty()) {
    const auto& counts = HistogramCounts[slot];
    cut = *std::max_element(counts.begin(), counts.end());
  }
  xLo_ = minBin;
  xHi_ = top;
  countLo_ = 0.0;
  countHi_ = cut;

  drawn_ = true;
  DrawBars();
  DrawAxes();
  btnExport->show();
}

void TfrmHistogram::DrawBars() {
  // The frame's top and right edges stay.
  Canvas& image = imgHistogram->image.canvas;
  image.brush = Brush{};
  // Fills from Scaled(1) below the top down to the bottom, and from the left edge to Scaled(1)
  // short of the right. This keeps the frame's top and right edges.
  image.FillRect(0, image.Scaled(1), image.Width() - image.Scaled(1), image.Height());
  image.pen = Pen{};
  DrawHistogramBars(image.Width(), image.Height(), GraphColours[gcActiveCurve], image, ActiveSlot,
                    HistogramRecs[ActiveSlot], countLo_, countHi_);
  imgHistogram->image.Repaint();
}

void TfrmHistogram::DrawAxes() {
  if (!drawn_) return;
  // In the screen's pixels, along the image's edges as they lie in them.
  const int left = Device(kImageLeft), top = Device(kImageTop);
  const int right = Device(kImageLeft + kImageWidth), bottom = Device(kImageTop + kImageHeight);
  // After an earlier draw, the old tick labels right of the image and in a 20-pixel strip below it
  // are painted over first. On the first draw the button is still hidden and there is nothing to
  // erase.
  if (btnExport->isVisible()) {
    form_.brush.color = formColour_;
    form_.brush.clear = false;
    form_.FillRect(right, top, form_.Width(), bottom);
    form_.FillRect(left, bottom, form_.Width(), bottom + form_.Scaled(20));
  }
  form_.pen = Pen{};
  DrawYTicksOnForm(right, top, form_, countHi_, countLo_, formColour_, clBlack, bottom - top);
  DrawXTicksOnForm(bottom, right - left, left, form_, xHi_, xLo_, clBlack, formColour_);
  update();
}

void TfrmHistogram::imgHistogramMouseMove(int x, int y) {
  if (!btnExport->isVisible()) return;
  const double w = imgHistogram->width(), h = imgHistogram->height();
  // Mouse positions are logical, so the image's logical size maps them. With w 473, x 236.5 reads
  // the middle of the x range. y 0 reads countHi_, since y counts down from the top.
  const double v = xLo_ + (xHi_ - xLo_) * x / w;
  const double c = (h - y) * countHi_ / h;
  // The read-out row sits 22 logical pixels below the image.
  const int ty = Device(kImageTop + kImageHeight + 22), gap = form_.Scaled(5);
  form_.brush.color = formColour_;
  // An opaque brush paints each text over the form colour, covering the previous read-out.
  form_.brush.clear = false;
  form_.TextOut(Device(kImageLeft), ty, "y-data");
  // PenPos is where the last text ended, so each value follows its caption by gap.
  form_.TextOut(form_.PenPos().x + gap, ty, General8(v, DecimalSeparator));
  form_.TextOut(Device(kImageLeft + 150), ty, "Amount");
  form_.TextOut(form_.PenPos().x + gap, ty, General8(c, DecimalSeparator));
  update();
}

void TfrmHistogram::btnExportClick() {
  if (!btnExport->isVisible()) return;
  const std::string name = FromQ(edtHistFile->text());
  int32_t mode = kHistNewFile;
  // An existing file asks whether to append, overwrite or cancel. A new file is written with
  // kHistNewFile.
  if (FileExists(name)) mode = ui().MessDialog({kFileExists}, "Append", "Overwrite", "Cancel");
  if (mode == mrCancel) return;
  const int32_t slot = ActiveSlot;
  // The name is kept in the slot's record before writing, so FormCreate offers it next time, even
  // when the write fails.
  HistogramRecs[slot].FileName = name;
  // A failed write has had its box; the window stays for another name.
  if (ExportHistogram(HistogramCounts[slot], HistogramRecs[slot], mode, ViewTimes[vtF5], ViewTimes[vtF4]))
    done(mrOk);
}

void TfrmHistogram::btnCancelClick() { done(mrCancel); }

void TfrmHistogram::reject() { btnCancelClick(); }

void TfrmHistogram::btnHelpClick() { ui().ShowHelpPage("dlgHisto.rtf"); }

void TfrmHistogram::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QImage shown = CanvasImage(static_cast<const Canvas&>(form_));
  // The canvas is in device pixels. Setting its ratio makes drawImage fit it to the window's
  // logical size.
  shown.setDevicePixelRatio(form_.pixelRatio);
  p.drawImage(0, 0, shown);
}

void TfrmHistogram::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOn(this, ScreenArea(this));
  // It may open on another screen than the one it was made for.
  FollowPixelRatio();
}

bool TfrmHistogram::event(QEvent* e) {
  // Both events only call FollowPixelRatio, whose early return makes a repeated call cheap.
  if (e->type() == QEvent::ScreenChangeInternal) FollowPixelRatio();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  if (e->type() == QEvent::DevicePixelRatioChange) FollowPixelRatio();
#endif
  return QDialog::event(e);
}

}  // namespace qn
