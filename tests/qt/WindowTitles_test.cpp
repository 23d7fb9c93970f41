// Window titles are the program's captions as the window manager shows them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "app/QnApplication.h"
#include "support/QtApp.h"

namespace qn {
namespace {

TEST(WindowTitles, TheApplicationNameIsNotAppendedToEveryTitle) {
  QApplication& app = test::EnsureQApp();
  SetApplicationTitle(app);
  EXPECT_EQ(QCoreApplication::applicationName(), "Quarnel");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quarnel") << "the title of the program's boxes";
  // A display name of its own is what the X11 platform appends (" — Quarnel")
  // to every window title; the title must follow the name instead.
  QCoreApplication::setApplicationName("probe");
  EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "probe");
  SetApplicationTitle(app);
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quarnel");
}

}  // namespace
}  // namespace qn
