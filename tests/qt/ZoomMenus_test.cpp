// The x-Zoom, y-Zoom and Baseline menus and the File and View commands,
// driven through their shortcuts and items in a shown graph window.

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/QNBanks.h"
#include "engine/QNanaLib.h"
#include "graph/core/ZoomCommands.h"
#include "platform/FileReplacement.h"
#include "qt/GraphInputHarness.h"

namespace qn {
namespace {

using ZoomMenus = test::GraphInputTest;

// The six x-Zoom items whose marks Checked reports; their order here fixes the order of the names
// in its result.
constexpr const char* kMarked[] = {"mniLeftBorder", "mniRightBorder", "mniBothBorders",
                                   "mniLeftCursor", "mniRightCursor", "mniBothCursors"};

// Joins the names of the checked items with commas in kMarked order, so Both Borders with Both
// Cursors gives "mniBothBorders,mniBothCursors" and no checked item gives an empty string.
std::string Checked(TForm3* f) {
  std::string s;
  for (const char* name : kMarked)
    if (f->MenuItem(name)->isChecked()) s += std::string(s.empty() ? "" : ",") + name;
  return s;
}

// Reads the file byte for byte; a file that cannot be opened reads as an empty string, which the
// size checks below catch.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the next file dialog with a name (and a filter), or cancels it;
// its question whether to replace an existing file is answered Yes.
void AnswerFileDialog(const QString& name, const QString& filter = {}) {
  // A zero timer fires only once the event loop turns, which happens inside the modal loop of the
  // dialog the menu item opens, so this must be called before the item is triggered.
  QTimer::singleShot(0, [name, filter] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    // An empty name cancels, which is how the menu items are tested for keeping their old file
    // names.
    if (name.isEmpty()) return dlg->reject();
    if (!filter.isEmpty()) dlg->selectNameFilter(filter);
    dlg->selectFile(name);
    // As typed: a name the filter does not show is not selected otherwise.
    if (auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit")) edit->setText(name);
    // Queued before accept, so it runs in the loop of a confirmation box that accept opens; with
    // no box up it does nothing.
    QTimer::singleShot(0, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        box->button(QMessageBox::Yes)->click();
    });
    QMetaObject::invokeMethod(dlg, "accept");
  });
}

// The headline fault: F4 was swallowed by its item, so the next arrow moved
// the borders.
TEST_F(ZoomMenus, F4ThenRightMovesTheLeftCursorByOneStep) {
  Open();
  // Taken before any key, so the checks below show that only F4 moved, and by exactly one cursor
  // step.
  const double f1 = ViewTimes[vtF1], f2 = ViewTimes[vtF2], f4 = ViewTimes[vtF4];
  Key(Qt::Key_F4);
  EXPECT_EQ(ZoomMode, 4);
  EXPECT_EQ(Checked(Form()), "mniLeftCursor");
  Key(Qt::Key_Right);
  // Right moves F4, the line the left cursor item stands for, while F1 and F2 keep their times.
  EXPECT_EQ(ViewTimes[vtF4], f4 + ViewTimes[vtCursorStep]);
  EXPECT_EQ(ViewTimes[vtF1], f1);
  EXPECT_EQ(ViewTimes[vtF2], f2);
  ExpectSameAsFullRedraw("F4, Right");
}

TEST_F(ZoomMenus, EveryXZoomShortcutSetsItsModeAndMarks) {
  Open();
  // Each row gives a key with its modifiers, the ZoomMode it must set and the marks it must leave.
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int32_t mode;
    const char* marks;  // after the key, starting from "Both Borders" alone
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
  // The mode numbers do not follow the key numbers: F5 sets 6 and F6 sets 5, and Shift+F10 sets
  // 110.
  const Case cases[] = {
      {Qt::Key_F1, none, 1, "mniLeftBorder"},
      {Qt::Key_F2, none, 2, "mniRightBorder"},
      {Qt::Key_F3, none, 3, "mniBothBorders"},
      {Qt::Key_F4, none, 4, "mniLeftCursor"},
      {Qt::Key_F5, none, 6, "mniRightCursor"},
      {Qt::Key_F6, none, 5, "mniBothCursors"},
      {Qt::Key_F3, shift, 13, "mniBothBorders,mniBothCursors"},
      {Qt::Key_F6, ctrl, 5, "mniBothCursors"},
      {Qt::Key_F6, shift, 3, "mniBothBorders"},
      {Qt::Key_F8, none, 8, "mniBothBorders"},
      {Qt::Key_F9, none, 10, "mniBothBorders"},
      {Qt::Key_F10, none, 9, "mniBothBorders"},
      {Qt::Key_F10, ctrl, 10, "mniBothCursors"},
      {Qt::Key_F10, shift, 110, "mniBothCursors"},
  };
  for (const Case& c : cases) {
    // Each row starts from the same view and from "Both Borders" alone, so no row depends on the
    // one before.
    SetView();
    Form()->MenuItem("mniBothBorders")->trigger();
    ASSERT_EQ(Checked(Form()), "mniBothBorders");
    Key(c.key, c.mods);
    EXPECT_EQ(ZoomMode, c.mode) << c.key << " " << c.mods;
    EXPECT_EQ(Checked(Form()), c.marks) << c.key << " " << c.mods;
    ExpectSameAsFullRedraw("x-Zoom key");
  }
  // A border item after "Bord. and Cursors" leaves its mark alone.
  Key(Qt::Key_F3, shift);
  Key(Qt::Key_F1);
  EXPECT_EQ(Checked(Form()), "mniLeftBorder");
}

TEST_F(ZoomMenus, PlacingItemsMoveTheirLinesIntoTheView) {
  Open();
  Key(Qt::Key_F6, Qt::ControlModifier);  // Curs. into Borders
  // With the view from 10000 to 20240, a span of 10240, F4 goes a quarter in from the left border
  // (12560) and F5 a quarter in from the right (17680).
  EXPECT_EQ(ViewTimes[vtF4], 10000.0 + 10240.0 / 4);
  EXPECT_EQ(ViewTimes[vtF5], 20240.0 - 10240.0 / 4);
  ExpectSameAsFullRedraw("Curs. into Borders");
  Key(Qt::Key_F10, Qt::ControlModifier);  // B. Curs. in Borders
  // A third of the span in from the left border: 10000 + 3413.33.
  EXPECT_EQ(ViewTimes[vtF8], 10000.0 + 10240.0 / 3);
  ExpectSameAsFullRedraw("B. Curs. in Borders");
  Form()->spdShF3->click();  // Bord. to Curs.
  EXPECT_EQ(ZoomMode, 3);
  // Borders drawn to the cursors leave a span narrower than the 10240 the window opened with.
  EXPECT_LT(ViewTimes[vtF2] - ViewTimes[vtF1], 10240.0);
  ExpectSameAsFullRedraw("Bord. to Curs.");
}

TEST_F(ZoomMenus, NumericalYRangeIsHeldBeforeTheBaselineAndRefusesAnEmptyRange) {
  Open();
  FDRType& r = SlotRecs[ActiveSlot];
  // With yOffset 20 the prompts show the range less the offset: Min 0 as -20 and Max 100 as 80.
  r.yOffset = 20;
  r.Min = 0;
  r.Max = 100;
  FullRedraw();
  ui.AnswerText("0");
  ui.AnswerText("50");
  Form()->MenuItem("mniyZoomNum")->trigger();
  // The answers 0 and 50 are taken without the offset, so the stored range is 0 + 20 to 50 + 20.
  EXPECT_EQ(r.Min, 20.0);
  EXPECT_EQ(r.Max, 70.0);
  ASSERT_GE(ui.Calls().size(), 2u);
  EXPECT_EQ(ui.Calls()[0].text, "Input| New y-min value:|-20");
  EXPECT_EQ(ui.Calls()[1].text, "Input| New y-max value:|80");
  ExpectSameAsFullRedraw("Numerical y range");

  // An upper value equal to the lower one, or below it, is refused with one message and the range
  // stays 20 to 70.
  for (const char* hi : {"0", "-5"}) {
    ui.Clear();
    ui.AnswerText("0");
    ui.AnswerText(hi);
    Form()->MenuItem("mniyZoomNum")->trigger();
    EXPECT_EQ(r.Min, 20.0) << hi;
    EXPECT_EQ(r.Max, 70.0) << hi;
    EXPECT_EQ(ui.Count("message"), 1u) << hi;
  }
  // A span beyond the largest number would leave the pane without curve
  // and scale.
  const std::pair<const char*, const char*> huge[] = {{"-1e308", "1e308"}, {"-9e307", "9e307"}};
  for (const auto& [lo, hi] : huge) {
    SCOPED_TRACE(lo);
    ui.Clear();
    ui.AnswerText(lo);
    ui.AnswerText(hi);
    Form()->MenuItem("mniyZoomNum")->trigger();
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{kYRangeTooLarge});
    EXPECT_EQ(r.Min, 20.0);
    EXPECT_EQ(r.Max, 70.0);
  }
  ui.Clear();
  // The conversion fails at the first prompt, so a second answer is never asked for.
  ui.AnswerText("abc");
  Form()->MenuItem("mniyZoomNum")->trigger();
  EXPECT_EQ(ui.Count("convert"), 1u);
  EXPECT_EQ(r.Max, 70.0);
}

TEST_F(ZoomMenus, YZoomItemsZoomAndShiftTheActiveRange) {
  Open();
  FDRType& r = SlotRecs[ActiveSlot];
  Form()->MenuItem("mniZoomIn")->trigger();
  // From 0..200 Zoom In keeps the centre 100 and narrows the span from 200 to 150.
  EXPECT_EQ(r.Min, 25.0);
  EXPECT_EQ(r.Max, 175.0);
  ExpectSameAsFullRedraw("Zoom In");
  Form()->MenuItem("mniShiftDn")->trigger();
  // Shift Down moves the range by an eighth of its span, 150 / 8 = 18.75.
  EXPECT_EQ(r.Min, 25.0 + 150.0 / 8);
  ExpectSameAsFullRedraw("Shift Down");
}

TEST_F(ZoomMenus, BaselineAtF4ReadsZeroThere) {
  Open();
  // Ctrl+4 puts the baseline where the curve crosses F4, so the sample there and the cursor's y
  // field both read 0.
  Key(Qt::Key_4, Qt::ControlModifier);
  int32_t err = 0;
  const int32_t i = TimeToIndex(ActiveSlot, ViewTimes[vtF4]);
  EXPECT_EQ(SampleValue(i, ActiveSlot, err), 0.0);
  EXPECT_EQ(Form()->EdLCurYval->text().toDouble(), 0.0);
  ExpectSameAsFullRedraw("At F4");

  const double before = SlotRecs[ActiveSlot].yOffset;
  Key(Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(SlotRecs[ActiveSlot].yOffset, before + 2.0);  // a hundredth of 0..200
  ExpectSameAsFullRedraw("Increment");
  ui.AnswerText("5");
  Form()->MenuItem("mniNumBase")->trigger();
  // The query adds 5 to the 2 that Ctrl+U already added.
  EXPECT_EQ(SlotRecs[ActiveSlot].yOffset, before + 7.0);
  EXPECT_EQ(ui.Calls().back().kind, "query");
}

TEST_F(ZoomMenus, BaselineIsRefusedWhileThePolynomIsApplied) {
  Open();
  SlotRecs[ActiveSlot].bApplyPolynom = 1;
  // Each of the six baseline keys must give exactly this message and leave the offset at 0.
  for (Qt::Key k : {Qt::Key_M, Qt::Key_N, Qt::Key_4, Qt::Key_5, Qt::Key_U, Qt::Key_D}) {
    ui.Clear();
    Key(k, Qt::ControlModifier);
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Not possible since polynom is enabled"}) << k;
    EXPECT_EQ(SlotRecs[ActiveSlot].yOffset, 0.0) << k;
  }
}

TEST_F(ZoomMenus, GridIsParsedFirstAndSavedWithTheSettings) {
  Open();
  FDRType& r = SlotRecs[ActiveSlot];
  ui.AnswerText("5");
  Form()->MenuItem("mniGrid")->trigger();
  EXPECT_EQ(r.GridDist, 5.0);
  ExpectSameAsFullRedraw("Grid 5");

  // -1 is refused with a message and "abc" by the conversion; each gives exactly one of the two.
  for (const char* bad : {"-1", "abc"}) {
    ui.Clear();
    ui.AnswerText(bad);
    Form()->MenuItem("mniGrid")->trigger();
    EXPECT_EQ(r.GridDist, 5.0) << bad;
    EXPECT_EQ(ui.Count("message") + ui.Count("convert"), 1u) << bad;
    ExpectSameAsFullRedraw(bad);
  }

  const std::string setup = dir.File("mysetup.txt");
  AnswerFileDialog(QString::fromStdString(setup));
  Form()->MenuItem("mniSaveSettings")->trigger();
  // Saving takes the chosen path as the new setup file name.
  EXPECT_EQ(SetupFileName, setup);
  const std::string text = ReadAll(setup);
  EXPECT_NE(text.find("GridDist"), std::string::npos);
  // The grid distance is written in the setup file's exponent format.
  EXPECT_NE(text.find(" 5.00000000000000E+0000"), std::string::npos);

  ui.AnswerText("");
  Form()->MenuItem("mniGrid")->trigger();
  // An empty answer turns the grid off.
  EXPECT_EQ(r.GridDist, 0.0);
  ExpectSameAsFullRedraw("no grid");
}

TEST_F(ZoomMenus, SaveSettingsKeepsTheOldNameWhenTheFileIsNoSetupFile) {
  Open();
  SetupFileName = "";
  // A file without the setup file's layout must not be overwritten.
  dir.Write("notes.txt", "my own notes\r\n");
  const std::string foreign = dir.File("notes.txt");
  AnswerFileDialog(QString::fromStdString(foreign));
  Form()->MenuItem("mniSaveSettings")->trigger();
  // The refused save keeps the empty old name and shows one message.
  EXPECT_EQ(SetupFileName, "");
  EXPECT_EQ(ReadAll(foreign), "my own notes\r\n");
  EXPECT_EQ(ui.Count("message"), 1u);

  AnswerFileDialog({});
  NameOutFile[0] = "old.txt";
  Form()->MenuItem("mniResultfile")->trigger();
  // Cancelling the result file dialog keeps the old name.
  EXPECT_EQ(NameOutFile[0], "old.txt");
}

TEST_F(ZoomMenus, WindowImageFollowsTheTypedExtension) {
  Open();
  const QSize client = Form()->centralWidget()->size();
  struct Case {
    const char* typed;
    const char* filter;
    const char* written;
    const char* magic;
  };
  // The typed extension wins over the chosen filter; a bare name takes the filter's extension.
  const Case cases[] = {
      {"plot.jpg", "Bitmap (*.bmp)", "plot.jpg", "\xFF\xD8"},
      {"shot.bmp", "JPEG files (*.jpg)", "shot.bmp", "BM"},
      {"bare", "JPEG files (*.jpg)", "bare.jpg", "\xFF\xD8"},
      {"bare2", "Bitmap (*.bmp)", "bare2.bmp", "BM"},
  };
  for (const Case& c : cases) {
    AnswerFileDialog(QString::fromStdString(dir.File(c.typed)), c.filter);
    Form()->MenuItem("mniImage")->trigger();
    const std::string bytes = ReadAll(dir.File(c.written));
    ASSERT_GE(bytes.size(), 2u) << c.typed;
    // The first two bytes are compared with the signature of the format that was expected.
    EXPECT_EQ(bytes.substr(0, 2), c.magic) << c.typed;
    QImage back;
    ASSERT_TRUE(
        back.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
        << c.typed;
    // The decoded image has the size of the window's client area.
    EXPECT_EQ(back.size(), client) << c.typed;
  }
  EXPECT_EQ(ui.Count("io"), 0u);
  // Into a folder that does not exist: the error box, no file.
  EXPECT_FALSE(Form()->SaveFormImage(dir.File("no/such/x.bmp"), 2, 90));
  EXPECT_EQ(ui.Count("io"), 1u);
}

TEST_F(ZoomMenus, PrintsTheWindowIntoAPdfFile) {
  Open();
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string pdf = dir.File("window.pdf");
  printer.setOutputFileName(QString::fromStdString(pdf));
  Form()->PrintWindow(printer);
  EXPECT_EQ(ReadAll(pdf).substr(0, 5), "%PDF-");
}

// The file's bytes are the pixels the window shows, not a converted copy.
TEST_F(ZoomMenus, WindowImageHoldsThePixelsTheWindowShows) {
  Open();
  const std::string bmp = dir.File("exact.bmp");
  ASSERT_TRUE(Form()->SaveFormImage(bmp, 2, 90));
  const std::string bytes = ReadAll(bmp);
  QImage back;
  ASSERT_TRUE(
      back.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
  // The grab is compared pixel for pixel; the width check keeps two empty images from passing as
  // equal.
  const QImage shown = Form()->centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_GT(shown.width(), 500);
  EXPECT_TRUE(back.convertToFormat(QImage::Format_RGB32) == shown);
}

// Only file names are collected, recursively, so a file left behind anywhere in the folder changes
// the set.
std::set<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// Set through SetWriteCallForTesting, every write fails as on a full disk: -1 with errno ENOSPC.
ssize_t FullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// The printer wrote the chosen file in place and nothing checked it: on a
// full disk an older PDF became a broken one, with no box.
TEST_F(ZoomMenus, PrintingOverAPdfFileReplacesItWholeOrLeavesIt) {
  Open();
  // More than 4400 bytes, so any partial overwrite would change what is read back.
  const std::string old = "%PDF-1.4 last week's print" + std::string(4400, '.');
  dir.Write("old.pdf", old);
  struct Case {
    const char* file;
    bool fullDisk;
    const char* reason;
  };
  const Case failures[] = {
      {"old.pdf", true, "No space left on device"},
      {"no/such/x.pdf", false, "No such file or directory"},
  };
  // Taken before both failures, so neither may leave a new or stray file in the folder.
  const std::set<std::string> before = FolderEntries(dir.path());
  for (const Case& c : failures) {
    ui.Clear();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string target = dir.File(c.file);
    printer.setOutputFileName(QString::fromStdString(target));
    if (c.fullDisk) SetWriteCallForTesting(FullDisk);
    const bool printed = Form()->PrintWindow(printer);
    // Reset straight after the call, so the later successful print writes for real.
    SetWriteCallForTesting(nullptr);
    EXPECT_FALSE(printed) << c.file;
    ASSERT_EQ(ui.Count("io"), 1u) << c.file;
    // The box names the file the user chose and the system's reason.
    EXPECT_EQ(ui.Calls().back().text, target + ": " + c.reason);
    EXPECT_EQ(dir.Read("old.pdf"), old) << c.file;
    EXPECT_EQ(FolderEntries(dir.path()), before) << c.file;
    EXPECT_EQ(printer.outputFileName().toStdString(), target);
  }

  ui.Clear();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.File("old.pdf")));
  EXPECT_TRUE(Form()->PrintWindow(printer));
  EXPECT_EQ(ui.Count("io"), 0u);
  const std::string pdf = dir.Read("old.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // %%EOF within the last eight bytes shows that the replacement was written to its end.
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  EXPECT_EQ(FolderEntries(dir.path()), before);
  // After printing, the printer still names the file the user chose.
  EXPECT_EQ(printer.outputFileName().toStdString(), dir.File("old.pdf"));
}

// A printer that cannot be started is named in the box, not passed over.
TEST_F(ZoomMenus, APrinterThatCannotStartIsShown) {
  Open();
  QPrinter printer;
  // Native output to a printer name that none has must fail and show one io box.
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName("no-such-printer");
  EXPECT_FALSE(Form()->PrintWindow(printer));
  EXPECT_EQ(ui.Count("io"), 1u);
}

TEST_F(ZoomMenus, WinHeightWithASlotAtZeroDropsItsPane) {
  Open();
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    // Sets slot 0's weight to 0 in the window size dialog and confirms it.
    dlg->findChild<QScrollBar*>("WeightBar0")->setValue(0);
    dlg->findChild<QPushButton*>("btnOK")->click();
  });
  Form()->MenuItem("mniWinSize")->trigger();
  // Slot 0's image and the scale image are gone, and the active slot moves to the next live one.
  EXPECT_EQ(ChanImages[0], nullptr);
  EXPECT_EQ(ChanImages[kScaleImage], nullptr);
  EXPECT_EQ(Image("image0"), nullptr);
  ASSERT_NE(ChanImages[1], nullptr);
  EXPECT_EQ(ActiveSlot, 1);
  // Keys after the change draw only into live images.
  Key(Qt::Key_F4);
  // These keys move and redraw the cursor, which must not reach the dropped images.
  Key(Qt::Key_Right);
  Key(Qt::Key_Up);
}

TEST_F(ZoomMenus, RefreshTotalWindowRedrawsIt) {
  Open();
  // Clears the total image so that only the menu item can bring its picture back.
  Image("TotalImage")->image.canvas.Clear(0);
  Form()->MenuItem("mniRefreshTot")->trigger();
  const Screen now = Shot();
  FullRedraw();
  // The refreshed window's last image must match the one a full redraw gives.
  EXPECT_EQ(now.images.back(), Shot().images.back());
}

}  // namespace
}  // namespace qn
