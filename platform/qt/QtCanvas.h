#pragma once
// Text on the raster canvas through QPainter.

#include <string>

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

}  // namespace qn
