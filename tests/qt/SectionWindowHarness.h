#pragma once
// A graph window over a small recording, and a way to act on the modal
// window a menu item opens.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "engine/QNInitial.h"
#include "engine/QNglobal.h"
#include "graph/Unit3.h"
#include "graph/core/ChanImage.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn::test {

class SectionWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    ui.screenWidth = 1000;
    ui.screenHeight = 700;
    SetDefaultSettings(dir.path().string());
  }
  void TearDown() override {
    delete window.data();
    ChanImages = {};
  }

  // Slot 0 holds raw, 10 ms apart; the working section is f4..f5.
  void OpenWith(const std::vector<uint16_t>& raw, double f4, double f5) {
    for (int s = 0; s < 3; ++s) SlotRecs[s].NameIn = dir.File("absent" + std::to_string(s) + ".bin");
    dir.Write("ch0.bin", "");
    SlotRecs[0].NameIn = dir.File("ch0.bin");
    StoreFixture::Fill(0, raw, 10);
    SlotRecs[0].Min = 0.0;
    SlotRecs[0].Max = 200.0;
    SlotRecs[0].GrRepr = 1;
    TotalDuration = raw.size() * 10.0;
    window = OpenGraphWindow(nullptr);
    ASSERT_NE(window.data(), nullptr);
    ActiveSlot = 0;
    ViewTimes[vtF4] = f4;
    ViewTimes[vtF5] = f5;
  }

  TForm3* Form() const { return qobject_cast<TForm3*>(window.data()); }

  // Triggers the menu item and runs f on the modal window it opens; the
  // window must be closed by f (or by what f clicks).
  void RunItem(const char* item, std::function<void(QWidget*)> f) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) {
        ADD_FAILURE() << "no modal window";
        return;
      }
      ran = true;
      f(w);
      // Never leave a modal loop running past the test.
      if (w->isVisible()) {
        ADD_FAILURE() << "the window is still open";
        if (auto* d = qobject_cast<QDialog*>(w)) d->done(0);
      }
    });
    Form()->MenuItem(item)->trigger();
    EXPECT_TRUE(ran) << item;
  }

  ScriptedUi ui;
  StoreFixture store;
  TempDir dir;
  QPointer<QWidget> window;
};

}  // namespace qn::test
