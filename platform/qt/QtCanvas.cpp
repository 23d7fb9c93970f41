/*
 * Draws and measures text on the program's raster canvas with Qt. Each call wraps the canvas
 * pixels in a QImage and paints straight into them, with a font built from the canvas's font
 * settings. InstallQtTextRenderer registers one static renderer for every canvas.
 */
#include "platform/qt/QtCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/qt/QtUi.h"

namespace qn {

QImage CanvasImage(Canvas& canvas) {
  // Stride counts 32-bit pixels per row, so a row is four times that many bytes; painting on the
  // image writes into the canvas's own memory.
  return QImage(reinterpret_cast<uchar*>(canvas.Bits()), canvas.Width(), canvas.Height(), canvas.Stride() * 4,
                QImage::Format_RGB32);
}

QImage CanvasImage(const Canvas& canvas) {
  return QImage(reinterpret_cast<const uchar*>(canvas.Bits()), canvas.Width(), canvas.Height(),
                canvas.Stride() * 4, QImage::Format_RGB32);
}

namespace {

QFont FontOf(const Canvas& canvas) {
  QFont f(QStringLiteral("Sans Serif"));
  // A font height of zero or less falls back to 8 points.
  const int points = canvas.font.height > 0 ? canvas.font.height : 8;
  // The point size at the screen's logical resolution, in the buffer's pixels.
  if (canvas.pixelRatio == 1.0)
    f.setPointSize(points);
  else
    f.setPointSizeF(points * canvas.pixelRatio);
  f.setBold(canvas.font.bold);
  return f;
}

// Red is the low byte of TColor, green the next and blue the third; the top byte is ignored.
QColor ColorOf(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

void QtTextRenderer::Draw(Canvas& canvas, int x, int y, const std::string& text) {
  if (canvas.Width() <= 0 || canvas.Height() <= 0) return;
  QImage image = CanvasImage(canvas);
  QPainter p(&image);
  const QFont font = FontOf(canvas);
  p.setFont(font);
  const QFontMetrics m(font);
  // An opaque brush first fills the text's box: its advance wide, one line high, from y downwards.
  if (!canvas.brush.clear)
    p.fillRect(QRect(x, y, m.horizontalAdvance(ToQ(text)), m.height()), ColorOf(canvas.brush.color));
  p.setPen(ColorOf(canvas.font.color));
  // y is the top of the line, so the baseline sits one ascent below it.
  p.drawText(x, y + m.ascent(), ToQ(text));
}

int QtTextRenderer::Width(const Canvas& canvas, const std::string& text) {
  return QFontMetrics(FontOf(canvas)).horizontalAdvance(ToQ(text));
}

int QtTextRenderer::Height(const Canvas& canvas) { return QFontMetrics(FontOf(canvas)).height(); }

void InstallQtTextRenderer() {
  static QtTextRenderer renderer;
  SetTextRenderer(&renderer);
}

}  // namespace qn
