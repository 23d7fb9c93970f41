#pragma once
// A graph window on the offscreen platform over a recording put straight
// into the store, for driving it by keys and mouse: a screen of 1283 x 700
// px, so that every image is 1024 px wide and pixels convert to times
// exactly; two shown slots (panes 1024 x 210 px); a view of 10 ms per pane
// pixel; and a check that what the moves left on screen is what a full
// redraw draws.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/QNInitial.h"
#include "engine/QNglobal.h"
#include "graph/ChanImageWidget.h"
#include "graph/Unit3.h"
#include "graph/core/ChannelDraw.h"
#include "graph/core/Unit3Core.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn::test {

class GraphInputTest : public ::testing::Test {
 protected:
  static constexpr int kSamples = 6144;         // of 10 ms
  static constexpr double kDuration = 61440.0;  // 60 ms per total-window pixel

  void SetUp() override {
    EnsureQApp();
    ui.screenWidth = 1283;
    ui.screenHeight = 700;
    SetDefaultSettings(dir.path().string());
  }
  void TearDown() override {
    delete window.data();
    ChanImages = {};
  }

  // Slots 0 and 1 shown, each with a wave that the vertical lines cross
  // everywhere; the window opened and activated (slot 1 active).
  void Open() {
    for (int s = 0; s < kSlotCount; ++s) SlotRecs[s].NameIn = dir.File("absent" + std::to_string(s) + ".bin");
    for (int s : {0, 1}) {
      dir.Write("ch" + std::to_string(s) + ".bin", "");
      SlotRecs[s].NameIn = dir.File("ch" + std::to_string(s) + ".bin");
      std::vector<uint16_t> raw(kSamples);
      for (size_t k = 0; k < raw.size(); ++k)
        raw[k] =
            static_cast<uint16_t>(100 + std::lround(80 * std::sin(0.013 * (s + 1) * static_cast<double>(k))));
      StoreFixture::Fill(s, raw, 10);
      SlotRecs[s].Min = 0.0;
      SlotRecs[s].Max = 200.0;
      SlotRecs[s].GrRepr = 1;
      SlotRecs[s].CursorFlags = 3;  // B- and Sh-cursors shown
      SlotRecs[s].PosF8F9 = 2;
      SlotRecs[s].LenF8F9 = 6;
    }
    TotalDuration = kDuration;
    // A slot change re-frames the panes but leaves the curves in their
    // colours until their next redraw; with one colour for both, a full
    // redraw shows what the moves should have left.
    GraphColours[gcInactiveCurves] = GraphColours[gcActiveCurve];
    window = OpenGraphWindow(nullptr);
    ASSERT_NE(window.data(), nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    ASSERT_EQ(ActiveSlot, 1);
    SetView();
  }

  TForm3* Form() const { return qobject_cast<TForm3*>(window.data()); }
  ChanImageWidget* Image(const char* name) const { return window->findChild<ChanImageWidget*>(name); }

  // The view 10 000 .. 20 240 ms: 10 ms per pane pixel, F4 at pixel 200,
  // F5 600, F8 300, F9 500, the Sh-cursors 390 and 410; drawn afresh.
  void SetView() {
    auto& v = ViewTimes;
    v[vtF1] = 10000.0;
    v[vtF2] = 20240.0;
    v[vtF4] = 12000.0;
    v[vtF5] = 16000.0;
    v[vtF8] = 13000.0;
    v[vtF9] = 15000.0;
    v[vtShLeft] = 13900.0;
    v[vtShRight] = 14100.0;
    v[vtBorderStep] = 2500.0;
    v[vtCursorStep] = 600.0;
    for (int s : {0, 1}) {
      SlotRecs[s].Min = 0.0;
      SlotRecs[s].Max = 200.0;
    }
    ZoomMode = zmBorders;
    FullRedraw();
    RedrawFlags = 0;
    ui.cursorHistory.clear();
  }

  void FullRedraw() {
    DrawTotalWindow();
    TotalWindowDrawn();
    Form()->RedrawAll();
  }
  // The total window is drawn only at creation and on request (double
  // click): it keeps the slot and the y range it was drawn with.
  void TotalWindowDrawn() {
    const FDRType& r = SlotRecs[TotalWindowSlot];
    totalDrawnWith_ = {r.Min, r.Max, r.yOffset};
  }
  bool TotalWindowCurrent() const {
    if (TotalWindowSlot != ActiveSlot) return false;
    const FDRType& r = SlotRecs[ActiveSlot];
    return totalDrawnWith_ == std::array<double, 3>{r.Min, r.Max, r.yOffset};
  }

  // Keys go where the user's keys go: to the control with the focus.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.data(), key, mods);
  }
  void Press(const char* image, int x, int y) {
    QTest::mousePress(Image(image), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }
  void Release(const char* image, int x, int y) {
    QTest::mouseRelease(Image(image), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }
  void Drag(const char* image, int x0, int y0, int x1, int y1) {
    Press(image, x0, y0);
    Release(image, x1, y1);
  }
  void Click(const char* image, int x, int y) { Drag(image, x, y, x, y); }
  // What the platform sends for a double click: press, release, double
  // click in place of the second press, release.
  void DoubleClick(const char* image, int x, int y) {
    Click(image, x, y);
    QTest::mouseDClick(Image(image), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    Release(image, x, y);
  }

  // A menu item with its command handlers taken off, so its triggering can
  // be counted without running the command.
  QAction* BareItem(const char* name) {
    QAction* a = Form()->MenuItem(name);
    if (a) QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    return a;
  }

  struct Screen {
    std::vector<std::vector<uint32_t>> images;
    std::vector<std::string> names;
    std::vector<QString> readouts;
  };
  Screen Shot() const {
    Screen s;
    const char* names[] = {"image0",    "image1", "imageSc0", "imageSc1", "imgTime", "TotalimgTimeScale",
                           "TotalImage"};
    for (const char* n : names) {
      s.names.push_back(n);
      s.images.push_back(Image(n)->image.canvas.Buffer());
    }
    const TForm3* f = Form();
    for (QLineEdit* e : {f->EdLCurYval, f->EdLCurTime, f->edtLCurDate, f->EdRCurYval, f->EdRCurTime,
                         f->edtRCurDate, f->edtDiffF5F4})
      s.readouts.push_back(e->text());
    return s;
  }

  // What the moves left on screen equals a full redraw at the same view
  // times: no line left behind, none missing.
  // totalWindowStale: the samples changed since the total window was drawn.
  void ExpectSameAsFullRedraw(const std::string& after, bool totalWindowStale = false) {
    const Screen moved = Shot();
    const bool sameTotalSlot = TotalWindowCurrent() && !totalWindowStale;
    FullRedraw();
    const Screen full = Shot();
    for (size_t k = 0; k < moved.images.size(); ++k) {
      if (moved.names[k] == "TotalImage" && !sameTotalSlot) continue;
      const Canvas& c = Image(moved.names[k].c_str())->image.canvas;
      const int b = Image(moved.names[k].c_str())->image.Border();
      int diffs = 0, fx = -1, fy = -1;
      // Inside the border only: a redraw clears the inside, so an XOR item
      // on the border columns (a bar or line from pixel 0) toggles them each time.
      for (int y = b; y < c.Height() - b; ++y)
        for (int x = b; x < c.Width() - b; ++x)
          if (moved.images[k][y * c.Stride() + x] != full.images[k][y * c.Stride() + x]) {
            if (!diffs) fx = x, fy = y;
            ++diffs;
          }
      EXPECT_EQ(diffs, 0) << moved.names[k] << " after " << after << " first at " << fx << "," << fy << " of "
                          << c.Width() << "x" << c.Height();
    }
    EXPECT_EQ(moved.readouts, full.readouts) << "after " << after;
  }

  std::array<double, 3> totalDrawnWith_{};
  ScriptedUi ui;
  StoreFixture store;
  TempDir dir;
  QPointer<QWidget> window;
};

}  // namespace qn::test
