#pragma once
// One QApplication for the Qt tests of an executable, created on first use.
//
// QN_TEST_SCREEN="WIDTHxHEIGHT[@SCALE][/DPI]" (for example "1366x768@1.25"
// or "1920x1080/120") gives the offscreen screen that size in device pixels,
// the desktop scale QT_SCALE_FACTOR and the font resolution QT_FONT_DPI, as a
// user's desktop sets them. Without it the offscreen plugin's own screen is
// used.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include "platform/qt/Activation.h"
#include "platform/qt/QtCanvas.h"

namespace qn::test {

// Sets the environment for the screen that QN_TEST_SCREEN names; false when
// it names none.
inline bool UseTestScreen() {
  const QString wanted = qEnvironmentVariable("QN_TEST_SCREEN");
  const QRegularExpressionMatch m =
      QRegularExpression(R"(^(\d+)x(\d+)(?:@([0-9.]+))?(?:/(\d+))?$)").match(wanted);
  if (!m.hasMatch()) return false;
  // The offscreen plugin reads its screens from a file.
  const QString file =
      QDir::temp().filePath(QString("qn-screen-%1.json").arg(QCoreApplication::applicationPid()));
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write(QString(R"({"screens": [{"name": "QnTestScreen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(m.captured(1), m.captured(2))
                .toUtf8());
  out.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toUtf8());
  if (!m.captured(3).isEmpty()) qputenv("QT_SCALE_FACTOR", m.captured(3).toUtf8());
  if (!m.captured(4).isEmpty()) qputenv("QT_FONT_DPI", m.captured(4).toUtf8());
  return true;
}

inline QApplication& EnsureQApp() {
  static int argc = 1;
  static char name[] = "qn-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    const bool screen = UseTestScreen();
    // A test run on a display to look at its windows keeps it, and one may
    // have chosen the offscreen platform's screens already.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!screen && platform != "xcb" && !platform.startsWith("offscreen:"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* a = new QApplication(argc, argv);
    if (screen) QFile::remove(qEnvironmentVariable("QT_QPA_PLATFORM").section('=', 1));
    a->setApplicationName("Quarnel");
    InstallQtTextRenderer();
    InstallActivationTracker();
    return a;
  }();
  return *app;
}

}  // namespace qn::test
