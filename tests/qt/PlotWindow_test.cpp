// The channel-against-channel plot window, opened offscreen from the graph
// window's Calculations menu and driven by its controls' names.

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "SectionWindowHarness.h"
#include "engine/QNBanks.h"
#include "graph/ChanImageWidget.h"
#include "graph/core/PlotCommands.h"
#include "graph/core/ProcessCommands.h"
#include "graph/fmPlotChnl.h"
#include "platform/NumText.h"
#include "platform/Regional.h"
#include "support/WindowFit.h"

namespace qn {
namespace {

// Looks up a named descendant of type T and reports a missing one as a non-fatal failure that
// carries the name. It then returns nullptr, which the callers dereference at once, so a renamed
// control fails here first and by name.
template <typename T>
T* Child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// Sets up two channels for the plot. Slot 0 is opened with 60 samples and F4..F5 at 100..400 ms.
// Slot 1 gets its own 60 samples and is marked present.
class PlotWindow : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    std::vector<uint16_t> a(60), b(60);
    for (int i = 0; i < 60; ++i) {
      // Slot 0 stays within 50..89 and slot 1 within 20..69, so the cloud spreads over both axes.
      // For example, i = 10 gives a = 50 + 70 % 40 = 80 and b = 20 + 110 % 50 = 30.
      a[i] = uint16_t(50 + (i * 7) % 40);
      b[i] = uint16_t(20 + (i * 11) % 50);
    }
    OpenWith(a, 100.0, 400.0);
    test::StoreFixture::Fill(1, b, 10);
    // Marking slot 1 present lets channel 2 pass the dialog's presence check; the last test shows
    // an absent slot refused with kChannelNotPresent.
    SlotPresent[1] = true;
    SlotRecs[0].Caption = "Temp. Channel";
    SlotRecs[1].Caption = "Depth";
    // The colour rule, circle box and ring width are globals that outlive a window, as the ellipse
    // test shows. Each test therefore starts them from their start values.
    BiChannelColours = {};
    CircleBox = kStartCircleBox;
    RingWidth = kStartRingWidth;
    // Two channels: the item is enabled.
    Form()->MenuItem("mniPlotchnlchnl")->setEnabled(true);
  }

  // Runs the item: f0 acts on the two-channel dialog, f1 (when given) on the
  // plot window that follows it.
  void RunPlot(std::function<void(QWidget*)> f0, std::function<void(QWidget*)> f1) {
    bool plotted = false;
    RunItem("mniPlotchnlchnl", [&](QWidget* w) {
      // The timer is queued before f0 clicks OK, so it fires only from a later event loop. By then
      // the test expects the active modal widget to be the plot window.
      if (f1)
        QTimer::singleShot(0, [&] {
          QWidget* p = QApplication::activeModalWidget();
          ASSERT_NE(p, nullptr);
          plotted = true;
          f1(p);
          // f1 must close the window itself. If it is left open, it is closed here so that its
          // exec returns and the test does not hang.
          if (p->isVisible()) {
            ADD_FAILURE() << "the plot window is still open";
            qobject_cast<QDialog*>(p)->done(0);
          }
        });
      f0(w);
    });
    EXPECT_EQ(plotted, bool(f1));
  }
};

// Fills both channel fields and sets threshold channel 2 with value 45. The label check shows the
// two-channel dialog opened in its plot mode.
void Choose(QWidget* w, const char* chnl1, const char* chnl2) {
  EXPECT_EQ(Child<QLabel>(w, "lblChnl1")->text(), "&Plot channel Nr");
  Child<QLineEdit>(w, "edtChnl1")->setText(chnl1);
  Child<QLineEdit>(w, "edtChnl2")->setText(chnl2);
  Child<QLineEdit>(w, "edtChanThr")->setText("2");
  Child<QLineEdit>(w, "edtThr")->setText("45");
}

TEST_F(PlotWindow, OpensOverTheWorkingSectionAndEnterClosesIt) {
  RunPlot(
      [](QWidget* w) {
        // The kept rule was raised to something usable.
        EXPECT_EQ(Child<QLineEdit>(w, "edtChanThr")->text(), "1");
        EXPECT_EQ(Child<QLineEdit>(w, "edtThr")->text(), "1");
        Choose(w, "1", "2");
        Child<QPushButton>(w, "btnOK")->click();
      },
      [this](QWidget* p) {
        EXPECT_EQ(p->windowTitle(), "Plot channel against channel");
        EXPECT_EQ(Child<QPushButton>(p, "btnResetCircle")->text(), "Reset circle");
        EXPECT_EQ(Child<QPushButton>(p, "btnHelp")->text(), "Help");
        EXPECT_TRUE(Child<QPushButton>(p, "btnOK")->isDefault());
        EXPECT_TRUE(Child<QWidget>(p, "shpAussen")->isVisible());
        EXPECT_FALSE(Child<QWidget>(p, "shpInnen")->isVisible());
        // Extremes of samples 10..40 with their margins.
        int32_t lo = 1000, hi = -1000;
        for (int i = 10; i <= 40; ++i)
          lo = std::min<int32_t>(lo, GetRawSample(i, 0)), hi = std::max<int32_t>(hi, GetRawSample(i, 0));
        EXPECT_EQ(SlotRecs[0].DataMin, lo);
        EXPECT_EQ(SlotRecs[0].DataMax, hi);
        // The image sits at the window's origin with a fixed logical size of 437 x 408.
        auto* image = Child<ChanImageWidget>(p, "imgPlotChnlChnl");
        EXPECT_EQ(image->geometry(), QRect(0, 0, 437, 408));
        Canvas expected(437, 408);
        DrawPlotCloud(expected, 0, 1, PlotRangesNow(0, 1));
        DrawEllipseAid(expected);
        // Compares pixel for pixel with a canvas drawn by the same cloud and ellipse helpers over
        // the ranges now in force, so any other ink on the image fails.
        EXPECT_TRUE(image->image.canvas.Buffer() == expected.Buffer());

        auto* dlg = qobject_cast<TfrmPlotChnl1againstChnl2*>(p);
        // grab() paints the window offscreen; the name labels and the axes drawn on the form
        // canvas are checked only after it.
        p->grab();  // a paint: names and axes
        EXPECT_EQ(Child<QLabel>(p, "lblChannel1")->text(), "Temp. Channel");
        EXPECT_EQ(Child<QLabel>(p, "lblChannel2")->text(), "Depth");
        size_t axisPixels = 0;
        for (int y = 0; y < 408; ++y)
          for (int x = 437; x < 460; ++x) axisPixels += dlg->FormCanvas().GetPixel(x, y) == clBlack;
        EXPECT_GT(axisPixels, 10u);

        // The point (0, 102) lies at the left edge, giving XLo. It is 102 pixels below the top of
        // 408, so 306 above the bottom, giving YLo + (YHi - YLo) * 306 / 408: three quarters of
        // the way up.
        QMouseEvent move(QEvent::MouseMove, QPointF(0, 102), image->mapToGlobal(QPointF(0, 102)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(image, &move);
        const PlotRanges& r = dlg->Ranges();
        EXPECT_EQ(Child<QLineEdit>(p, "edtValChn1")->text().toStdString(),
                  FloatToStr(r.XLo, DecimalSeparator));
        EXPECT_EQ(Child<QLineEdit>(p, "edtValChn2")->text().toStdString(),
                  FloatToStr(r.YLo + (r.YHi - r.YLo) * 306 / 408, DecimalSeparator));
        QTest::keyClick(Child<QLineEdit>(p, "edtValChn1"), Qt::Key_Return);
        EXPECT_EQ(dlg->result(), mrOk);
      });
  // The chosen plot channels are kept as zero-based slots (fields 1 and 2 give 0 and 1), while the
  // threshold channel is kept as typed, 2.
  EXPECT_EQ(PlotChnl1Slot, 0);
  EXPECT_EQ(PlotChnl2Slot, 1);
  EXPECT_EQ(BiChannelColours.ThresholdChannel, 2);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{});
}

TEST_F(PlotWindow, HandlesDragTheEllipseWhichStaysForTheNextOpening) {
  auto drag = [](QWidget* p) {
    auto* top = Child<QWidget>(p, "shpCrclTop");
    // The top handle's start place follows from kStartCircleBox; press and release alone, 10
    // pixels apart, move it from y 94 to 107.
    EXPECT_EQ(top->pos(), QPoint(153, 94));
    QTest::mousePress(top, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(3, 13));
    EXPECT_EQ(top->pos(), QPoint(153, 107));
    // The left handle stays at the box's vertical middle: (107 + 200) / 2 = 153 in integer
    // division.
    EXPECT_EQ(Child<QWidget>(p, "shpCrclLeft")->pos(), QPoint(94, (107 + 200) / 2));
    Canvas expected(437, 408);
    DrawPlotCloud(expected, 0, 1, PlotRangesNow(0, 1));
    DrawEllipseAid(expected);
    EXPECT_TRUE(Child<ChanImageWidget>(p, "imgPlotChnlChnl")->image.canvas.Buffer() == expected.Buffer());
    QTest::keyClick(p, Qt::Key_Escape);
  };
  RunPlot([](QWidget* w) { Choose(w, "1", "2"), Child<QPushButton>(w, "btnOK")->click(); }, drag);
  // Escape closed the window, yet the dragged box stays in the global for the next opening.
  EXPECT_EQ(CircleBox, (IntBox{101, 114, 200, 200}));

  RunPlot(
      [](QWidget* w) { Choose(w, "2", "1"), Child<QPushButton>(w, "btnOK")->click(); },
      [](QWidget* p) {
        // Reopened with the channels swapped, the handles come back from the kept box: x is its
        // middle, (101 + 200) / 2 = 150, plus 3.
        EXPECT_EQ(Child<QWidget>(p, "shpCrclTop")->pos(), QPoint((101 + 200) / 2 + 3, 108));
        // Reset sets the global back to its start box at once and moves the handles with it,
        // before the window closes.
        Child<QPushButton>(p, "btnResetCircle")->click();
        EXPECT_EQ(CircleBox, kStartCircleBox);
        EXPECT_EQ(Child<QWidget>(p, "shpCrclTop")->pos(), QPoint(153, 94));
        EXPECT_EQ(Child<QWidget>(p, "shpAussen")->pos(), QPoint(63, 147));
        Canvas expected(437, 408);
        DrawPlotCloud(expected, 1, 0, PlotRangesNow(1, 0));
        DrawEllipseAid(expected);
        EXPECT_TRUE(Child<ChanImageWidget>(p, "imgPlotChnlChnl")->image.canvas.Buffer() == expected.Buffer());
        Child<QPushButton>(p, "btnHelp")->click();
        QTest::keyClick(p, Qt::Key_Escape);
        EXPECT_EQ(qobject_cast<QDialog*>(p)->result(), mrCancel);
      });
  EXPECT_EQ(ui.Count("help"), 1u);
}

TEST_F(PlotWindow, CancelOrARefusedChoiceOpensNoPlot) {
  RunPlot([](QWidget* w) { Choose(w, "2", "1"), Child<QPushButton>(w, "btnCancel")->click(); }, nullptr);
  EXPECT_EQ(PlotChnl1Slot, 1);  // read also after Cancel
  EXPECT_EQ(PlotChnl2Slot, 0);
  // Channel 3 names slot 2, which is now absent, so OK is refused with one message and no plot
  // window follows.
  SlotPresent[2] = false;
  RunPlot([](QWidget* w) { Choose(w, "1", "3"), Child<QPushButton>(w, "btnOK")->click(); }, nullptr);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{kChannelNotPresent});
}

// Names that differ only at their end read apart: each label is as wide as
// its text, the read-outs and buttons follow, the window widens with them
// and every axis label stands inside the image. A name wider than the
// screen keeps its start and its end.
TEST_F(PlotWindow, ChannelNamesAreShownWhole) {
  // For whole cases both labels must show the names unchanged. Otherwise the shortened labels must
  // still differ, the first must keep its " A" ending, and the full name goes into the tooltip.
  struct Case {
    std::string name1, name2;
    bool whole;
  } const cases[] = {
      {"Stomach temperature A", "Stomach temperature B", true},
      {"T", "Stomach temperature, logger 4711, animal 12 (calibrated)", true},
      {std::string(200, 'W') + " A", std::string(200, 'W') + " B", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name2);
    SlotRecs[0].Caption = c.name1;
    SlotRecs[1].Caption = c.name2;
    // Sets the plotted slots directly and builds the window without the two-channel dialog, so one
    // test can loop over several captions.
    PlotChnl1Slot = 0;
    PlotChnl2Slot = 1;
    TfrmPlotChnl1againstChnl2 dlg(Form());
    dlg.show();
    dlg.grab();
    auto* l1 = Child<QLabel>(&dlg, "lblChannel1");
    auto* l2 = Child<QLabel>(&dlg, "lblChannel2");
    if (c.whole) {
      EXPECT_EQ(l1->text().toStdString(), c.name1);
      EXPECT_EQ(l2->text().toStdString(), c.name2);
    } else {
      EXPECT_NE(l1->text(), l2->text());
      EXPECT_TRUE(l1->text().endsWith(" A"));
      EXPECT_EQ(l2->toolTip().toStdString(), c.name2);
    }
    // Both labels share one width and both read-outs one x, so the columns line up whatever the
    // names' lengths.
    EXPECT_EQ(l1->width(), l2->width());
    EXPECT_EQ(Child<QLineEdit>(&dlg, "edtValChn1")->x(), Child<QLineEdit>(&dlg, "edtValChn2")->x());
    // An empty report from WindowFindings is the pass: nothing in the window is cut or covered.
    EXPECT_EQ(test::Joined(test::WindowFindings(&dlg)), "");
    EXPECT_EQ(dlg.findChild<QWidget*>("imgPlotChnlChnl")->geometry(), QRect(0, 0, 437, 408));
    dlg.done(mrCancel);
  }
}

}  // namespace
}  // namespace qn
