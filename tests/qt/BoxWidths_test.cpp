// The program's boxes are wide enough for the window manager to show their
// whole titles, and input queries for their whole prompts and values.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/qt/QtUi.h"
#include "support/QtApp.h"

namespace qn {
namespace {

// The title as the window manager draws it, bold, beside an icon and
// three buttons at least.
int TitleNeed(const QString& title) {
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  const QFontMetrics fm(font);
  return fm.horizontalAdvance(title) + 4 * fm.height();
}

// Runs open() and check() on the box it shows, then closes the box.
void OnBox(const std::function<void()>& open, const std::function<void(QDialog*)>& check) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    ran = true;
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    check(box);
    box->done(0);
  });
  open();
  EXPECT_TRUE(ran);
}

class BoxWidths : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureQApp(); }
  QtUi ui;
};

TEST_F(BoxWidths, EveryInputQueryShowsItsTitlePromptAndValue) {
  struct Query {
    const char* caption;
    const char* prompt;
    const char* value;
  };
  const Query queries[] = {
      {"Channel 1 (Temp. Channel)", " New baseline at:", "0"},
      {"Channel 3 (Channel)", " Grid distance (0 for no grid):", "0"},
      {"Sensitivityness", " Enter a value 0.1 .. 2.0", "1"},
      {"Insert points after F4-cursor", "How many points", "0"},
      {"Running mean (overlay)", "Interval (0: No run. mean) ", "0"},
      {"Running mean (replace)", "Repl. by the mean of N values bef. and after. ", "0"},
      {"SI-adjust", "Enter # of 2 channels sep. by space. Example: '1 2'", ""},
      {"Confirm", " Export statistics to...",
       "/home/fieldwork/recordings/seabirds/2026/colony-north/three-day-run/statistics_channel1.txt"},
      {"Input", " New y-min value:", "-12345.678901234"},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.caption);
    std::string value = q.value;
    OnBox([&] { ui.InputQuery(q.caption, q.prompt, value); },
          [&](QDialog* box) {
            ASSERT_NE(qobject_cast<QInputDialog*>(box), nullptr);
            EXPECT_EQ(box->windowTitle(), q.caption);
            EXPECT_GE(box->width(), TitleNeed(q.caption));
            EXPECT_GE(box->width(), TitleRoom(q.caption));
            auto* label = box->findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(q.prompt));
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // The whole value shows, not only its tail.
            EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(q.value) + 8);
            EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
          });
  }
}

TEST_F(BoxWidths, ShortMessageBoxesShowTheirWholeTitle) {
  const std::pair<const char*, std::function<void()>> boxes[] = {
      {"message", [this] { ui.ShowMessage("OK"); }},
      {"question", [this] { ui.MessageDlg("Save?", DlgType::Confirmation, mbYesNo); }},
      {"conversion error", [this] { ui.ConversionError("", true); }},
      {"io error", [this] { ui.IoError("a", "b"); }},
  };
  for (const auto& [name, open] : boxes) {
    SCOPED_TRACE(name);
    OnBox(open, [](QDialog* box) {
      EXPECT_EQ(box->windowTitle(), "Quarnel");
      EXPECT_GE(box->width(), TitleNeed("Quarnel"));
      EXPECT_GE(box->width(), TitleRoom("Quarnel"));
    });
  }
  // A long text still wraps as before, within the screen.
  OnBox([this] { ui.ShowMessage(std::string(600, 'w')); },
        [](QDialog* box) { EXPECT_LE(box->width(), box->screen()->availableGeometry().width()); });
}

}  // namespace
}  // namespace qn
