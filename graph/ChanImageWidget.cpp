#include "graph/ChanImageWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtUi.h"

namespace qn {

ChanImageWidget::ChanImageWidget(QWidget* parent, const std::string& name, const QRect& bounds)
    : QWidget(parent) {
  setObjectName(ToQ(name));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(bounds);
  image.name = name;
  image.canvas.Resize(std::max(0, bounds.width()), std::max(0, bounds.height()));
  image.WhiteWithBorder();
  image.repaint = [this] { repaint(); };
}

ChanImageWidget::~ChanImageWidget() {
  image.repaint = nullptr;
  for (TChanImage*& p : ChanImages)
    if (p == &image) p = nullptr;
  if (TotalImage == &image) TotalImage = nullptr;
  if (TotalimgTimeScale == &image) TotalimgTimeScale = nullptr;
}

void ChanImageWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, CanvasImage(static_cast<const Canvas&>(image.canvas)));
}

void ChanImageWidget::mousePressEvent(QMouseEvent* event) { emit mousePressed(event); }
void ChanImageWidget::mouseReleaseEvent(QMouseEvent* event) { emit mouseReleased(event); }
void ChanImageWidget::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event); }
void ChanImageWidget::mouseDoubleClickEvent(QMouseEvent* event) { emit mouseDoubleClicked(event); }

}  // namespace qn
