#include "graph/DialogRunner.h"

#include <QPointer>

#include "platform/qt/Activation.h"
#include "platform/qt/QtUi.h"

namespace qn {

void OwnDialog(QDialog& dlg, QWidget* owner) {
  QWidget* window = owner ? owner->window() : nullptr;
  // Nothing is modal to the help viewer: a dialog asked for while it is
  // active belongs to the window the user came from.
  if (IsHelpViewer(window)) window = BoxOwner();
  if (window && dlg.parentWidget() != window) dlg.setParent(window, dlg.windowFlags());
  MakeModalTo(dlg, window);
}

int RunKeptDialog(QDialog& dlg, QWidget* owner) {
  const QPointer<QWidget> home = dlg.parentWidget();
  const Qt::WindowFlags flags = dlg.windowFlags();
  OwnDialog(dlg, owner);
  const int result = dlg.exec();
  if (dlg.parentWidget() != home.data()) dlg.setParent(home.data(), flags);
  return result;
}

}  // namespace qn
