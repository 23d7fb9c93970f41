#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "coder/core/CodedFile.h"
#include "coder/gui/Tarnivo.h"
#include "coder/gui/fmInfoCode.h"
#include "support/TempDir.h"

namespace qn::coder {
namespace {

// The coder's own application, never destroyed (Qt's globals may be gone by
// the time static objects are).
QApplication& App() {
  static int argc = 1;
  static char name[] = "tarnivo3";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct Box {
  QString text;
  QMessageBox::Icon icon;
};

// The window with its boxes, beep and file dialog recorded instead of shown.
class RecordingForm : public TForm1 {
 public:
  std::vector<Box> boxes;
  int beeps = 0;
  QStringList dialogAnswer;
  int dialogRuns = 0;

 protected:
  void ShowBox(const QString& text, QMessageBox::Icon icon) override { boxes.push_back({text, icon}); }
  void Beep() override { ++beeps; }
  QStringList RunOpenDialog() override {
    ++dialogRuns;
    return dialogAnswer;
  }
};

// Constructed before the window members.
struct WithApp {
  WithApp() { App(); }
};

class CoderWindow : public ::testing::Test, private WithApp {
 protected:
  CoderWindow() {
    info = new TfrmInfoCode(&form);
    form.SetInfoWindow(info);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  template <typename W>
  W* Get(const char* name) {
    W* w = form.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(const char* name) { QTest::mouseClick(Get<QPushButton>(name), Qt::LeftButton); }
  void Type(const char* name, const QString& text) {
    auto* edit = Get<QLineEdit>(name);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  QLabel* Done() { return Get<QLabel>("lblDone"); }

  RecordingForm form;
  TfrmInfoCode* info;
  test::TempDir dir;
};

TEST_F(CoderWindow, LayoutCaptionsAndTabOrder) {
  EXPECT_EQ(form.objectName(), "TForm1");
  EXPECT_EQ(form.windowTitle(), "Code&Cipher");
  EXPECT_EQ(form.size(), QSize(375, 213));
  EXPECT_EQ(Get<QLineEdit>("edtPathNameExt")->text(), "edtPathNameExt");
  EXPECT_EQ(Get<QLineEdit>("edtPathNameExt")->width(), 345);
  EXPECT_EQ(Get<QPushButton>("btnSelFles")->text(), "Select Files");
  EXPECT_EQ(Get<QLineEdit>("MaskEdit1")->text(), "");
  EXPECT_EQ(Get<QLineEdit>("MaskEdit1")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Get<QLabel>("StaticText1")->text(), "Password");
  EXPECT_EQ(Get<QPushButton>("btnCode")->text(), "Code");
  EXPECT_TRUE(Get<QPushButton>("btnCode")->isDefault());
  EXPECT_EQ(Get<QPushButton>("btnCancel")->text(), "Cancel");
  EXPECT_EQ(Get<QPushButton>("btnCipher")->text(), "Cipher");
  EXPECT_EQ(Get<QCheckBox>("chxSubdir")->text(), "incl. Subdir");
  EXPECT_FALSE(Get<QCheckBox>("chxSubdir")->isChecked());
  EXPECT_EQ(Get<QPushButton>("btnInfo")->text(), "Info");
  EXPECT_EQ(Done()->text(), "");
  EXPECT_TRUE(Done()->font().bold());
  EXPECT_EQ(Done()->font().pixelSize(), 16);

  auto* dialog = Get<QFileDialog>("OpenDialog1");
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
  EXPECT_TRUE(dialog->isSizeGripEnabled());

  const std::vector<QString> order = {"edtPathNameExt", "btnSelFles", "MaskEdit1", "btnCode",
                                      "btnCancel",      "btnCipher",  "chxSubdir", "btnInfo"};
  QWidget* w = Get<QWidget>("edtPathNameExt");
  for (size_t i = 1; i < order.size(); ++i) {
    do w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus));
    EXPECT_EQ(w->objectName(), order[i]);
  }
}

TEST_F(CoderWindow, EmptyPasswordTouchesNothing) {
  dir.Write("a.txt", "alpha");
  Get<QLineEdit>("edtPathNameExt")->setText(QString::fromStdString(dir.File("*.txt")));
  for (const char* button : {"btnCode", "btnCipher"}) {
    form.boxes.clear();
    Click(button);
    ASSERT_EQ(form.boxes.size(), 1u) << button;
    EXPECT_EQ(form.boxes[0].text, "Invalid password");
    EXPECT_EQ(form.beeps, 0);
    EXPECT_EQ(Done()->text(), "");
  }
  EXPECT_EQ(dir.Read("a.txt"), "alpha");
}

// The real box: no title of the program's own, so the executable's name.
TEST(CoderWindowBox, TitledWithTheExecutableName) {
  App();
  TForm1 form;
  form.show();
  QString title, text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  QTest::mouseClick(form.findChild<QPushButton*>("btnCode"), Qt::LeftButton);
  EXPECT_EQ(text, "Invalid password");
  EXPECT_EQ(title, QCoreApplication::applicationName());
  EXPECT_FALSE(title.isEmpty());
}

TEST_F(CoderWindow, MaskRunShowsDoneAndBeeps) {
  dir.Write("a.txt", "alpha");
  dir.Write("b.log", "bravo");
  std::filesystem::create_directory(dir.path() / "sub");
  Get<QLineEdit>("edtPathNameExt")->setText(QString::fromStdString(dir.File("*.txt")));
  Type("MaskEdit1", "ab");
  QTest::keyClick(Get<QLineEdit>("MaskEdit1"), Qt::Key_Return);  // the default button
  EXPECT_TRUE(form.boxes.empty());
  EXPECT_EQ(form.beeps, 1);
  EXPECT_EQ(Done()->text(), "Done");
  EXPECT_TRUE(Done()->isVisible());
  EXPECT_EQ(dir.Read("a.txt").substr(0, 20), CryptMarker);
  EXPECT_EQ(dir.Read("b.log"), "bravo");

  // "ab" is doubled to "abababab" for the key.
  std::filesystem::rename(dir.path() / "a.txt", dir.path() / "sub" / "a.txt");
  Get<QLineEdit>("edtPathNameExt")->setText(QString::fromStdString(dir.File("*")));
  Type("MaskEdit1", "abababab");
  Get<QCheckBox>("chxSubdir")->setChecked(true);
  Click("btnCipher");
  EXPECT_TRUE(form.boxes.empty());
  EXPECT_EQ(form.beeps, 2);
  EXPECT_EQ(Done()->text(), "Done");
  EXPECT_EQ(dir.Read("sub/a.txt"), "alpha");
}

TEST_F(CoderWindow, IoErrorStopsTheRunWithoutDone) {
  dir.Write("a.txt", "alpha");
  dir.Write("b.txt", "bravo");
  dir.Write("c.txt", "charlie");
  ::chmod(dir.File("b.txt").c_str(), 0444);
  Get<QLineEdit>("edtPathNameExt")->setText(QString::fromStdString(dir.File("*.txt")));
  Type("MaskEdit1", "Petrel");
  Click("btnCode");
  ASSERT_EQ(form.boxes.size(), 1u);
  EXPECT_TRUE(form.boxes[0].text.startsWith(QString::fromStdString(dir.File("b.txt")) + "\n"));
  EXPECT_GT(form.boxes[0].text.size(), QString::fromStdString(dir.File("b.txt")).size() + 1);
  EXPECT_EQ(form.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(form.beeps, 0);
  EXPECT_EQ(Done()->text(), "");
  EXPECT_EQ(dir.Read("a.txt").substr(0, 20), CryptMarker);
  EXPECT_EQ(dir.Read("b.txt"), "bravo");
  EXPECT_EQ(dir.Read("c.txt"), "charlie");
}

TEST_F(CoderWindow, SelectFilesTakesTheFirstChosenFile) {
  auto* edit = Get<QLineEdit>("edtPathNameExt");
  form.dialogAnswer = {};
  Click("btnSelFles");
  EXPECT_EQ(form.dialogRuns, 1);
  EXPECT_EQ(edit->text(), "edtPathNameExt") << "cancelled";

  form.dialogAnswer = {QString::fromStdString(dir.File("first.bin")),
                       QString::fromStdString(dir.File("second.bin"))};
  Click("btnSelFles");
  EXPECT_EQ(edit->text(), QString::fromStdString(dir.File("first.bin")));
}

TEST_F(CoderWindow, InfoIsShownBesideTheWindow) {
  EXPECT_FALSE(info->isVisible());
  Click("btnInfo");
  EXPECT_TRUE(info->isVisible());
  EXPECT_FALSE(info->isModal());
  EXPECT_EQ(info->objectName(), "TfrmInfoCode");
  EXPECT_EQ(info->windowTitle(), "Info");
  EXPECT_EQ(info->size(), QSize(400, 343));
  auto* memo = info->findChild<QPlainTextEdit*>("Memo1");
  ASSERT_NE(memo, nullptr);
  EXPECT_FALSE(memo->isReadOnly());
  EXPECT_TRUE(memo->toPlainText().contains("password"));
  EXPECT_EQ(memo->geometry(), info->rect());
  EXPECT_TRUE(form.isEnabled());
}

TEST_F(CoderWindow, CancelAndEscapeCloseTheWindow) {
  Click("btnCancel");
  EXPECT_FALSE(form.isVisible());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::keyClick(Get<QLineEdit>("edtPathNameExt"), Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace qn::coder
