#pragma once
// Widgets are found by their object names (tests drive them that way), so
// they are named where they are made.

#include <QPushButton>
#include <QWidget>

namespace qn {

template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// A button that Enter does not press unless it is the dialog's default.
inline QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = Named(new QPushButton(caption, parent), name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace qn
