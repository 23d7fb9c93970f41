#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "coder/core/Cipher.h"
#include "coder/core/CodedFile.h"
#include "coder/gui/Tarnivo.h"
#include "coder/gui/fmInfoCode.h"
#include "platform/FileReplacement.h"
#include "platform/qt/Placement.h"
#include "platform/qt/QtUi.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "support/WindowFit.h"

namespace qn::coder {
namespace {

namespace fs = std::filesystem;

// The coder's own application, never destroyed (Qt's globals may be gone by
// the time static objects are).
QApplication& App() {
  static int argc = 1;
  static char name[] = "tarnivo3";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

std::string CodedWith(const std::string& password, std::string plain) {
  StreamCipher(password).Encipher(reinterpret_cast<std::uint8_t*>(plain.data()), plain.size());
  return std::string(CryptMarker) + plain;
}

// Runs check() on the modal dialog or box that open() shows, once it shows.
void OnModal(const std::function<void()>& open, const std::function<void(QDialog*)>& check) {
  bool ran = false;
  std::function<void()> look = [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
      QTimer::singleShot(10, look);
      return;
    }
    ran = true;
    check(dialog);
    if (dialog->isVisible()) dialog->done(0);
  };
  QTimer::singleShot(0, look);
  open();
  EXPECT_TRUE(ran);
}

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
  void SetPath(const std::string& path) {
    Get<QLineEdit>("edtPathNameExt")->setText(QString::fromStdString(path));
  }
  QLabel* Done() { return Get<QLabel>("lblDone"); }

  test::ScriptedUi ui;
  TForm1 form;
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
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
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
  SetPath(dir.File("*.txt"));
  for (const char* button : {"btnCode", "btnCipher"}) {
    ui.Clear();
    Click(button);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Invalid password"}) << button;
    EXPECT_EQ(ui.Count("beep"), 0u);
    EXPECT_EQ(Done()->text(), "");
  }
  EXPECT_EQ(dir.Read("a.txt"), "alpha");
}

// The real box: no title of the program's own, so the executable's name,
// and wide enough for the window manager to show that title whole (it
// showed "ta… 3").
TEST(CoderWindowBox, TitledWithTheExecutableNameShownWhole) {
  App();
  QtUi boxes;
  SetUi(&boxes);
  TForm1 form;
  form.show();
  QString title, text;
  int width = 0;
  OnModal([&] { QTest::mouseClick(form.findChild<QPushButton*>("btnCode"), Qt::LeftButton); },
          [&](QDialog* box) {
            title = box->windowTitle();
            text = qobject_cast<QMessageBox*>(box) ? qobject_cast<QMessageBox*>(box)->text() : QString();
            width = box->width();
          });
  SetUi(nullptr);
  EXPECT_EQ(text, "Invalid password");
  EXPECT_EQ(title, QCoreApplication::applicationName());
  EXPECT_FALSE(title.isEmpty());
  EXPECT_GE(width, TitleRoom(title));
}

TEST_F(CoderWindow, MaskRunShowsDoneAndBeeps) {
  dir.Write("a.txt", "alpha");
  dir.Write("b.log", "bravo");
  fs::create_directory(dir.path() / "sub");
  SetPath(dir.File("*.txt"));
  Type("MaskEdit1", "ab");
  QTest::keyClick(Get<QLineEdit>("MaskEdit1"), Qt::Key_Return);  // the default button
  EXPECT_EQ(ui.Count("beep"), 1u);
  EXPECT_EQ(ui.Calls().size(), 1u) << "no box";
  EXPECT_EQ(Done()->text(), "Done");
  EXPECT_TRUE(Done()->isVisible());
  EXPECT_EQ(dir.Read("a.txt").substr(0, 20), CryptMarker);
  EXPECT_EQ(dir.Read("b.log"), "bravo");

  // "ab" is doubled to "abababab" for the key.
  fs::rename(dir.path() / "a.txt", dir.path() / "sub" / "a.txt");
  SetPath(dir.File("*"));
  Type("MaskEdit1", "abababab");
  Get<QCheckBox>("chxSubdir")->setChecked(true);
  Click("btnCipher");
  EXPECT_EQ(ui.Count("beep"), 2u);
  EXPECT_EQ(ui.Calls().size(), 2u) << "no box";
  EXPECT_EQ(Done()->text(), "Done");
  EXPECT_EQ(dir.Read("sub/a.txt"), "alpha");
}

TEST_F(CoderWindow, IoErrorStopsTheRunWithoutDone) {
  dir.Write("a.txt", "alpha");
  dir.Write("b.txt", "bravo");
  dir.Write("c.txt", "charlie");
  ::chmod(dir.File("b.txt").c_str(), 0444);
  SetPath(dir.File("*.txt"));
  Type("MaskEdit1", "Petrel");
  Click("btnCode");
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].kind, "io");
  EXPECT_EQ(ui.Calls()[0].text, dir.File("b.txt") + ": " + std::strerror(EACCES));
  EXPECT_EQ(Done()->text(), "");
  EXPECT_EQ(dir.Read("a.txt").substr(0, 20), CryptMarker);
  EXPECT_EQ(dir.Read("b.txt"), "bravo");
  EXPECT_EQ(dir.Read("c.txt"), "charlie");
}

// Code said "Done" and nothing else while the files the user named stayed
// readable: a hidden file "*" matches or the path names, a name that
// matches nothing. After "Done" a box says which and why.
TEST_F(CoderWindow, CodeSaysWhichHiddenFilesStayReadableAndWhenNothingMatches) {
  struct Case {
    const char* path;
    std::string box;  // the names without their folder
  } cases[] = {
      {"*", "Not coded (hidden):\n/.notes.txt"},
      {".notes.txt", "Not coded (hidden):\n/.notes.txt"},
      {"notes.txt", "No file matches, nothing processed:\n/notes.txt"},
      {"a.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    test::TempDir here;
    here.Write("a.txt", "alpha");
    here.Write(".notes.txt", "field notes");
    ui.Clear();
    SetPath(here.File(c.path));
    Type("MaskEdit1", "Petrel");
    Click("btnCode");
    EXPECT_EQ(Done()->text(), "Done");
    EXPECT_EQ(ui.Count("beep"), 1u);
    EXPECT_EQ(here.Read(".notes.txt"), "field notes");
    std::vector<std::string> messages = ui.Messages();
    for (std::string& m : messages)
      for (size_t at; (at = m.find(here.path().string())) != std::string::npos;)
        m.erase(at, here.path().string().size());
    EXPECT_EQ(messages, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    if (!c.box.empty()) {
      EXPECT_EQ(ui.Calls().back().kind, "message") << "after the beep";
    }
  }
  // Cipher names the hidden files that may still be coded beside the
  // read-only ones.
  test::TempDir here;
  here.Write(".dot.bin", CodedWith("Petrel", "dot"));
  here.Write("ro.bin", CodedWith("Petrel", "locked"));
  ::chmod(here.File("ro.bin").c_str(), 0444);
  ui.Clear();
  SetPath(here.File("*"));
  Type("MaskEdit1", "Petrel");
  Click("btnCipher");
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Not deciphered (read-only):\n" + here.File("ro.bin") +
                                                    "\nNot deciphered (hidden):\n" + here.File(".dot.bin")});
}

// The folder's flush after the rename failed: the box said only
// "Input/output error", though the file was coded. It says what became of
// it, and the run stops there as after any other failure.
int FolderFlushFails(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

TEST_F(CoderWindow, AFailedFolderFlushSaysTheFileIsCodedNotYetOnDisk) {
  struct Case {
    const char* button;
    std::string a, b;  // before
    const char* done;
  } cases[] = {
      {"btnCode", "alpha", "bravo", "coded"},
      {"btnCipher", CodedWith("Petrel", "alpha"), CodedWith("Petrel", "bravo"), "deciphered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    dir.Write("a.txt", c.a);
    dir.Write("b.txt", c.b);
    ui.Clear();
    SetPath(dir.File("*.txt"));
    Type("MaskEdit1", "Petrel");
    SystemCalls calls;
    calls.fsync = FolderFlushFails;
    SetSystemCallsForTesting(calls);
    Click(c.button);
    SetSystemCallsForTesting(SystemCalls{});
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].kind, "io");
    EXPECT_EQ(ui.Calls()[0].text,
              dir.File("a.txt") + ": Input/output error (" + c.done + ", not yet safely on disk)");
    EXPECT_EQ(Done()->text(), "");
    EXPECT_NE(dir.Read("a.txt"), c.a);
    EXPECT_EQ(dir.Read("b.txt"), c.b);
  }
}

// The box named the scratch file ("…/$$##%%&&.qqq …"), which the user never
// saw: it names the user's file and says why.
TEST_F(CoderWindow, ScratchFileTroubleIsReportedForTheUsersFile) {
  dir.Write("a.txt", "alpha");
  fs::create_directory(dir.path() / std::string(ScratchName));
  SetPath(dir.File("a.txt"));
  Type("MaskEdit1", "Petrel");
  Click("btnCode");
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].kind, "io");
  const std::string& text = ui.Calls()[0].text;
  EXPECT_EQ(text.rfind(dir.File("a.txt") + ": ", 0), 0u) << text;
  EXPECT_EQ(text.find(dir.File(std::string(ScratchName))), std::string::npos) << text;
  EXPECT_EQ(Done()->text(), "");
  EXPECT_EQ(dir.Read("a.txt"), "alpha");
}

// Cipher passed over read-only coded files and said only "Done": the user
// believed them deciphered. It still says "Done", then which files stayed
// coded and why; a long list ends in a count, so the box stays on the screen.
TEST_F(CoderWindow, CipherSaysWhichReadOnlyFilesStayCoded) {
  struct Case {
    int readOnly;
    std::string listed;  // after the first line
  } cases[] = {
      {0, ""},
      {1, "/r00.bin"},
      {12,
       "/r00.bin /r01.bin /r02.bin /r03.bin /r04.bin /r05.bin /r06.bin /r07.bin /r08.bin /r09.bin and 2 "
       "more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readOnly);
    test::TempDir here;
    here.Write("plain.bin", CodedWith("Petrel", "plain"));
    for (int i = 0; i < c.readOnly; ++i) {
      char file[16];
      std::snprintf(file, sizeof file, "r%02d.bin", i);
      here.Write(file, CodedWith("Petrel", "locked"));
      ::chmod(here.File(file).c_str(), 0444);
    }
    ui.Clear();
    SetPath(here.File("*.bin"));
    Type("MaskEdit1", "Petrel");
    Click("btnCipher");
    EXPECT_EQ(Done()->text(), "Done");
    EXPECT_EQ(ui.Count("beep"), 1u);
    EXPECT_EQ(here.Read("plain.bin"), "plain");
    const std::vector<std::string> messages = ui.Messages();
    if (c.readOnly == 0) {
      EXPECT_TRUE(messages.empty());
      continue;
    }
    ASSERT_EQ(messages.size(), 1u);
    std::istringstream lines(messages[0]);
    std::string first, line, rest;
    std::getline(lines, first);
    EXPECT_EQ(first, "Not deciphered (read-only):");
    while (std::getline(lines, line)) {
      if (line.rfind(here.path().string(), 0) == 0) line = line.substr(here.path().string().size());
      if (!rest.empty()) rest.append(" ");
      rest.append(line);
    }
    EXPECT_EQ(rest, c.listed);
    EXPECT_EQ(ui.Calls().back().kind, "message") << "after the beep";
  }
}

// Several files could be chosen and only the first was coded, the others
// left readable while the user believed them coded. The dialog takes one
// file; names typed in quotes, which its single-file mode still takes, are
// refused with a box and the dialog stays open.
TEST_F(CoderWindow, SelectFilesTakesOneFile) {
  dir.Write("a.bin", "alpha");
  dir.Write("b.bin", "bravo");
  auto* dialog = Get<QFileDialog>("OpenDialog1");
  dialog->setDirectory(QString::fromStdString(dir.path().string()));
  auto* edit = Get<QLineEdit>("edtPathNameExt");

  OnModal([&] { Click("btnSelFles"); }, [](QDialog* d) { d->reject(); });
  EXPECT_EQ(edit->text(), "edtPathNameExt") << "cancelled";

  bool stayedOpen = false;
  OnModal([&] { Click("btnSelFles"); },
          [&](QDialog* d) {
            auto* name = d->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("\"a.bin\" \"b.bin\"");
            QMetaObject::invokeMethod(d, "accept");
            stayedOpen = d->isVisible();
            name->setText("b.bin");
            QMetaObject::invokeMethod(d, "accept");
          });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Select one file"});
  EXPECT_EQ(edit->text(), QString::fromStdString(dir.File("b.bin")));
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
  // It covered the path, "Select Files", the password and half of "Code".
  EXPECT_FALSE(info->frameGeometry().intersects(form.frameGeometry()));
  // Where the user put it, it stays when Info is clicked again.
  const QPoint moved = info->pos() + QPoint(0, 40);
  info->move(moved);
  Click("btnInfo");
  EXPECT_EQ(info->pos(), moved);
}

std::string Describe(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The information window beside the coder window on the screens it is read
// on, frames included: as it is where there is room, the coder window moved
// as little as makes room, and the information window narrowed where the
// screen is too narrow for both.
TEST(InfoPlacement, BesideTheCoderWindowNeitherCoveringTheOther) {
  const QSize info(410, 380);
  const struct {
    const char* what;
    QRect area, form;
    QRect placed, formPlaced;
  } cases[] = {
      {"room to the right", {0, 0, 1093, 614}, {0, 0, 480, 280}, {480, 0, 410, 380}, {0, 0, 480, 280}},
      {"room to the left only",
       {0, 0, 1093, 614},
       {613, 50, 480, 280},
       {203, 50, 410, 380},
       {613, 50, 480, 280}},
      {"centred at 1366x768 and 1.25",
       {0, 0, 1093, 614},
       {306, 167, 480, 280},
       {683, 167, 410, 380},
       {203, 167, 480, 280}},
      {"room only below", {0, 0, 1093, 900}, {306, 0, 480, 280}, {683, 280, 410, 380}, {306, 0, 480, 280}},
      {"too narrow for both at scale 2",
       {0, 0, 683, 384},
       {149, 72, 385, 240},
       {385, 4, 298, 380},
       {0, 72, 385, 240}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SideBySide p = BesideFrames(QRect(QPoint(0, 0), info), c.form, c.area, 200);
    EXPECT_EQ(p.window, c.placed) << Describe(p.window);
    EXPECT_EQ(p.other, c.formPlaced) << Describe(p.other);
    EXPECT_FALSE(p.window.intersects(p.other));
    EXPECT_TRUE(c.area.contains(p.window));
    EXPECT_TRUE(c.area.contains(p.other));
  }
}

TEST_F(CoderWindow, CancelAndEscapeCloseTheWindow) {
  Click("btnCancel");
  EXPECT_FALSE(form.isVisible());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::keyClick(Get<QLineEdit>("edtPathNameExt"), Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

// Gives the unnamed texts of a window (those of Qt's own boxes among them) a
// name, so that the project's checks, which pass over unnamed widgets, see
// them. Labels of several lines are measured line by line here instead, as
// those checks measure a label as one line.
std::vector<std::string> NameEveryText(QWidget* root) {
  std::vector<std::string> cut;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w)) continue;
    auto* label = qobject_cast<QLabel*>(w);
    if (label && label->text().contains('\n')) {
      if (!label->isVisibleTo(root) || label->wordWrap()) continue;
      const QSize need = label->fontMetrics().boundingRect(QRect(), 0, label->text()).size();
      const QSize has = label->contentsRect().size();
      if (need.width() > has.width() || need.height() > has.height()) {
        std::ostringstream line;
        line << "'" << label->text().toStdString() << "' needs " << need.width() << "x" << need.height()
             << ", has " << has.width() << "x" << has.height();
        cut.push_back(line.str());
      }
      label->setObjectName("");
    } else if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) {
      w->setObjectName(QString("%1 %2").arg(w->metaObject()->className(), w->objectName()));
    }
  }
  return cut;
}

// What the window shows that is not whole: cut texts, controls over one
// another or beyond the window's edge, a title the window manager must cut,
// a window beyond the screen.
std::string NotWhole(QWidget* window) {
  std::vector<std::string> found = NameEveryText(window);
  for (const std::string& c : test::CutTexts(window)) found.push_back(c);
  for (const std::string& o : test::OverlappingControls(window)) found.push_back(o);
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || !test::IsControl(w) || w->parentWidget() != window) continue;
    if (!window->rect().contains(w->geometry()))
      found.push_back(w->objectName().toStdString() + " reaches beyond the window");
  }
  const QString title = window->windowTitle();
  if (window->width() < TitleRoom(title))
    found.push_back("title '" + title.toStdString() + "' needs " + std::to_string(TitleRoom(title)) +
                    ", has " + std::to_string(window->width()));
  if (!window->screen()->availableGeometry().contains(window->geometry()))
    found.push_back("window beyond the screen");
  return test::Joined(found);
}

// Every window and box of the coder at the screen this process runs on.
TEST(CoderScreens, EveryTextWholeOnThisScreen) {
  App();
  QtUi boxes;
  SetUi(&boxes);
  test::TempDir dir;
  TForm1 form;
  auto* info = new TfrmInfoCode(&form);
  form.SetInfoWindow(info);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto click = [&](const char* name) {
    QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton);
  };
  auto* path = form.findChild<QLineEdit*>("edtPathNameExt");
  auto* password = form.findChild<QLineEdit*>("MaskEdit1");

  auto checkBox = [](const char* what) {
    return [what](QDialog* box) { EXPECT_EQ(NotWhole(box), "") << what; };
  };
  OnModal([&] { click("btnCode"); }, checkBox("Invalid password"));

  password->setText("Petrel");
  dir.Write("a.txt", "alpha");
  fs::create_directory(dir.path() / std::string(ScratchName));
  path->setText(QString::fromStdString(dir.File("a.txt")));
  OnModal([&] { click("btnCode"); }, checkBox("I/O error"));
  fs::remove(dir.path() / std::string(ScratchName));

  dir.Write("locked-coded-file-of-the-northern-colony.bin", CodedWith("Petrel", "locked"));
  ::chmod(dir.File("locked-coded-file-of-the-northern-colony.bin").c_str(), 0444);
  path->setText(QString::fromStdString(dir.File("*.bin")));
  OnModal([&] { click("btnCipher"); }, checkBox("not deciphered"));
  dir.Write(".hidden-notes-of-the-northern-colony.txt", "notes");
  path->setText(QString::fromStdString(dir.File("*.txt")));
  OnModal([&] { click("btnCode"); }, checkBox("not coded, hidden"));
  path->setText(QString::fromStdString(dir.File("none.txt")));
  OnModal([&] { click("btnCode"); }, checkBox("nothing processed"));

  // "Done" shows now.
  EXPECT_EQ(form.findChild<QLabel*>("lblDone")->text(), "Done");
  EXPECT_EQ(NotWhole(&form), "");
  click("btnInfo");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(info));
  EXPECT_EQ(NotWhole(info), "");
  EXPECT_FALSE(info->frameGeometry().intersects(form.frameGeometry()))
      << "Info " << Describe(info->frameGeometry()) << " over " << Describe(form.frameGeometry());
  EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()));
  SetUi(nullptr);
}

// The same at the five screens biologists read it on: each in a process of
// its own, as the screen is fixed when the application starts. The offscreen
// platform takes a larger font through its dots per inch, without scaling.
TEST(CoderScreens, EveryTextWholeOnTheFiveScreens) {
  struct Screen {
    const char* what;
    int width, height;
    const char* env;
  } screens[] = {
      {"1920x1080", 1920, 1080, ""},
      {"1366x768", 1366, 768, ""},
      {"1366x768 at scale 1.25", 1366, 768, "QT_SCALE_FACTOR=1.25"},
      {"1366x768 at scale 2", 1366, 768, "QT_SCALE_FACTOR=2"},
      {"1920x1080 with the larger font", 1920, 1080, "QT_FONT_DPI=120 QT_ENABLE_HIGHDPI_SCALING=0"},
      {"1366x768 with the larger font", 1366, 768, "QT_FONT_DPI=120 QT_ENABLE_HIGHDPI_SCALING=0"},
  };
  test::TempDir dir;
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.what);
    const std::string config = dir.File("screen.json");
    std::ofstream(config) << "{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,\"width\":" << s.width
                          << ",\"height\":" << s.height
                          << ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}";
    const std::string out = dir.File("out.txt");
    const std::string command =
        std::string("env QT_QPA_PLATFORM=offscreen:configfile=") + config + " " + s.env + " '" + self +
        "' --gtest_filter=CoderScreens.EveryTextWholeOnThisScreen > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << dir.Read("out.txt");
  }
}

}  // namespace
}  // namespace qn::coder
