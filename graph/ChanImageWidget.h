#pragma once
// A graph-window image on screen: owns a TChanImage and shows its canvas.
// The image repaints the widget at once whenever a routine asks it to. The
// canvas may hold the screen's own pixels (SetPixels); it is shown 1:1.

#include <QWidget>

#include "graph/core/ChanImage.h"

class QMouseEvent;

namespace qn {

class ChanImageWidget : public QWidget {
  Q_OBJECT
 public:
  // A white image with a black border, of the given rectangle's size.
  ChanImageWidget(QWidget* parent, const std::string& name, const QRect& bounds);
  // Clears every shared reference to the image, so nothing draws into a freed one.
  ~ChanImageWidget() override;

  // A white image with a black border of width x height pixels, ratio of
  // them to each logical pixel of the widget.
  void SetPixels(int width, int height, double ratio);
  // The canvas pixel under the event's position.
  QPoint ImagePoint(const QMouseEvent* event) const;

  TChanImage image;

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
