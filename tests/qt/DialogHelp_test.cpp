// Every dialog with a Help button leaves the help viewer usable: the page it
// opens can be closed with Esc while the dialog stays open.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SectionWindowHarness.h"
#include "graph/fmCntEvts.h"
#include "graph/fmHelp.h"

namespace qn {
namespace {

std::string SourceHelpDir() {
  namespace fs = std::filesystem;
  return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "help").string() + "/";
}

class DialogHelp : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    OpenWith(std::vector<uint16_t>(600, 100), 0.0, 5990.0);
    HelpDir = SourceHelpDir();
    viewer = new TfrmHelp;
    // Kept from start-up like the program's own.
    frmCntEvts = new TfrmCntEvts;
  }
  void TearDown() override {
    delete frmCntEvts;
    frmCntEvts = nullptr;
    delete viewer;
    SectionWindowTest::TearDown();
  }

  TfrmHelp* viewer = nullptr;
};

TEST_F(DialogHelp, EscInTheViewerClosesItWhileTheDialogStaysOpen) {
  struct Case {
    const char* item;
    const char* page;
  } cases[] = {{"mniParameters", "dlgTempPar.rtf"},
               {"mniCountEvents", "dlgEvCnt.rtf"},
               {"mniStatistics", "mniStatistic.rtf"},
               {"mniHistogram", "dlgHisto.rtf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ui.Clear();
    RunItem(c.item, [&](QWidget* dlg) {
      EXPECT_NE(dlg->windowModality(), Qt::ApplicationModal);
      auto* help = dlg->findChild<QPushButton*>("btnHelp");
      ASSERT_NE(help, nullptr);
      help->click();
      ASSERT_EQ(ui.Count("help"), 1u);
      EXPECT_EQ(ui.Calls().back().text, c.page);
      // What the program's Ui does with the page.
      viewer->ShowTextFile(HelpDir + c.page);
      ASSERT_TRUE(viewer->isVisible());
      // Through the window system, where a blocking modal dialog would swallow it.
      QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
      EXPECT_FALSE(viewer->isVisible());
      EXPECT_TRUE(dlg->isVisible());
      dlg->findChild<QPushButton*>("btnCancel") ? dlg->findChild<QPushButton*>("btnCancel")->click()
                                                : dlg->findChild<QPushButton*>("btnOK")->click();
    });
  }
}

}  // namespace
}  // namespace qn
