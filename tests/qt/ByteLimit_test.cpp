// Comment and caption edits take no more UTF-8 bytes than their header or
// setup-file field keeps, so accented text is never cut inside a letter.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "SectionWindowHarness.h"
#include "graph/fmChartStyle.h"
#include "graph/fmExport.h"
#include "qt/MainDialogHarness.h"

namespace qn {
namespace {

const QString kAccented = QString::fromUtf8("\xC3\xA9");  // é, two bytes

// Types text key by key, as the keyboard sends it.
void Type(QWidget* w, const QString& text) {
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Typing into edit as the user does; bytes is the limit of its field.
void ExpectLimit(QLineEdit* edit, int bytes) {
  ASSERT_NE(edit, nullptr);
  SCOPED_TRACE(edit->objectName().toStdString());
  edit->clear();
  edit->setFocus();
  Type(edit, QString(bytes, kAccented[0]));
  EXPECT_EQ(edit->text().toStdString(), QString(bytes / 2, kAccented[0]).toStdString());
  Type(edit, "ab");
  EXPECT_EQ(edit->text().toUtf8().size(), bytes);
  EXPECT_TRUE(edit->text().endsWith(bytes % 2 ? "a" : QString(kAccented)));
  // A paste that would go past the limit is refused whole.
  edit->clear();
  edit->insert(QString(bytes + 1, 'x'));
  EXPECT_EQ(edit->text().toStdString(), "");
  edit->insert(QString(bytes, 'x'));
  EXPECT_EQ(edit->text().toStdString(), std::string(bytes, 'x'));
  // A longer text from elsewhere (a foreign header) can still be shortened.
  edit->setText(QString(bytes, kAccented[0]));
  edit->end(false);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text().toStdString(), QString(bytes - 1, kAccented[0]).toStdString());
  Type(edit, "a");
  EXPECT_EQ(edit->text().toStdString(), QString(bytes - 1, kAccented[0]).toStdString());
}

class MainDialogBytes : public test::MainDialogTest {};

TEST_F(MainDialogBytes, CommentsTakeAtMost255BytesOfUtf8) {
  ShowActive();
  form->PageControl1->setCurrentWidget(form->TabSheet1);
  ExpectLimit(form->edtCmt1, 255);
  ExpectLimit(form->edtCmt2, 255);
}

class GraphDialogBytes : public test::SectionWindowTest {
 protected:
  void SetUp() override {
    SectionWindowTest::SetUp();
    OpenWith(std::vector<uint16_t>(100, 5), 0.0, 500.0);
  }
};

TEST_F(GraphDialogBytes, HeaderCommentsTake70AndTheCaption255BytesOfUtf8) {
  struct Case {
    std::function<QWidget*()> open;
    const char* edit;
    int bytes;
  };
  const Case cases[] = {
      {[this] { return new TfrmExportBin(Form()); }, "edtHeadCmt1", 70},
      {[this] { return new TfrmExportBin(Form()); }, "edtHeadCmt2", 70},
      {[this] { return new TfrmChartStyle(Form(), 0); }, "edtChlCaption", 255},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QWidget> dlg(c.open());
    dlg->show();
    ExpectLimit(dlg->findChild<QLineEdit*>(c.edit), c.bytes);
  }
}

}  // namespace
}  // namespace qn
