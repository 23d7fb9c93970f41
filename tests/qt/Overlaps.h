#pragma once
// Finds the controls of a window that lie over another visible control, so
// that one of them hides (part of) the other.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <string>
#include <vector>

namespace qn::test {

// What the user reads or works: containers (group boxes, pages, panels) and
// pictures are not controls here.
inline bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QProgressBar*>(w);
}

// The part of w that shows, in root's coordinates: its rectangle clipped by
// every parent up to root.
inline QRect ShownRect(const QWidget* w, const QWidget* root) {
  QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
    r &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
  return r & root->rect();
}

// One line per pair of visible controls under root that overlap:
// "a (x,y wxh) over b (x,y wxh)".
inline std::vector<std::string> OverlappingControls(QWidget* root) {
  std::vector<QWidget*> controls;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root) || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    if (IsControl(w) && !ShownRect(w, root).isEmpty()) controls.push_back(w);
  }
  auto text = [root](const QWidget* w) {
    const QRect r = ShownRect(w, root);
    return w->objectName().toStdString() + " (" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
  };
  std::vector<std::string> found;
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      QWidget* a = controls[i];
      QWidget* b = controls[j];
      if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
      if (ShownRect(a, root).intersects(ShownRect(b, root))) found.push_back(text(a) + " over " + text(b));
    }
  return found;
}

}  // namespace qn::test
