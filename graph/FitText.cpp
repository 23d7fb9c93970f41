/*
 * Gives controls placed at fixed pixels the width their caption needs at their own font, and moves
 * the controls around them to match. NeededWidth measures each kind of control its own way: labels
 * and push buttons by their text with mnemonic ampersands removed, plus frame or button margin;
 * check boxes, radio buttons, spin boxes and combo boxes by their size hint. WidenToText applies
 * it to every free-placed child, and it only ever widens. GrowToHold, KeepRightOf and KeepLeftOf
 * then fix the box and the neighbours that a widened control now reaches.
 */
#include "graph/FitText.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

namespace qn {

namespace {

QString ShownText(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // An ampersand is dropped and the next character kept, so "&File" measures as "File" and
    // "a&&b" as "a&b"; an ampersand at the very end is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

int NeededWidth(QWidget* w) {
  const QFontMetrics fm = w->fontMetrics();
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->wordWrap() || l->text().isEmpty()) return 0;
    // The widget's width minus its contents width adds the label's frame and margins to the text's
    // advance.
    return fm.horizontalAdvance(ShownText(l->text())) + l->width() - l->contentsRect().width();
  }
  // These controls report their full need, box or arrow included, through their size hint.
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
      qobject_cast<QComboBox*>(w))
    return w->sizeHint().width();
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    if (b->text().isEmpty()) return 0;
    return fm.horizontalAdvance(ShownText(b->text())) +
           w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
  }
  // Anything else, line edits included, needs nothing here and is never widened.
  return 0;
}

}  // namespace

void WidenToText(QWidget* root) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    // Controls in a layout are sized by it.
    if (!w->parentWidget() || w->parentWidget()->layout() || w->objectName().startsWith("qt_")) continue;
    const int need = NeededWidth(w);
    if (need > w->width()) w->resize(need, w->height());
  }
}

int EditWidthFor(const QLineEdit* edit, const QString& text) {
  const int frame = 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
  const QMargins m = edit->textMargins();
  // The edit keeps two pixels on either side of its text.
  return edit->fontMetrics().horizontalAdvance(text) + frame + m.left() + m.right() + 4;
}

void GrowToHold(QWidget* box, int margin) {
  QRect need = box->rect();
  for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisibleTo(box)) need |= w->geometry().adjusted(0, 0, margin, margin);
  // QRect's right edge is inclusive, hence the +1: a child at x 10 and 50 wide, with margin 4,
  // reaches right 63, so the box becomes at least 64 wide.
  box->resize(std::max(box->width(), need.right() + 1), std::max(box->height(), need.bottom() + 1));
}

void KeepRightOf(QWidget* control, const QWidget* neighbour, int gap) {
  const int left = neighbour->geometry().right() + 1 + gap;
  if (control->x() < left) control->move(left, control->y());
}

void KeepLeftOf(QWidget* label, const QWidget* control, int gap) {
  const int overlap = label->geometry().right() + 1 + gap - control->x();
  // Label at x 100 and 60 wide with gap 4 before a control at 160: right 159 + 1 + 4 - 160 = 4, so
  // the label moves to x 96; the clamp stops it at x 0.
  if (overlap > 0) label->move(std::max(0, label->x() - overlap), label->y());
}

}  // namespace qn
