#include "app/QnApplication.h"

#include <QMessageBox>
#include <exception>

namespace qn {

QnApplication::QnApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QnApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, applicationDisplayName(), QString::fromUtf8(e.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, applicationDisplayName(), "Unknown error");
  }
  return false;
}

void SetApplicationTitle(QCoreApplication& app) { app.setApplicationName("Quarnel"); }

}  // namespace qn
