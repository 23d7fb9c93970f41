/*
 * Shows a TChanImage on screen and passes its mouse events on. The constructor sizes the canvas to
 * the widget and points the image's repaint at update(), so repaints run through the event loop.
 * paintEvent draws the canvas scaled by its pixel ratio. Mouse events go out unchanged as signals,
 * and ImagePoint turns their position into canvas pixels. The destructor unhooks the image from
 * every shared pointer and from the widget before the member is destroyed.
 */
#include "graph/ChanImageWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "graph/core/Layout.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtUi.h"

namespace qn {

ChanImageWidget::ChanImageWidget(QWidget* parent, const std::string& name, const QRect& bounds)
    : QWidget(parent) {
  setObjectName(ToQ(name));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(bounds);
  image.name = name;
  SetPixels(bounds.width(), bounds.height(), 1.0);
  // Shown at the next pass of the event loop: a redraw that repaints an
  // image several times puts it into the window once.
  image.repaint = [this] { update(); };
}

ChanImageWidget::~ChanImageWidget() {
  // The image outlives this body by a moment (members go after it), so its repaint must no longer
  // reach this widget.
  image.repaint = nullptr;
  for (TChanImage*& p : ChanImages)
    if (p == &image) p = nullptr;
  if (TotalImage == &image) TotalImage = nullptr;
  if (TotalimgTimeScale == &image) TotalimgTimeScale = nullptr;
}

void ChanImageWidget::SetPixels(int width, int height, double ratio) {
  image.canvas.pixelRatio = ratio;
  // A negative width or height, as from an inverted rectangle, becomes an empty canvas rather than
  // a failed resize.
  image.canvas.Resize(std::max(0, width), std::max(0, height));
  image.WhiteWithBorder();
}

QPoint ChanImageWidget::ImagePoint(const QMouseEvent* event) const {
  const QPointF p = event->position();
  return QPoint(PixelAt(p.x(), image.canvas.pixelRatio), PixelAt(p.y(), image.canvas.pixelRatio));
}

void ChanImageWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QImage shown = CanvasImage(static_cast<const Canvas&>(image.canvas));
  // A canvas of 200 x 100 pixels at ratio 2.0 is drawn over 100 x 50 logical pixels, one canvas
  // pixel per screen pixel.
  shown.setDevicePixelRatio(image.canvas.pixelRatio);
  p.drawImage(0, 0, shown);
}

void ChanImageWidget::mousePressEvent(QMouseEvent* event) { emit mousePressed(event); }
void ChanImageWidget::mouseReleaseEvent(QMouseEvent* event) { emit mouseReleased(event); }
void ChanImageWidget::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event); }
void ChanImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { emit mouseDoubleClicked(event); }

}  // namespace qn
