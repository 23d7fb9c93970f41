#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/Unit1.h"
#include "engine/QNglobal.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"

namespace qn {
namespace {

TEST(MainDialog, ComesUpWithItsControlsAndReleasesTheStoreOnClose) {
  test::EnsureQApp();
  test::ScriptedUi ui;
  InitGlobals();
  SlotPresent = {true, true, true};
  auto* form = new TForm1;
  ASSERT_TRUE(form->Launched());
  EXPECT_EQ(form->windowTitle(), "Quarnel Stom. Temp. Analysis, Main Dialog");
  EXPECT_EQ(form->size(), QSize(591, 522));
  EXPECT_EQ(SamplePageCount, 2400);
  EXPECT_NE(SamplePages[0], nullptr);
  EXPECT_NE(SamplePages[2399], nullptr);

  auto* start = form->findChild<QPushButton*>("ButtonStart");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), "Start");
  EXPECT_TRUE(start->isDefault());
  EXPECT_EQ(form->findChild<QPushButton*>("ButtonHelp")->text(), "&Help");
  EXPECT_EQ(form->findChild<QPushButton*>("ButtonClose")->text(), "&Close");
  auto* pages = form->findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->tabText(0), "General ");

  form->show();
  form->findChild<QLineEdit*>("edtCmt1")->setText(QString(300, 'x'));
  QTest::mouseClick(form->findChild<QPushButton*>("ButtonClose"), Qt::LeftButton);
  EXPECT_EQ(SamplePageCount, 0);
  EXPECT_EQ(SamplePages[0], nullptr);
  EXPECT_EQ(Cmt1.size(), 255u) << "comments are cut to 255 bytes";
  delete form;
}

TEST(MainDialog, ActivationSetsTheGreenColour) {
  test::EnsureQApp();
  test::ScriptedUi ui;
  InitGlobals();
  auto* form = new TForm1;
  GraphColours[6] = 0x123456;
  form->FormActivate();
  EXPECT_EQ(GraphColours[6], 0x008000);
  form->close();
  delete form;
}

}  // namespace
}  // namespace qn
