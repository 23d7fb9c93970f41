#pragma once
#include <QApplication>

namespace qn {

// Shows an exception that reaches the event loop in an error box titled with
// the application title, and goes on with the next event.
class QnApplication : public QApplication {
 public:
  QnApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace qn
