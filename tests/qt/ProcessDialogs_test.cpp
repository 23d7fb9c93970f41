// The Append/Overwrite question, the general confirmation and the
// window-height dialog, driven offscreen by their controls' names.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "engine/QNglobal.h"
#include "graph/FmWinHeight.h"
#include "graph/WindowHeights.h"
#include "graph/fmAppendOverwr.h"
#include "graph/fmMessDialog.h"
#include "platform/qt/QtUi.h"
#include "support/QtApp.h"

namespace qn {
namespace {

// Runs f on the modal dialog once it is up (the dialogs are shown with exec()).
void WhenModal(std::function<void(QWidget*)> f) {
  // A zero timer runs once the dialog's exec loop processes events. WhenModal must therefore be
  // called before the call that opens the dialog.
  QTimer::singleShot(0, [f] {
    QWidget* w = QApplication::activeModalWidget();
    // If no dialog is modal, the test fails here and f is not run.
    if (!w) {
      ADD_FAILURE() << "no modal dialog";
      return;
    }
    f(w);
  });
}

// Looks up a named descendant, reporting a missing one by name as a non-fatal failure and
// returning nullptr.
template <typename T>
T* Child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(name);
  EXPECT_NE(c, nullptr) << name;
  return c;
}

class Dialogs : public ::testing::Test {
 protected:
  // Only makes sure a QApplication exists; the WindowHeights fixture also resets the program's
  // globals.
  void SetUp() override { test::EnsureQApp(); }
};

TEST_F(Dialogs, AppendOverwriteAnswers) {
  struct Case {
    const char* button;  // nullptr: the close box
    int result;
  } cases[] = {{"btnAppend", 1}, {"btnOverwrite", 7}, {"btnCancel", 2}, {nullptr, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "close box");
    TfrmAppendOverwrite dlg;
    EXPECT_EQ(dlg.windowTitle(), "File already exist");
    EXPECT_EQ(dlg.lblMessage->text(), "File already exist");
    // open() shows the dialog without blocking, so the click is delivered and the result can be
    // read right after it.
    dlg.open();
    if (c.button)
      QTest::mouseClick(Child<QPushButton>(&dlg, c.button), Qt::LeftButton);
    else
      dlg.close();
    EXPECT_EQ(dlg.result(), c.result);
    EXPECT_FALSE(dlg.isVisible());
  }
  // Tab order runs Append, Overwrite, Cancel.
  TfrmAppendOverwrite dlg;
  EXPECT_EQ(dlg.btnAppend->nextInFocusChain(), dlg.btnOverwrite);
  EXPECT_EQ(dlg.btnOverwrite->nextInFocusChain(), dlg.btnCancel);
  EXPECT_EQ(dlg.btnAppend->text(), "Append");
  EXPECT_EQ(dlg.btnOverwrite->text(), "Overwrite");
  EXPECT_EQ(dlg.btnCancel->text(), "Cancel");
}

TEST_F(Dialogs, TheUiAsksThroughTheRealDialogs) {
  QtUi ui;
  // After this call, the ui's questions are answered by the real dialogs, which the callbacks
  // recognise by objectName.
  InstallGraphDialogs(ui);
  QString shown;
  WhenModal([&shown](QWidget* w) {
    EXPECT_EQ(w->objectName(), "TfrmAppendOverwrite");
    shown = Child<QLabel>(w, "lblMessage")->text();
    QTest::mouseClick(Child<QPushButton>(w, "btnOverwrite"), Qt::LeftButton);
  });
  // The ui passes on the dialog's own result: Overwrite gives 7 and the close box gives 2.
  EXPECT_EQ(ui.AskAppendOverwrite("Histogram file exists"), 7);
  EXPECT_EQ(shown, "Histogram file exists");

  WhenModal([](QWidget* w) { w->close(); });
  EXPECT_EQ(ui.AskAppendOverwrite("x"), 2);

  WhenModal([](QWidget* w) {
    EXPECT_EQ(w->objectName(), "TfrmMessDialog");
    EXPECT_EQ(frmMessDialog, w);
    EXPECT_EQ(w->windowTitle(), "Confirmation");
    EXPECT_EQ(Child<QPushButton>(w, "btnOK")->text(), "Yes");
    EXPECT_EQ(Child<QPushButton>(w, "btnCancel")->text(), "No");
    // An empty middle caption hides btnAux, and the message lines are joined with newlines in
    // Memo1.
    EXPECT_TRUE(Child<QPushButton>(w, "btnAux")->isHidden());
    EXPECT_EQ(Child<QPlainTextEdit>(w, "Memo1")->toPlainText(), "first line\nContinue?");
    QTest::mouseClick(Child<QPushButton>(w, "btnOK"), Qt::LeftButton);
  });
  EXPECT_EQ(ui.MessDialog({"first line", "Continue?"}, "Yes", "", "No"), 1);
  EXPECT_EQ(frmMessDialog, nullptr);
}

TEST_F(Dialogs, MessDialogAnswers) {
  struct Case {
    const char* name;
    std::function<void(QWidget*)> act;
    int result;
  } cases[] = {
      {"Aux shown as Overwrite",
       [](QWidget* w) {
         auto* aux = Child<QPushButton>(w, "btnAux");
         EXPECT_FALSE(aux->isHidden());
         EXPECT_EQ(aux->text(), "Overwrite");
         QTest::mouseClick(aux, Qt::LeftButton);
       },
       7},
      {"Cancel", [](QWidget* w) { QTest::mouseClick(Child<QPushButton>(w, "btnCancel"), Qt::LeftButton); },
       2},
      {"Esc presses Cancel", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, 2},
      {"close box", [](QWidget* w) { w->close(); }, 2},
  };
  // Each action is queued before ShowMessDialog blocks in exec. Cancel, Escape and the close box
  // all give 2; the shown Aux button gives 7.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WhenModal(c.act);
    EXPECT_EQ(ShowMessDialog(nullptr, {"Append or overwrite?"}, "Append", "Overwrite", "Cancel"), c.result);
  }
  TfrmMessDialog dlg;
  dlg.resize(500, 300);
  dlg.show();
  // Memo1 starts at the left edge and spans the dialog's width, also after a resize.
  EXPECT_EQ(dlg.Memo1->geometry().left(), 0);
  EXPECT_EQ(dlg.Memo1->width(), dlg.width());
  dlg.resize(300, 300);
  EXPECT_EQ(dlg.Memo1->width(), 300);
  // The memo is display-only: read-only, never takes focus, and empty when no lines are given.
  EXPECT_TRUE(dlg.Memo1->isReadOnly());
  EXPECT_EQ(dlg.Memo1->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(dlg.Memo1->toPlainText().isEmpty());
  dlg.close();
}

class WindowHeights : public Dialogs {
 protected:
  // Three slots with the middle one absent. Slot 2 holds the total window and slot 0 is active;
  // the weights 3, 4 and 5 tell the bars apart.
  void SetUp() override {
    Dialogs::SetUp();
    InitGlobals();
    SlotPresent = {true, false, true};
    ChannelCount = 2;
    SlotRecs[0].WndSze = 3;
    SlotRecs[1].WndSze = 4;
    SlotRecs[2].WndSze = 5;
    SlotRecs[0].Caption = "Temp";
    SlotRecs[1].Caption = "none";
    SlotRecs[2].Caption = "Depth";
    TotalWindowSlot = 2;
    ActiveSlot = 0;
  }
};

TEST_F(WindowHeights, DialogShowsOneBarPerPresentSlot) {
  bool looked = false;
  WhenModal([&looked](QWidget* w) {
    looked = true;
    EXPECT_EQ(w->objectName(), "TFormChgeWinHeight");
    EXPECT_EQ(w->windowTitle(), "Change Window Height");
    // Rows stand 20 pixels apart from y 28, one for each of the three slots, and both buttons sit
    // at y 108.
    EXPECT_EQ(w->height(), 168);
    EXPECT_EQ(Child<QPushButton>(w, "btnOK")->y(), 108);
    EXPECT_EQ(Child<QPushButton>(w, "btnCancel")->y(), 108);
    for (int s = 0; s < 3; ++s) {
      auto* bar = Child<QScrollBar>(w, QString("WeightBar%1").arg(s).toUtf8().constData());
      auto* label = Child<QLabel>(w, QString("WeightLabel%1").arg(s).toUtf8().constData());
      EXPECT_EQ(bar->geometry(), QRect(10, 28 + 20 * s, bar->width(), bar->height()));
      EXPECT_EQ(bar->minimum(), 0);
      EXPECT_EQ(bar->maximum(), 10);
      EXPECT_EQ(bar->pageStep(), 5);
      EXPECT_EQ(bar->singleStep(), 1);
      EXPECT_EQ(bar->value(), SlotRecs[s].WndSze);
      // The absent slot's bar is hidden and its label disabled; only the total-window slot's label
      // is bold and has a tooltip.
      EXPECT_EQ(bar->isHidden(), s == 1);
      // 12 pixels high, or the font's height where that is more.
      EXPECT_EQ(label->geometry(),
                QRect(bar->width() + 20, 28 + 20 * s, 100, std::max(12, label->fontMetrics().height())));
      EXPECT_EQ(label->isEnabled(), s != 1);
      EXPECT_EQ(label->font().bold(), s == 2);
      EXPECT_EQ(label->toolTip(), s == 2 ? "Channel of total window" : "");
    }
    EXPECT_EQ(Child<QLabel>(w, "WeightLabel2")->text(), "Depth");
    EXPECT_EQ(Child<QLabel>(w, "StaticText1")->pos(), QPoint(15, 8));
    EXPECT_EQ(Child<QLabel>(w, "StaticText2")->pos(),
              QPoint(Child<QScrollBar>(w, "WeightBar0")->width() - 15, 8));
    QTest::mouseClick(Child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
  });
  // Cancel makes the call return false and leaves every weight as it was.
  EXPECT_FALSE(ChangeWindowHeights(nullptr));
  EXPECT_TRUE(looked);
  EXPECT_EQ(SlotRecs[0].WndSze, 3);
  EXPECT_EQ(SlotRecs[2].WndSze, 5);
}

TEST_F(WindowHeights, EnterStoresTheWeightsOfPresentSlotsAndLaysOut) {
  PaneRects = {};
  WhenModal([](QWidget* w) {
    Child<QScrollBar>(w, "WeightBar0")->setValue(0);
    Child<QScrollBar>(w, "WeightBar1")->setValue(9);  // hidden: its slot holds no channel
    Child<QScrollBar>(w, "WeightBar2")->setValue(8);
    Child<QScrollBar>(w, "WeightBar2")->setFocus();
    QTest::keyClick(Child<QScrollBar>(w, "WeightBar2"), Qt::Key_Return);
  });
  // Return on a focused bar accepts the dialog. Only present slots take their bar's value, so slot
  // 1 keeps 4.
  EXPECT_TRUE(ChangeWindowHeights(nullptr));
  EXPECT_EQ(SlotRecs[0].WndSze, 0);
  EXPECT_EQ(SlotRecs[1].WndSze, 4);
  EXPECT_EQ(SlotRecs[2].WndSze, 8);
  // PaneRects was cleared before the call, so a pane with height afterwards shows that the panes
  // were laid out again.
  EXPECT_EQ(ActiveSlot, 2);  // the active pane was given no height
  EXPECT_GT(PaneRects[2].Bottom, PaneRects[2].Top);
}

TEST_F(WindowHeights, EscAndTheCloseBoxStoreNothing) {
  // Way 0 leaves by Escape and way 1 by the close box; both must drop the changed bar value.
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    WhenModal([way](QWidget* w) {
      Child<QScrollBar>(w, "WeightBar0")->setValue(9);
      if (way == 0)
        QTest::keyClick(w, Qt::Key_Escape);
      else
        w->close();
    });
    EXPECT_FALSE(ChangeWindowHeights(nullptr));
    EXPECT_EQ(SlotRecs[0].WndSze, 3);
    EXPECT_EQ(ActiveSlot, 0);
  }
}

}  // namespace
}  // namespace qn
