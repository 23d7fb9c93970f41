#pragma once
// A main dialog on the offscreen platform for the dialog tests: fresh
// settings, its program folder in a temporary folder, scripted boxes and
// file dialogs, controls found by their names.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "engine/QNBanks.h"
#include "engine/QNglobal.h"
#include "platform/qt/Activation.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace qn::test {

class MainDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQApp();
    FreeSamplePages();
    InitGlobals();
    form = new TForm1(nullptr, dir.path().string());
    ASSERT_TRUE(form->Launched());
    form->fileDialog = [this](const FileDialogRequest& r) -> std::optional<std::string> {
      fileRequests.push_back(r);
      if (fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << r.title;
        return std::nullopt;
      }
      std::optional<std::string> a = fileAnswers.front();
      fileAnswers.pop_front();
      return a;
    };
    form->openGraphWindow = [](TForm1& owner) { return OpenPlainGraphWindow(owner); };
  }

  // Stands in for the graph window where a test needs only a window to be open.
  static QWidget* OpenPlainGraphWindow(TForm1& owner) {
    auto* w = new QWidget(&owner, Qt::Window);
    w->setObjectName("TForm3");
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle("Quarnel Stom. Temp. Analysis, Graph Window");
    MarkProgramWindow(w);
    w->show();
    return w;
  }

  void TearDown() override {
    if (form) {
      form->close();
      delete form;
    }
    EXPECT_TRUE(fileAnswers.empty()) << "queued file dialog answers were not used";
  }

  // Shows the dialog and waits until it is the active window (its first
  // activation refills every control from the settings).
  void ShowActive() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  }

  template <typename W>
  W* Ctl(int slot, const char* name) const {
    W* w = form->ChannelSheets[slot]->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  template <typename W>
  W* General(const char* name) const {
    W* w = form->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // Puts the focus on a control as the user would reach it: its page in front.
  void Enter(QWidget* w) {
    for (int s = 0; s < kSlotCount; ++s)
      if (form->ChannelSheets[s]->isAncestorOf(w))
        form->PageControl1->setCurrentWidget(form->ChannelSheets[s]);
    if (form->TabSheet1->isAncestorOf(w)) form->PageControl1->setCurrentWidget(form->TabSheet1);
    w->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w);
  }
  // Leaves the focused control for another control of the dialog.
  void LeaveTo(QWidget* next) {
    next->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), next);
  }
  // Types text into an edit (replacing what it holds) and leaves it.
  void TypeAndLeave(QLineEdit* edit, const QString& text) {
    Enter(edit);
    edit->selectAll();
    if (text.isEmpty())
      QTest::keyClick(edit, Qt::Key_Delete);
    else
      QTest::keyClicks(edit, text);
    LeaveTo(form->ButtonHelp);
  }

  TempDir dir;
  ScriptedUi ui;
  TForm1* form = nullptr;
  std::deque<std::optional<std::string>> fileAnswers;
  std::vector<FileDialogRequest> fileRequests;
};

}  // namespace qn::test
