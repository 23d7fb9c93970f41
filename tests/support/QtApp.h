#pragma once
// One QApplication for the Qt tests of an executable, created on first use.

#include <QApplication>

#include "platform/qt/Activation.h"
#include "platform/qt/QtCanvas.h"

namespace qn::test {

inline QApplication& EnsureQApp() {
  static int argc = 1;
  static char name[] = "qn-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    // A test may have chosen the offscreen platform's screens already.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* a = new QApplication(argc, argv);
    a->setApplicationName("Quarnel");
    InstallQtTextRenderer();
    InstallActivationTracker();
    return a;
  }();
  return *app;
}

}  // namespace qn::test
