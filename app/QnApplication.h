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

// Names the application "Quarnel" for its boxes, without a display name:
// the platform would append that to every window title.
void SetApplicationTitle(QCoreApplication& app);

}  // namespace qn
