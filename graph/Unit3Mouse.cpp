// The graph window's mouse: which handler serves which image, and the mouse
// read-outs. Every button does the same; the modifiers are not looked at.

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>
#include <optional>
#include <string>

#include "graph/ChanImageWidget.h"
#include "graph/Unit3.h"
#include "graph/core/MouseState.h"
#include "platform/qt/QtUi.h"

namespace qn {
namespace {

// The slot digit that ends an image name ("image2", "imageSc0"); -1 without one.
int SlotOfName(const std::string& name, const std::string& prefix) {
  if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return -1;
  const char digit = name.back();
  return digit >= '0' && digit < '0' + kSlotCount ? digit - '0' : -1;
}

void Put(QLineEdit* edit, const std::optional<std::string>& text) {
  if (edit && text) edit->setText(ToQ(*text));
}

}  // namespace

// A double click arrives in place of the second press: the image's
// double-click handler runs, then its press handler, as for any press.
void TForm3::BindImageMouse(ChanImageWidget* image) {
  const std::string& name = image->image.name;
  std::function<void(const QPoint&)> down;
  bool withRelease = false;
  bool total = false;
  if (const int slot = SlotOfName(name, "imageSc"); slot >= 0) {
    down = [slot](const QPoint& p) { qn::ImgScaleYDown(slot, p.y()); };
  } else if (const int pane = SlotOfName(name, "image"); pane >= 0) {
    down = [pane](const QPoint& p) { qn::ImgMouseDn(pane, p.x(), p.y()); };
    withRelease = true;
  } else if (name == "TotalImage") {
    down = [](const QPoint& p) { qn::ImgMouseDn(kTargetTotal, p.x(), p.y()); };
    withRelease = true;
    total = true;
  } else if (name == "imgTime" || name == "TotalimgTimeScale") {
    const bool totalScale = name == "TotalimgTimeScale";
    down = [totalScale](const QPoint& p) { qn::ImgTimeDown(totalScale, p.x()); };
  } else {
    return;
  }
  // Positions in the image's own pixels, where its lines are drawn.
  connect(image, &ChanImageWidget::mousePressed, this,
          [down, image](QMouseEvent* e) { down(image->ImagePoint(e)); });
  connect(image, &ChanImageWidget::mouseDoubleClicked, this, [down, total, image](QMouseEvent* e) {
    if (total) qn::ImgDblClick();
    down(image->ImagePoint(e));
  });
  if (withRelease)
    connect(image, &ChanImageWidget::mouseReleased, this,
            [this, image](QMouseEvent* e) { ImgMouseUp(image->ImagePoint(e)); });
}

void TForm3::ImgMouseUp(const QPoint& p) {
  const MouseReadouts texts = qn::ImgMouseUp(p.x(), p.y(), chxAlterData->isChecked(), chxDiff->isChecked());
  Put(edtMausY, texts.edtMausY);
  Put(edtMausTime, texts.edtMausTime);
  Put(edtMausDate, texts.edtMausDate);
}

}  // namespace qn
