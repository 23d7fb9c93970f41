/*
 * Drives the main dialog's channel pages, one per slot, through their controls and checks what
 * lands in the global SlotRecs, what the pages show and which calls the fixture's ui recorded.
 * Controls are found by slot and object name through Ctl<T>, and general ones through General<T>;
 * slot s sits on tab s + 1. Most tests call ShowActive first. They then either type into an edit
 * and leave it (TypeAndLeave, Enter, LeaveTo), so its exit handler stores the value at once, or
 * click a copy or count button on slot 0's page. DialogToSettings reads every page back in slot
 * order and returns false at the first refused text, while ChannelToPage fills one page from its
 * slot record.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <functional>

#include "engine/QNTimes.h"
#include "platform/Regional.h"
#include "qt/MainDialogHarness.h"

namespace qn {
namespace {

using test::MainDialogTest;
using ChannelPages = MainDialogTest;

// With no settings changed, every channel page shows the same defaults. captions is indexed by
// slot, so it must hold kSlotCount entries.
TEST_F(ChannelPages, ShowTheDefaultsAfterActivation) {
  ShowActive();
  const char* const captions[] = {"Temp. Channel", "Aux 1 Channel", "Aux 2 Channel"};
  for (int s = 0; s < kSlotCount; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(form->PageControl1->tabText(s + 1), captions[s]);
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditfName")->text(), "c:\\");
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditSI")->text(), "1000");
    EXPECT_EQ(Ctl<QDateEdit>(s, "dtpStartDate")->date(), QDate(1982, 1, 1));
    EXPECT_EQ(Ctl<QTimeEdit>(s, "dtpStartTime")->time(), QTime(0, 0, 0));
    EXPECT_TRUE(Ctl<QRadioButton>(s, "rbText")->isChecked());
    EXPECT_FALSE(Ctl<QRadioButton>(s, "rbBinary")->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditHead")->text(), "0");
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditColumn")->text(), "0");
    EXPECT_EQ(Ctl<QComboBox>(s, "cbxSeparator")->currentText(), "TAB");
    EXPECT_FALSE(Ctl<QCheckBox>(s, "chxIgnoreEmpty")->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>(s, "chxReadHeader")->isChecked());
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditMin")->text(), "0");
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditMax")->text(), "65535");
    EXPECT_TRUE(Ctl<QCheckBox>(s, "chxAutoScaling")->isChecked());
    // A text file with automatic scaling: the range edits and the header box are off.
    EXPECT_FALSE(Ctl<QLineEdit>(s, "EditMin")->isEnabled());
    EXPECT_FALSE(Ctl<QCheckBox>(s, "chxReadHeader")->isEnabled());
    EXPECT_TRUE(Ctl<QComboBox>(s, "cbxSeparator")->isEnabled());
    EXPECT_FALSE(Ctl<QGroupBox>(s, "gboFormat")->isHidden());
  }
  EXPECT_EQ(General<QLineEdit>("EditCfgfName")->text(), "C:\\");
  // The start-coordinate box stays hidden after activation even though its longitude edits already
  // hold 40.
  EXPECT_FALSE(General<QGroupBox>("gboStartCoord")->isVisible());
  EXPECT_EQ(General<QLineEdit>("edtLon")->text(), "40");
  EXPECT_EQ(General<QLineEdit>("edtLonDeg")->text(), "40");
}

// Checks slot 1's page with no ShowActive call: its designed places, parents, tooltips and
// captions. It also checks that only slot 0's page holds the copy and count buttons.
TEST_F(ChannelPages, CarryTheirDocumentedCaptionsHintsAndPlaces) {
  auto* page = form->ChannelSheets[1];
  auto* gbo = Ctl<QGroupBox>(1, "gboFormat");
  // At its designed place and at least its designed size; wider where the
  // font widens the controls it holds.
  EXPECT_EQ(gbo->pos(), QPoint(16, 144));
  EXPECT_GE(gbo->width(), 353);
  EXPECT_EQ(gbo->height(), 129);
  // The radio buttons belong inside gboFormat and the range edits inside gboScaling; moving a
  // control to another box fails these checks.
  EXPECT_EQ(Ctl<QRadioButton>(1, "rbBinary")->parentWidget(), gbo);
  EXPECT_EQ(Ctl<QLineEdit>(1, "EditMax")->parentWidget(), Ctl<QGroupBox>(1, "gboScaling"));
  EXPECT_EQ(Ctl<QLineEdit>(1, "EditfName")->geometry(), QRect(32, 34, 385, 21));
  EXPECT_EQ(Ctl<QLineEdit>(1, "EditfName")->toolTip(), "To disable channel blank this field");
  EXPECT_EQ(Ctl<QPushButton>(1, "btnFName")->text(), "FileName");
  EXPECT_EQ(Ctl<QLabel>(1, "lblSampRate")->text(), "Sampling rate [msec]");
  EXPECT_EQ(Ctl<QCheckBox>(1, "chxAutoScaling")->toolTip(), "QN searches Min and Max");
  EXPECT_EQ(Ctl<QDateEdit>(1, "dtpStartDate")->displayFormat().count('y'), 4) << "four-digit years";
  QStringList items;
  for (int i = 0; i < Ctl<QComboBox>(1, "cbxSeparator")->count(); ++i)
    items << Ctl<QComboBox>(1, "cbxSeparator")->itemText(i);
  // The items and their order are fixed. The first one, "TAB", is also the default shown at
  // activation.
  EXPECT_EQ(items, QStringList({"TAB", ",", "/", ";", "space(s)", "-", "\\"}));
  const char* const names[] = {
      "btnFName",     "EditfName", "lblSampRate", "EditSI",       "lblStartTime",   "dtpStartDate",
      "dtpStartTime", "rbBinary",  "rbText",      "gboFormat",    "lblHeader",      "lblColumn",
      "lblSeparator", "EditHead",  "EditColumn",  "cbxSeparator", "chxIgnoreEmpty", "chxReadHeader",
      "gboScaling",   "lblMin",    "lblMax",      "EditMin",      "EditMax",        "chxAutoScaling"};
  // findChildren searches all descendants, so a size of exactly 1 catches both a missing control
  // and a name used twice on the page.
  for (const char* name : names) EXPECT_EQ(page->findChildren<QWidget*>(name).size(), 1) << name;
  // The copy and count buttons live on the first page only.
  EXPECT_EQ(page->findChild<QPushButton*>("ButtCopyScale"), nullptr);
  auto* scale = Ctl<QPushButton>(0, "ButtCopyScale");
  EXPECT_EQ(scale->geometry(), QRect(432, 280, 40, 25));
  EXPECT_EQ(scale->toolTip(), "Left mouse: Same auto scaling, right mouse: Also min, max");
  EXPECT_EQ(Ctl<QPushButton>(0, "ButtCountUpCol")->parentWidget(), Ctl<QGroupBox>(0, "gboFormat"));
  for (const char* name :
       {"ButtCopyNames", "ButtCountUpNames", "ButtCopySI", "ButtCopyTime", "ButtCopyFormat"})
    EXPECT_NE(form->ChannelSheets[0]->findChild<QPushButton*>(name), nullptr) << name;
}

// Typing into a control and leaving it stores the value in the slot at once.
struct EditCase {
  // Object name of a line edit on slot 1's page.
  const char* control;
  const char* typed;
  // Judges slot 1's record after the edit is left, and must hold for accepted and refused texts
  // alike.
  std::function<bool(const FDRType&)> check;
  const char* message;  // nullptr: no box
};

// Each case starts from the same known state of slot 1 and checks both the stored value and the
// boxes shown. For example, "x" in EditHead is refused with "Invalid number of header lines" and
// HeaderText keeps the 3 set before the case, while "-5" in EditSI is stored without any box.
TEST_F(ChannelPages, EditsReachTheSlotOnLeavingTheControl) {
  ShowActive();
  const EditCase cases[] = {
      {"EditSI", "250", [](const FDRType& r) { return r.SampRate == 250; }, nullptr},
      {"EditSI", "-5", [](const FDRType& r) { return r.SampRate == -5; }, nullptr},
      {"EditSI", "2.5", [](const FDRType& r) { return r.SampRate == 8; }, "Illegal value"},
      {"EditSI", "", [](const FDRType& r) { return r.SampRate == 8; }, "Illegal value"},
      {"EditMin", "-1.5", [](const FDRType& r) { return r.LowRng == -1.5; }, nullptr},
      {"EditMin", "abc", [](const FDRType& r) { return r.LowRng == 0.0; }, "Illegal value"},
      {"EditMax", "2E3", [](const FDRType& r) { return r.HighRng == 2000.0; }, nullptr},
      {"EditMax", "1,5", [](const FDRType& r) { return r.HighRng == 0.0; }, "Illegal value"},
      {"EditfName", "/nowhere/rec.txt", [](const FDRType& r) { return r.NameIn == "/nowhere/rec.txt"; },
       nullptr},
      {"EditHead", "3", [](const FDRType& r) { return r.HeaderText == 3; }, nullptr},
      {"EditHead", "x", [](const FDRType& r) { return r.HeaderText == 3; }, "Invalid number of header lines"},
      {"EditColumn", "2", [](const FDRType& r) { return r.ColumnValue == 2; }, nullptr},
      {"EditColumn", "two", [](const FDRType& r) { return r.ColumnValue == 2; }, "Invalid column nr"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " <- '" + c.typed + "'");
    // Clears the recorded calls so each case sees only its own boxes. Then slot 1's record and
    // edits are reset to known values, so a refused text can be seen to leave them unchanged.
    ui.Clear();
    SlotRecs[1].LowRng = 7.0;
    SlotRecs[1].HighRng = 7.0;
    SlotRecs[1].HeaderText = 3;
    SlotRecs[1].ColumnValue = 2;
    Ctl<QLineEdit>(1, "EditHead")->setText("3");
    Ctl<QLineEdit>(1, "EditColumn")->setText("2");
    // The text kind with automatic scaling off, applied through EnableFormatControls, enables the
    // range, header and column edits so typed text reaches them.
    Ctl<QRadioButton>(1, "rbText")->setChecked(true);
    Ctl<QCheckBox>(1, "chxAutoScaling")->setChecked(false);
    form->EnableFormatControls(1);
    TypeAndLeave(Ctl<QLineEdit>(1, c.control), c.typed);
    EXPECT_TRUE(c.check(SlotRecs[1]));
    // When no message is expected, the ui must have recorded no call of any kind, not just no
    // message.
    if (c.message)
      EXPECT_EQ(ui.Messages(), std::vector<std::string>{c.message});
    else
      EXPECT_TRUE(ui.Calls().empty());
    EXPECT_EQ(Ctl<QLineEdit>(1, c.control)->text(), c.typed) << "the edit keeps what was typed";
  }
}

// Slot 0's page is made current and its automatic scaling clicked off so EditMax is enabled. With
// DecimalSeparator set to ',', the text "1,5" is read as 1.5, though the case table above refuses
// it under '.'.
TEST_F(ChannelPages, TheDecimalSeparatorOfTheRegionIsUsed) {
  ShowActive();
  form->PageControl1->setCurrentIndex(1);
  QTest::mouseClick(Ctl<QCheckBox>(0, "chxAutoScaling"), Qt::LeftButton);
  DecimalSeparator = ',';
  TypeAndLeave(Ctl<QLineEdit>(0, "EditMax"), "1,5");
  // Set back at once so no later code in this run reads the comma.
  DecimalSeparator = '.';
  EXPECT_EQ(SlotRecs[0].HighRng, 1.5);
}

// Typed separator names map to one character, and the combo shows a set form. "tab" and "TAB" give
// '\t' shown as "TAB"; "Spaces" and " " give ' ' shown as "Space(s)"; the unknown "xx" gives 'x'
// while the text stays "xx".
TEST_F(ChannelPages, SeparatorTextsBecomeTheirCharacter) {
  ShowActive();
  struct Case {
    QString typed;
    char separator;
    QString shown;
  };
  const Case cases[] = {
      {"tab", '\t', "TAB"}, {"TAB", '\t', "TAB"}, {"space(s)", ' ', "Space(s)"}, {" ", ' ', "Space(s)"},
      {";", ';', ";"},      {"xx", 'x', "xx"},    {"Spaces", ' ', "Space(s)"},
  };
  auto* combo = Ctl<QComboBox>(2, "cbxSeparator");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // A value no case produces, so the check afterwards proves that the case's own leave wrote the
    // separator.
    SlotRecs[2].InDelimiter = '#';
    Enter(combo);
    // Selects everything so the typed text replaces what the previous case left in the edit.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), c.typed);
    // Tab moves the focus off the combo, which is the move its exit handler needs; the next check
    // proves the focus did move.
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), combo);
    EXPECT_EQ(SlotRecs[2].InDelimiter, c.separator);
    EXPECT_EQ(combo->currentText(), c.shown);
  }
  // None of the accepted texts showed a box.
  EXPECT_TRUE(ui.Calls().empty());
  // An empty text is refused and leaves the separator alone.
  SlotRecs[2].InDelimiter = ';';
  Enter(combo);
  combo->lineEdit()->clear();
  // Leaving the cleared combo for the Help button runs the check on the empty text.
  LeaveTo(form->ButtonHelp);
  EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Invalid separator"});
  EXPECT_EQ(SlotRecs[2].InDelimiter, ';');
}

// DialogToSettings maps the combo texts as leaving does: "tab" to '\t' and "space(s)" to ' '. An
// empty text keeps the ',' set before and, unlike leaving an empty combo, shows no box.
TEST_F(ChannelPages, StartReadsTheSeparatorBackWithTheSameRule) {
  ShowActive();
  Ctl<QComboBox>(0, "cbxSeparator")->setEditText("tab");
  Ctl<QComboBox>(1, "cbxSeparator")->setEditText("space(s)");
  Ctl<QComboBox>(2, "cbxSeparator")->setEditText("");
  SlotRecs[2].InDelimiter = ',';
  ASSERT_TRUE(form->DialogToSettings());
  EXPECT_EQ(SlotRecs[0].InDelimiter, '\t');
  EXPECT_EQ(SlotRecs[1].InDelimiter, ' ');
  EXPECT_EQ(SlotRecs[2].InDelimiter, ',') << "an empty text leaves the separator";
  EXPECT_TRUE(ui.Calls().empty());
}

// Pages are read in slot order, and the first text that is not an integer ends the read with a
// convert message. Slot 0's 500 and slot 1's file name, read before its header field "1x", are
// stored; slot 2's 20 is not, so its rate stays the default 1000.
TEST_F(ChannelPages, ReadBackStopsAtTheFirstTextThatIsNoNumber) {
  ShowActive();
  Ctl<QLineEdit>(0, "EditSI")->setText("500");
  Ctl<QLineEdit>(1, "EditfName")->setText("/x/aux.txt");
  Ctl<QLineEdit>(1, "EditHead")->setText("1x");
  Ctl<QLineEdit>(2, "EditSI")->setText("20");
  EXPECT_FALSE(form->DialogToSettings());
  // Exactly one convert call, so the read does not go on to report later fields.
  ASSERT_EQ(ui.Count("convert"), 1u);
  EXPECT_EQ(ui.Calls()[0].text, "'1x' is not a valid integer value");
  EXPECT_EQ(SlotRecs[0].SampRate, 500);
  EXPECT_EQ(SlotRecs[1].NameIn, "/x/aux.txt") << "fields before the bad one are read back";
  EXPECT_EQ(SlotRecs[2].SampRate, 1000) << "later slots are not";
}

// Counting up from slot 0's "/data/rec.dat" replaces the extension with the slot number in three
// digits, .000 to .002. Counting columns adds the slot number to slot 0's 3, giving 4 and 5.
TEST_F(ChannelPages, CountUpNamesAndColumns) {
  ShowActive();
  TypeAndLeave(Ctl<QLineEdit>(0, "EditfName"), "/data/rec.dat");
  TypeAndLeave(Ctl<QLineEdit>(0, "EditColumn"), "3");
  QTest::mouseClick(Ctl<QPushButton>(0, "ButtCountUpNames"), Qt::LeftButton);
  const char* const names[] = {"/data/rec.000", "/data/rec.001", "/data/rec.002"};
  for (int s = 0; s < kSlotCount; ++s) {
    EXPECT_EQ(SlotRecs[s].NameIn, names[s]);
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditfName")->text(), names[s]);
  }
  QTest::mouseClick(Ctl<QPushButton>(0, "ButtCountUpCol"), Qt::LeftButton);
  EXPECT_EQ(SlotRecs[1].ColumnValue, 4);
  EXPECT_EQ(SlotRecs[2].ColumnValue, 5);
  EXPECT_EQ(Ctl<QLineEdit>(1, "EditColumn")->text(), "4");
  EXPECT_EQ(Ctl<QLineEdit>(2, "EditColumn")->text(), "5");
  // A name without an extension gets one.
  SlotRecs[0].NameIn = "/data.d/rec";
  QTest::mouseClick(Ctl<QPushButton>(0, "ButtCountUpNames"), Qt::LeftButton);
  EXPECT_EQ(SlotRecs[2].NameIn, "/data.d/rec.002");
}

// A picked date before 1982 is stored as the same day and time in 1982, both on leaving and
// through DialogToSettings. DateParts still hold the year the picker shows.
TEST_F(ChannelPages, DatesBefore1982AreTakenIn1982) {
  ShowActive();
  auto* date = Ctl<QDateEdit>(0, "dtpStartDate");
  auto* time = Ctl<QTimeEdit>(0, "dtpStartTime");
  // Entering the date picker and leaving to the time edit runs the date's exit handler. The time
  // is then set and left for Help, which runs the time's handler.
  Enter(date);
  date->setDate(QDate(1979, 6, 15));
  LeaveTo(time);
  time->setTime(QTime(13, 14, 15));
  LeaveTo(form->ButtonHelp);
  EXPECT_EQ(SlotRecs[0].StartTime, DateTimeToMsec(1982, 6, 15, 13, 14, 15, 1));
  ASSERT_TRUE(form->DialogToSettings());
  EXPECT_EQ(SlotRecs[0].StartTime, DateTimeToMsec(1982, 6, 15, 13, 14, 15, 1));
  EXPECT_EQ(SlotRecs[0].DateParts[0], 1979) << "the parts are those of the pickers";
  // Shown again, the time value of the earliest calendar day appears in 1982.
  SlotRecs[1].StartTime = 0.0;
  form->ChannelToPage(1);
  EXPECT_EQ(Ctl<QDateEdit>(1, "dtpStartDate")->date(), QDate(1982, 12, 31));
}

// Keyboard tracking off keeps the date value at 1 January 1982 while the text already reads 1995,
// as the two asserts establish. The click on EditSI moves the focus, and the stored start in 1995
// shows the picker committed the typed date before the handler read it.
TEST_F(ChannelPages, TypedDatesAreCommittedBeforeTheHandlerReadsThem) {
  ShowActive();
  auto* date = Ctl<QDateEdit>(2, "dtpStartDate");
  // A fixed display format, so the text compared below does not follow the region's date format.
  date->setDisplayFormat("dd.MM.yyyy");
  // The value follows the text only when the picker commits it.
  date->setKeyboardTracking(false);
  Enter(date);
  date->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClicks(date, "1995");
  ASSERT_EQ(date->text(), "01.01.1995");
  ASSERT_EQ(date->date(), QDate(1982, 1, 1));
  QTest::mouseClick(Ctl<QLineEdit>(2, "EditSI"), Qt::LeftButton);
  EXPECT_EQ(SlotRecs[2].StartTime, DateTimeToMsec(1995, 1, 1, 0, 0, 0, 1));
}

// Choosing binary enables the read-header box and disables the range edits, automatic scaling,
// header count and separator. Unchecking read-header then enables the range edits.
TEST_F(ChannelPages, BinaryWithReadHeaderTakesTheRangeFromTheHeader) {
  ShowActive();
  auto* binary = Ctl<QRadioButton>(0, "rbBinary");
  auto* readHeader = Ctl<QCheckBox>(0, "chxReadHeader");
  auto* min = Ctl<QLineEdit>(0, "EditMin");
  auto* max = Ctl<QLineEdit>(0, "EditMax");
  // Makes slot 0's page current so its controls can take the mouse clicks.
  form->PageControl1->setCurrentIndex(1);
  QTest::mouseClick(binary, Qt::LeftButton);
  ASSERT_TRUE(binary->isChecked());
  EXPECT_TRUE(readHeader->isEnabled());
  EXPECT_FALSE(min->isEnabled());
  EXPECT_FALSE(max->isEnabled());
  EXPECT_FALSE(Ctl<QCheckBox>(0, "chxAutoScaling")->isEnabled());
  EXPECT_FALSE(Ctl<QLineEdit>(0, "EditHead")->isEnabled());
  EXPECT_FALSE(Ctl<QComboBox>(0, "cbxSeparator")->isEnabled());
  QTest::mouseClick(readHeader, Qt::LeftButton);
  ASSERT_FALSE(readHeader->isChecked());
  EXPECT_TRUE(min->isEnabled());
  EXPECT_TRUE(max->isEnabled());
  QTest::mouseClick(Ctl<QRadioButton>(0, "rbText"), Qt::LeftButton);
  EXPECT_FALSE(readHeader->isEnabled());
  EXPECT_FALSE(min->isEnabled()) << "automatic scaling is still checked";
  EXPECT_TRUE(Ctl<QLineEdit>(0, "EditHead")->isEnabled());
  // The arrow keys choose the other kind like a click does.
  Enter(Ctl<QRadioButton>(0, "rbText"));
  QTest::keyClick(Ctl<QRadioButton>(0, "rbText"), Qt::Key_Left);
  ASSERT_TRUE(binary->isChecked());
  EXPECT_TRUE(readHeader->isEnabled());
  EXPECT_FALSE(Ctl<QLineEdit>(0, "EditHead")->isEnabled());

  // Filling the page from the settings sets the same states.
  SlotRecs[2].ToCreate = kToCreateBinary;
  SlotRecs[2].ReadHeader = 'N';
  form->ChannelToPage(2);
  EXPECT_TRUE(Ctl<QRadioButton>(2, "rbBinary")->isChecked());
  EXPECT_TRUE(Ctl<QLineEdit>(2, "EditMin")->isEnabled());
  EXPECT_FALSE(Ctl<QCheckBox>(2, "chxAutoScaling")->isEnabled());
  // Reads back slot 0's kind and header box as set by the clicks, along with slot 2's filled page.
  ASSERT_TRUE(form->DialogToSettings());
  EXPECT_EQ(SlotRecs[0].ToCreate, kToCreateBinary);
  EXPECT_EQ(SlotRecs[0].ReadHeader, 'N');
  EXPECT_EQ(SlotRecs[2].ToCreate, kToCreateBinary);
}

// The left button copies only slot 0's automatic scaling, now off: slots 1 and 2 get their range
// edits enabled but keep "0" and 0.0. The right button also copies the range, 5 and 10.
TEST_F(ChannelPages, CopyScaleLeftCopiesAutoScalingRightAlsoTheRange) {
  ShowActive();
  form->PageControl1->setCurrentIndex(1);
  auto* autoScale = Ctl<QCheckBox>(0, "chxAutoScaling");
  QTest::mouseClick(autoScale, Qt::LeftButton);
  ASSERT_FALSE(autoScale->isChecked());
  TypeAndLeave(Ctl<QLineEdit>(0, "EditMin"), "5");
  TypeAndLeave(Ctl<QLineEdit>(0, "EditMax"), "10");
  auto* copy = Ctl<QPushButton>(0, "ButtCopyScale");

  QTest::mousePress(copy, Qt::LeftButton);
  QTest::mouseRelease(copy, Qt::LeftButton);
  for (int s = 1; s < kSlotCount; ++s) {
    EXPECT_FALSE(Ctl<QCheckBox>(s, "chxAutoScaling")->isChecked());
    EXPECT_TRUE(Ctl<QLineEdit>(s, "EditMin")->isEnabled());
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditMin")->text(), "0");
    EXPECT_EQ(SlotRecs[s].LowRng, 0.0);
  }
  QTest::mousePress(copy, Qt::RightButton);
  QTest::mouseRelease(copy, Qt::RightButton);
  for (int s = 1; s < kSlotCount; ++s) {
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditMin")->text(), "5");
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditMax")->text(), "10");
    EXPECT_EQ(SlotRecs[s].LowRng, 5.0);
    EXPECT_EQ(SlotRecs[s].HighRng, 10.0);
  }
  // Neither copy showed a box.
  EXPECT_TRUE(ui.Calls().empty());
}

// Each copy button carries its field from slot 0 to slots 1 and 2, both on the pages and in the
// records.
TEST_F(ChannelPages, CopyNamesIntervalTimeAndFormat) {
  ShowActive();
  TypeAndLeave(Ctl<QLineEdit>(0, "EditfName"), "/d/a.txt");
  TypeAndLeave(Ctl<QLineEdit>(0, "EditSI"), "40");
  Ctl<QDateEdit>(0, "dtpStartDate")->setDate(QDate(2001, 2, 3));
  Ctl<QTimeEdit>(0, "dtpStartTime")->setTime(QTime(4, 5, 6));
  // The header, column, separator and check boxes are set by program rather than typed and left,
  // yet the records below still receive them through the format copy.
  Ctl<QLineEdit>(0, "EditHead")->setText("2");
  Ctl<QLineEdit>(0, "EditColumn")->setText("4");
  Ctl<QComboBox>(0, "cbxSeparator")->setEditText(";");
  Ctl<QCheckBox>(0, "chxIgnoreEmpty")->setChecked(true);
  Ctl<QCheckBox>(0, "chxReadHeader")->setChecked(false);
  QTest::mouseClick(Ctl<QPushButton>(0, "ButtCopyNames"), Qt::LeftButton);
  QTest::mouseClick(Ctl<QPushButton>(0, "ButtCopySI"), Qt::LeftButton);
  QTest::mouseClick(Ctl<QPushButton>(0, "ButtCopyTime"), Qt::LeftButton);
  QTest::mouseClick(Ctl<QPushButton>(0, "ButtCopyFormat"), Qt::LeftButton);
  for (int s = 1; s < kSlotCount; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(SlotRecs[s].NameIn, "/d/a.txt");
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditfName")->text(), "/d/a.txt");
    EXPECT_EQ(SlotRecs[s].SampRate, 40);
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditSI")->text(), "40");
    EXPECT_EQ(Ctl<QDateEdit>(s, "dtpStartDate")->date(), QDate(2001, 2, 3));
    EXPECT_EQ(Ctl<QTimeEdit>(s, "dtpStartTime")->time(), QTime(4, 5, 6));
    EXPECT_FALSE(Ctl<QCheckBox>(s, "chxReadHeader")->isChecked());
    // The text format's fields are copied and checked into the slot.
    EXPECT_EQ(Ctl<QLineEdit>(s, "EditColumn")->text(), "4");
    EXPECT_EQ(SlotRecs[s].HeaderText, 2);
    EXPECT_EQ(SlotRecs[s].ColumnValue, 4);
    EXPECT_EQ(SlotRecs[s].InDelimiter, ';');
    EXPECT_TRUE(SlotRecs[s].IgnoreEmpLine);
  }
  // A binary first page copies only the kind and the header box.
  Ctl<QRadioButton>(0, "rbBinary")->setChecked(true);
  // The new column 9 on slot 0 is not carried over. Slot 2 keeps 4, and its column edit is
  // disabled along with the binary kind.
  Ctl<QLineEdit>(0, "EditColumn")->setText("9");
  QTest::mouseClick(Ctl<QPushButton>(0, "ButtCopyFormat"), Qt::LeftButton);
  EXPECT_TRUE(Ctl<QRadioButton>(2, "rbBinary")->isChecked());
  EXPECT_EQ(Ctl<QLineEdit>(2, "EditColumn")->text(), "4");
  EXPECT_FALSE(Ctl<QLineEdit>(2, "EditColumn")->isEnabled());
}

// Slot 1's file is to be created and does not yet exist. Its tab (tab 2) gets a text colour and
// the tooltip "File to create", the format box is hidden, and automatic scaling is off, disabled
// and read back as 'N'.
TEST_F(ChannelPages, AFileToCreateIsMarkedUntilItExists) {
  const std::string name = dir.File("new.bin");
  SlotRecs[1].ToCreate = kToCreateNew;
  SlotRecs[1].NameIn = name;
  SlotRecs[1].AutoScaling = 'Y';
  ShowActive();
  QTabBar* tabs = form->PageControl1->tabBar();
  // An invalid colour means none was set, as tab 1 shows.
  EXPECT_TRUE(tabs->tabTextColor(2).isValid()) << "highlighted tab";
  EXPECT_EQ(form->PageControl1->tabToolTip(2), "File to create");
  EXPECT_FALSE(tabs->tabTextColor(1).isValid());
  EXPECT_TRUE(Ctl<QRadioButton>(1, "rbText")->isChecked());
  EXPECT_FALSE(Ctl<QCheckBox>(1, "chxAutoScaling")->isChecked());
  EXPECT_FALSE(Ctl<QCheckBox>(1, "chxAutoScaling")->isEnabled());
  EXPECT_TRUE(Ctl<QGroupBox>(1, "gboFormat")->isHidden());
  ASSERT_TRUE(form->DialogToSettings());
  EXPECT_EQ(SlotRecs[1].ToCreate, kToCreateNew) << "stays a file to create while it is missing";
  EXPECT_EQ(SlotRecs[1].AutoScaling, 'N');

  // Once 64 bytes exist under that name, leaving the name edit clears the mark and shows the
  // format box. The read-back then takes the text kind checked on the page.
  dir.Write("new.bin", std::string(64, '\0'));
  TypeAndLeave(Ctl<QLineEdit>(1, "EditfName"), QString::fromStdString(name));
  EXPECT_FALSE(tabs->tabTextColor(2).isValid());
  EXPECT_TRUE(form->PageControl1->tabToolTip(2).isEmpty());
  EXPECT_FALSE(Ctl<QGroupBox>(1, "gboFormat")->isHidden());
  ASSERT_TRUE(form->DialogToSettings());
  EXPECT_EQ(SlotRecs[1].ToCreate, kToCreateText) << "an existing file is read by its format";
}

// The queued answers serve three dialog runs in order: a chosen file, a cancel (nullopt), then the
// chosen file again.
TEST_F(ChannelPages, TheFileButtonEditDoubleClickAndEnterOpenTheFileDialog) {
  ShowActive();
  SlotRecs[2].NameIn = "/some/where/old.bin";
  const std::string chosen = dir.File("chosen.txt");
  fileAnswers = {chosen, std::nullopt, chosen};
  QTest::mouseClick(Ctl<QPushButton>(2, "btnFName"), Qt::LeftButton);
  ASSERT_EQ(fileRequests.size(), 1u);
  // The dialog opens for reading, starting at the slot's current name, inside its folder with the
  // trailing slash.
  EXPECT_FALSE(fileRequests[0].save);
  EXPECT_EQ(fileRequests[0].fileName, "/some/where/old.bin");
  EXPECT_EQ(fileRequests[0].folder, "/some/where/");
  EXPECT_EQ(SlotRecs[2].NameIn, chosen);
  EXPECT_EQ(Ctl<QLineEdit>(2, "EditfName")->text().toStdString(), chosen);

  // Cancel changes nothing.
  auto* edit = Ctl<QLineEdit>(2, "EditfName");
  // A double click on the name edit opens the dialog as well; the cancel answer leaves the slot's
  // name as it was.
  QTest::mouseDClick(edit, Qt::LeftButton);
  EXPECT_EQ(fileRequests.size(), 2u);
  EXPECT_EQ(SlotRecs[2].NameIn, chosen);

  // Enter runs the dialog and does not press Start (Start would show a box
  // that no answer was queued for).
  Enter(edit);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(fileRequests.size(), 3u);
  EXPECT_TRUE(ui.Calls().empty());
}

// SampRate is checked after every step, so a handler run by window activation alone would show as
// 77 before the Tab key is pressed.
TEST_F(ChannelPages, LeavingRunsOnlyOnARealFocusMove) {
  ShowActive();
  auto* si = Ctl<QLineEdit>(0, "EditSI");
  Enter(si);
  si->setText("77");
  // Another application window takes the activation: no exit.
  QWidget other;
  other.setObjectName("otherApplication");
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(SlotRecs[0].SampRate, 1000);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  EXPECT_EQ(si->text(), "77") << "a switch back from another application is no activation";
  // Activation must return the focus to the same edit; otherwise the Tab below would start from
  // another control.
  ASSERT_EQ(QApplication::focusWidget(), si);
  EXPECT_EQ(SlotRecs[0].SampRate, 1000);
  // The Tab key moves on and stores it.
  QTest::keyClick(si, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), si);
  EXPECT_EQ(SlotRecs[0].SampRate, 77);
  // Setting a text by program runs nothing.
  si->setText("55");
  EXPECT_EQ(SlotRecs[0].SampRate, 77);
}

}  // namespace
}  // namespace qn
