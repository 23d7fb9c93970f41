#pragma once
// Finds the controls of a window whose caption or text is wider than the
// room they give it at the window's font.

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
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

// One line per control under root (root's own visible descendants) whose
// text does not fit: "name: needs N, has M" (a label also by its height).
inline std::vector<std::string> CutTexts(QWidget* root) {
  std::vector<std::string> cut;
  auto check = [&](QWidget* w, int need, int has) {
    if (need > has)
      cut.push_back(w->objectName().toStdString() + " '" +
                    (qobject_cast<QLabel*>(w)            ? qobject_cast<QLabel*>(w)->text()
                     : qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                         : QString())
                        .toStdString() +
                    "': needs " + std::to_string(need) + ", has " + std::to_string(has));
  };
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root) || w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || l->wordWrap() || l->pixmap().isNull() == false) continue;
      check(w, fm.horizontalAdvance(ShownText(l->text())), l->contentsRect().width());
      // A line lower than the font cuts the descenders (g, j, p, q) off.
      if (!l->text().contains('\n') && fm.height() > l->contentsRect().height())
        cut.push_back(w->objectName().toStdString() + " '" + l->text().toStdString() + "': needs " +
                      std::to_string(fm.height()) + " pixels high, has " +
                      std::to_string(l->contentsRect().height()));
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      // Indicator, spacing and text, as the style lays them out.
      check(w, w->sizeHint().width(), w->width());
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      if (b->text().isEmpty()) continue;
      const int margin = w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
      check(w, fm.horizontalAdvance(ShownText(b->text())) + margin, b->width());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (g->title().isEmpty()) continue;
      check(w, fm.horizontalAdvance(ShownText(g->title())) + 16, g->width());
    } else if (qobject_cast<QAbstractSpinBox*>(w)) {
      // Date and time pickers: the longest text of their format and the buttons.
      check(w, w->sizeHint().width(), w->width());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      if (e->text().isEmpty()) continue;
      const int frame = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
      const QMargins tm = e->textMargins();
      // The edit keeps two pixels on either side of its text.
      check(w, fm.horizontalAdvance(e->text()) + frame + tm.left() + tm.right() + 4, e->width());
    }
  }
  return cut;
}

}  // namespace qn::test
