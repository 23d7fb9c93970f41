#pragma once
// Text on the raster canvas through QPainter, and a widget that shows a canvas.

#include <QWidget>
#include <functional>

#include "platform/Canvas.h"

class QImage;

namespace qn {

// Wraps the canvas memory in a QImage without copying.
QImage CanvasImage(Canvas& canvas);
QImage CanvasImage(const Canvas& canvas);

class QtTextRenderer final : public TextRenderer {
 public:
  void Draw(Canvas& canvas, int x, int y, const std::string& text) override;
  int Width(const Canvas& canvas, const std::string& text) override;
  int Height(const Canvas& canvas) override;
};
// Installs the Qt text renderer for every canvas.
void InstallQtTextRenderer();

// Shows a canvas at its own size; repaints from the buffer.
class CanvasWidget : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasWidget(QWidget* parent = nullptr);
  Canvas canvas;
  // Resizes the canvas with the widget.
  void SetCanvasSize(int w, int h, TColor fill = clWhite);

 signals:
  void mousePressed(QMouseEvent* event);
  void mouseReleased(QMouseEvent* event);
  void mouseMoved(QMouseEvent* event);
  void mouseDoubleClicked(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace qn
