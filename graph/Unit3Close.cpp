// Closing the graph window: the question for every modified slot, then the
// release of what the window made at run time.

#include <QCloseEvent>

#include "engine/QNtemp.h"
#include "graph/ChanImageWidget.h"
#include "graph/Unit3.h"
#include "graph/core/CloseCommands.h"
#include "platform/Ui.h"

namespace qn {

void TForm3::FormCloseQuery(bool& canClose) {
  canClose = GraphCloseQuery([this](int32_t slot) { ExportBinaryDialog(slot); });
}

void TForm3::FormClose() {
  delete totalImageWidget_;
  totalImageWidget_ = nullptr;
  delete totalTimeScaleWidget_;
  totalTimeScaleWidget_ = nullptr;
  delete imageWidgets_[kTimeAxisImage];
  imageWidgets_[kTimeAxisImage] = nullptr;
  ChanImages[kTimeAxisImage] = nullptr;
  TotalImage = nullptr;
  TotalimgTimeScale = nullptr;
  ReleaseChannelImages();
  QObject::disconnect(crossMoves_);
  crossSlot_ = -1;
  // An old analysis never shows in the next recording.
  TempMarks.clear();
  ui().SetCursor(crDefault);
}

void TForm3::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

}  // namespace qn
