#pragma once
// Finds what a user cannot read in a window: a caption or text wider or
// higher than the room its control gives it, a control that its parent's
// edge or frame cuts, a control lying over another one, a window larger than
// its screen. Every widget of the window counts, named or not, except the
// inner parts of a composite control (the edit of a spin box, the viewport of
// a list), which their control draws.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <string>
#include <vector>

namespace qn::test {

// The lines of a finding as one text, so that a failure shows them all.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// The text as shown: "&&" is one ampersand, a single "&" marks a mnemonic.
inline QString ShownText(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

inline QString TextOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  return {};
}

// The widget as a finding names it: its object name, or its class, its text
// and the nearest named widget it lies in.
inline std::string Described(const QWidget* w) {
  QString name = w->objectName();
  if (name.isEmpty() || name.startsWith("qt_")) {
    const QWidget* named = w->parentWidget();
    while (named && (named->objectName().isEmpty() || named->objectName().startsWith("qt_")))
      named = named->parentWidget();
    name = QString(w->metaObject()->className()) + (name.isEmpty() ? "" : " " + name) + " in " +
           (named ? named->objectName() : QString("?"));
  }
  const QString text = TextOf(w);
  return (text.isEmpty() ? name : name + " '" + text + "'").toStdString();
}

// A widget its control draws as a part of itself.
inline bool IsPartOfControl(const QWidget* w, const QWidget* root) {
  for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
    if (qobject_cast<const QScrollArea*>(p) && !qobject_cast<const QAbstractItemView*>(p)) {
      // The page a scroll area carries is a window part of its own.
      const QWidget* page = static_cast<const QScrollArea*>(p)->widget();
      if (page && (page == w || page->isAncestorOf(w))) continue;
    }
    if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QTabBar*>(p) ||
        qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractButton*>(p))
      return true;
  }
  return false;
}

// The visible widgets under root that a user reads or works.
inline std::vector<QWidget*> ShownWidgets(QWidget* root) {
  std::vector<QWidget*> out;
  for (QWidget* w : root->findChildren<QWidget*>())
    if (w->isVisibleTo(root) && !w->isWindow() && !IsPartOfControl(w, root)) out.push_back(w);
  return out;
}

// What the user reads or works: containers (group boxes, pages, panels) and
// pictures are not controls here.
inline bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
         (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w)) ||
         qobject_cast<const QProgressBar*>(w) || qobject_cast<const QStatusBar*>(w);
}

// The part of w that shows, in root's coordinates: its rectangle clipped by
// every parent up to root.
inline QRect ShownRect(const QWidget* w, const QWidget* root) {
  QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
    r &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
  return r & root->rect();
}

// One line per widget under root whose text does not fit: "name: needs N,
// has M" (a label and a status bar also by their height).
inline std::vector<std::string> CutTexts(QWidget* root) {
  std::vector<std::string> cut;
  auto check = [&](const QWidget* w, int need, int has, const char* what = "") {
    if (need > has)
      cut.push_back(Described(w) + ": needs " + std::to_string(need) + what + ", has " + std::to_string(has));
  };
  for (QWidget* w : ShownWidgets(root)) {
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || !l->pixmap().isNull()) continue;
      const QRect room = l->contentsRect();
      if (l->wordWrap()) {
        check(w, l->heightForWidth(l->width()), l->height(), " pixels high");
        continue;
      }
      const QString text = ShownText(l->text());
      const QRect need = l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text())
                             ? QRect(QPoint(), l->sizeHint())
                             : fm.boundingRect(QRect(), Qt::TextExpandTabs, text);
      check(w, need.width(), room.width());
      // A line lower than the font cuts the descenders (g, j, p, q) off.
      check(w, std::max(need.height(), fm.height()), room.height(), " pixels high");
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      // Indicator, spacing and text, as the style lays them out.
      check(w, w->sizeHint().width(), w->width());
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      if (b->text().isEmpty()) continue;
      const int margin = w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
      check(w, fm.horizontalAdvance(ShownText(b->text())) + margin, b->width());
      check(w, fm.height(), b->height(), " pixels high");
    } else if (auto* t = qobject_cast<QToolButton*>(w)) {
      if (t->text().isEmpty() || t->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
      check(w, fm.horizontalAdvance(ShownText(t->text())) + 4, t->width());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (g->title().isEmpty()) continue;
      check(w, fm.horizontalAdvance(ShownText(g->title())) + 16, g->width());
    } else if (qobject_cast<QAbstractSpinBox*>(w)) {
      // Date and time pickers: the longest text of their format and the buttons.
      check(w, w->sizeHint().width(), w->width());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      // The widest item, the frame and the arrow.
      check(w, c->sizeHint().width(), c->width());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      const int frame = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
      check(w, fm.height(), e->height(), " pixels high");
      if (e->text().isEmpty()) continue;
      const QMargins tm = e->textMargins();
      // The edit keeps two pixels on either side of its text.
      check(w, fm.horizontalAdvance(e->text()) + frame + tm.left() + tm.right() + 4, e->width());
    } else if (auto* s = qobject_cast<QStatusBar*>(w)) {
      check(w, s->sizeHint().height(), s->height(), " pixels high");
    }
  }
  return cut;
}

// One line per control that its parent cuts: partly outside the parent, or
// over the frame of the group box it lies in.
inline std::vector<std::string> ControlsCutByParent(QWidget* root) {
  std::vector<std::string> cut;
  for (QWidget* w : ShownWidgets(root)) {
    const QWidget* p = w->parentWidget();
    if (!p || !IsControl(w)) continue;
    QRect room = p->rect();
    if (auto* g = qobject_cast<const QGroupBox*>(p)) {
      // The frame's line runs along the box's edges.
      const int line = g->isFlat() ? 0 : 1;
      room.adjust(line, 0, -line, -line);
    }
    if (!room.contains(w->geometry()))
      cut.push_back(Described(w) + " (" + std::to_string(w->x()) + "," + std::to_string(w->y()) + " " +
                    std::to_string(w->width()) + "x" + std::to_string(w->height()) + ") cut by " +
                    Described(p) + " (" + std::to_string(p->width()) + "x" + std::to_string(p->height()) +
                    ")");
  }
  return cut;
}

// One line per pair of visible controls under root that overlap:
// "a (x,y wxh) over b (x,y wxh)".
inline std::vector<std::string> OverlappingControls(QWidget* root) {
  std::vector<QWidget*> controls;
  for (QWidget* w : ShownWidgets(root))
    if (IsControl(w) && !ShownRect(w, root).isEmpty()) controls.push_back(w);
  auto text = [root](const QWidget* w) {
    const QRect r = ShownRect(w, root);
    return Described(w) + " (" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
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

// A window larger than the room its screen gives windows.
inline std::vector<std::string> LargerThanScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect room = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  // At a fractional scale a maximised window's size is rounded on its way
  // to device pixels and back.
  const int rounding = screen->devicePixelRatio() == int(screen->devicePixelRatio()) ? 0 : 1;
  if (frame.width() <= room.width() + rounding && frame.height() <= room.height() + rounding) return {};
  return {Described(window) + " " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
          " on a screen of " + std::to_string(room.width()) + "x" + std::to_string(room.height())};
}

// Everything above, for a window that is shown.
inline std::vector<std::string> WindowFindings(QWidget* window) {
  std::vector<std::string> all;
  for (auto&& part :
       {CutTexts(window), ControlsCutByParent(window), OverlappingControls(window), LargerThanScreen(window)})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace qn::test
