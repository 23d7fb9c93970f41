#pragma once
// Shared by the source files of the main dialog.

#include <QWidget>
#include <string>

namespace qn::form1 {

// A control placed like the designer placed it: parent, name, left, top, width, height.
template <typename W>
W* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* w = new W(parent);
  w->setObjectName(name);
  w->setGeometry(left, top, width, height);
  return w;
}

// The general text of x with the regional decimal separator.
QString RegionalFloat(double x);

}  // namespace qn::form1
