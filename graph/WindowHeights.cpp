/*
 * Builds the window-height dialog at run time with one horizontal scroll bar (range 0 to 10) and
 * one caption label for each slot; absent slots get a hidden bar and a disabled label, and the
 * total window's label is bold. A long caption widens the dialog up to the screen width. After OK
 * the panes are laid out again, and if the active slot's weight is now zero, the active slot moves
 * to the first present slot that still has a weight. Cancel returns false with no layout.
 */
#include "graph/WindowHeights.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "engine/QNSlot.h"
#include "engine/QNglobal.h"
#include "graph/DialogRunner.h"
#include "graph/FmWinHeight.h"
#include "graph/core/Layout.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

namespace {
constexpr int kBarWidth = 121;
constexpr int kBarHeight = 17;
constexpr int kLabelWidth = 100;
constexpr int kLabelMargin = 10;
}  // namespace

bool ChangeWindowHeights(QWidget* window) {
  const int answer = RunDialog<TFormChgeWinHeight>(window, [](TFormChgeWinHeight& dlg) {
    dlg.resize(dlg.width(), 168);
    dlg.btnOK->move(dlg.btnOK->x(), 108);
    dlg.btnCancel->move(dlg.btnCancel->x(), 108);
    for (int s = 0; s < kSlotCount; ++s) {
      auto* bar = new QScrollBar(Qt::Horizontal, &dlg);
      bar->setObjectName(QString("WeightBar%1").arg(s));
      // Rows are 20 pixels apart from y 28: slot 0 at 28, slot 1 at 48, slot 2 at 68.
      bar->setGeometry(10, 28 + 20 * s, kBarWidth, kBarHeight);
      bar->setRange(0, 10);
      bar->setValue(SlotRecs[s].WndSze);
      bar->setPageStep(5);
      bar->setSingleStep(1);
      bar->setHidden(!SlotPresent[s]);
      dlg.WeightControls[s] = bar;

      auto* label = new QLabel(ToQ(SlotRecs[s].Caption), &dlg);
      label->setObjectName(QString("WeightLabel%1").arg(s));
      if (s == TotalWindowSlot) {
        label->setToolTip("Channel of total window");
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
      }
      // As wide as its caption (a bold one is wider) and as high as its
      // font, so no letter and no descender is cut off.
      label->setGeometry(bar->width() + 20, 28 + 20 * s,
                         std::max(kLabelWidth, label->fontMetrics().horizontalAdvance(label->text()) + 2),
                         std::max(12, label->fontMetrics().height()));
      label->setEnabled(SlotPresent[s]);
      // The labels are stored after the bars, from index 3 on.
      dlg.WeightControls[3 + s] = label;
      // A long caption widens the dialog rather than lose its end, as far
      // as the screen allows.
      int right = label->geometry().right() + 1 + kLabelMargin;
      // For example, a label ending at x 250 gives 250 + 1 + 10 = 261, which the dialog grows to
      // if it is narrower, but never wider than the available screen width.
      if (const QScreen* screen = dlg.screen()) right = std::min(right, screen->availableGeometry().width());
      if (right > dlg.width()) dlg.resize(right, dlg.height());
    }
    dlg.StaticText1->move(15, 8);
    // The second heading is placed from the first bar's width.
    dlg.StaticText2->move(dlg.WeightControls[0]->width() - 15, 8);
  });
  if (answer != mrOk) return false;
  // LayoutPanes returns true when no pane is shown; then the active slot is left as it is.
  const bool nothingShown = LayoutPanes(PaneUnitHeight, ChannelCount);
  // For example, with slot 0 set to weight 0 and active, and slot 1 present with weight 4, slot 1
  // becomes the active slot.
  if (!nothingShown && ValidSlot(ActiveSlot) && SlotRecs[ActiveSlot].WndSze == 0) {
    for (int s = 0; s < kSlotCount; ++s) {
      if (SlotPresent[s] && SlotRecs[s].WndSze != 0) {
        ActiveSlot = s;
        break;
      }
    }
  }
  return true;
}

}  // namespace qn
