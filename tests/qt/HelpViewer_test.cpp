/*
 * Tests the RTF tokenizer and reader, the help pages shipped in the source tree, the help viewer
 * window and the graph window's Help menu. TokenizeRtf turns raw text into tokens that Describe
 * prints in a compact notation, and ReadRtf fills a QTextDocument that the checks read back as
 * plain text or character formats. The HelpViewer fixture points the global HelpDir at the source
 * help folder and restores it afterwards, and GraphHelpMenu adds channel globals and an open graph
 * window on top of it. A test::ScriptedUi records every report, message and help request, so tests
 * count its calls to see what the code asked the user interface to do.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/QNInitial.h"
#include "engine/QNglobal.h"
#include "graph/Unit3.h"
#include "graph/fmHelp.h"
#include "platform/qt/QtUi.h"
#include "platform/qt/RtfReader.h"
#include "support/QtApp.h"
#include "support/ScriptedUi.h"
#include "support/Store.h"
#include "support/TempDir.h"

namespace qn {
namespace {

namespace fs = std::filesystem;

// The help pages of the source tree, which the build copies beside the program.
std::string SourceHelpDir() {
  // __FILE__ sits in tests/qt, so three parent_path steps reach the tree's root before "help" is
  // added; the trailing slash is there because callers join file names by plain concatenation.
  return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "help").string() + "/";
}

// ---- tokenizer ----

std::string Describe(const std::vector<RtfToken>& tokens) {
  // Prints groups as braces, control words as [name] or [name=param], control symbols in angle
  // brackets, hex escapes as #code and text in quotes; for example "{\\b0 x}" becomes
  // "{[b=0]'x'}".
  std::string out;
  for (const RtfToken& t : tokens) {
    switch (t.kind) {
      case RtfToken::GroupStart: out += "{"; break;
      case RtfToken::GroupEnd: out += "}"; break;
      case RtfToken::Word:
        // The "=param" part appears only when the word carried digits, so "\\b" prints [b] while
        // "\\b0" prints [b=0].
        out += "[" + t.text + (t.hasParam ? "=" + std::to_string(t.param) : "") + "]";
        break;
      case RtfToken::Symbol: out += "<" + t.text + ">"; break;
      case RtfToken::Hex: out += "#" + std::to_string(t.param); break;
      case RtfToken::Text: out += "'" + t.text + "'"; break;
    }
  }
  return out;
}

TEST(RtfTokenizer, SplitsWordsSymbolsHexAndText) {
  struct Case {
    const char* rtf;
    const char* tokens;
  };
  // The \bin cases show skipping by byte count: in "a\\bin3 {}\\b" the space ends the word, the
  // next three bytes "{}\\" are dropped, and the text on both sides joins into the single token
  // 'ab'. A count larger than the rest drops everything after it, and a negative count drops
  // nothing.
  const Case cases[] = {
      {"{\\b0 x}", "{[b=0]'x'}"},           // the space after a word is its delimiter
      {"\\b  x", "[b]' x'"},                // only one space is
      {"\\li-12\\fi-", "[li=-12][fi]'-'"},  // a minus without digits is text
      {"a\r\nb", "'ab'"},                   // line ends are no text
      {"\\'e9\\'4A", "#233#74"},
      {"\\'e", ""},      // truncated at the end
      {"\\'eZ", "'Z'"},  // truncated before text
      {"\\'", ""},
      {"x\\", "'x'"},  // a lone backslash at the end
      {"\\\\\\{\\}\\~\\*", "<\\><{><}><~><*>"},
      {"\\fs99999999999999 x", "[fs=2147483647]'x'"},  // parameters saturate
      {"\\u-99999999999 ", "[u=-2147483648]"},
      {"a\\bin3 {}\\b", "'ab'"},  // binary data may hold braces
      {"a\\bin999 {}", "'a'"},    // and may be cut short
      {"\\bin-5 z", "'z'"},
  };
  // Streaming c.rtf names the failing input when one case out of the table breaks.
  for (const Case& c : cases) EXPECT_EQ(Describe(TokenizeRtf(c.rtf)), c.tokens) << c.rtf;
}

// The 1000-letter word is kept as 32 letters, but its digits still become the parameter 7, and the
// space that ends it is consumed, leaving exactly the word and the text "x".
TEST(RtfTokenizer, OverlongWordIsCutAndSkipped) {
  const std::string rtf = "\\" + std::string(1000, 'q') + "7 x";
  const auto tokens = TokenizeRtf(rtf);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text.size(), 32u);
  EXPECT_EQ(tokens[0].param, 7);
  EXPECT_EQ(tokens[1].text, "x");
}

// ---- reader ----

QString Render(const std::string& rtf, QTextDocument& doc) {
  // ReadRtf replaces what the document held before, which is why later checks can reuse one
  // document across several inputs.
  ReadRtf(rtf, doc);
  return doc.toPlainText();
}

// The character format of the first occurrence of ch.
QTextCharFormat FormatOf(QTextDocument& doc, QChar ch) {
  // EXPECT rather than ASSERT lets the helper still return a format, so the caller's own checks
  // also report when the letter is missing; tests pick letters that occur only once.
  const QTextCursor found = doc.find(QString(ch));
  EXPECT_FALSE(found.isNull()) << "no " << QString(ch).toStdString();
  return found.charFormat();
}

TEST(RtfReader, GroupsScopeBoldItalicUnderline) {
  QTextDocument doc;
  EXPECT_EQ(Render("{\\rtf1 a{\\b b{\\i c\\ul d\\ulnone e}f}g\\b h\\b0 k\\plain\\i m\\i0 n}", doc),
            "abcdefghkmn");
  struct Expect {
    char ch;
    bool bold, italic, underline;
  };
  for (const Expect& e :
       {Expect{'a', false, false, false}, Expect{'b', true, false, false}, Expect{'c', true, true, false},
        Expect{'d', true, true, true}, Expect{'e', true, true, false}, Expect{'f', true, false, false},
        Expect{'g', false, false, false}, Expect{'h', true, false, false}, Expect{'k', false, false, false},
        Expect{'m', false, true, false}, Expect{'n', false, false, false}}) {
    const QTextCharFormat f = FormatOf(doc, QChar(e.ch));
    EXPECT_EQ(f.fontWeight() == QFont::Bold, e.bold) << e.ch;
    EXPECT_EQ(f.fontItalic(), e.italic) << e.ch;
    EXPECT_EQ(f.fontUnderline(), e.underline) << e.ch;
  }
}

// \par starts a new block while \line stays in the same block as a line separator; the newline
// after the second \par is not text, and \~ becomes a non-breaking space, so the document has
// three blocks.
TEST(RtfReader, ParagraphsLinesTabsAndEscapes) {
  QTextDocument doc;
  const QString text = Render("{\\rtf1 one\\par two\\line three\\tab four\\par\n\\{x\\}\\\\ y\\~z}", doc);
  EXPECT_EQ(doc.blockCount(), 3);
  EXPECT_EQ(doc.findBlockByNumber(0).text(), "one");
  EXPECT_EQ(doc.findBlockByNumber(1).text(), QString("two") + QChar(QChar::LineSeparator) + "three\tfour");
  EXPECT_EQ(doc.findBlockByNumber(2).text(), QString("{x}\\ y") + QChar(0x00A0) + "z");
  EXPECT_FALSE(text.isEmpty());
}

// Every destination group is dropped with all groups nested in it, such as the "\\b x" inside the
// picture. The unknown word \zzz99 is dropped together with its delimiting space, so "Hi " and
// "there" meet with a single space.
TEST(RtfReader, SkipsFontTablePicturesStarGroupsAndUnknownWords) {
  QTextDocument doc;
  EXPECT_EQ(Render("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier;}}"
                   "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\generator Writer 1.0;}"
                   "{\\pict\\pngblip 89504e47{\\b x}}\\viewkind4\\uc1\\pard\\sa200 Hi \\zzz99 there"
                   "{\\*\\unknowndest hidden}!}",
                   doc),
            "Hi there!");
}

// The table starts with an empty entry, so index 0 is the default colour; \cf1 picks red, and the
// blue of 300 in entry 2 is clamped to 255. \cf0, an index past the table (7) and a negative index
// all leave the foreground unset.
TEST(RtfReader, ColoursFromTheColourTable) {
  QTextDocument doc;
  Render(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue300;}"
      "a\\cf1 b\\cf2 c\\cf0 d\\cf7 e\\cf-3 f}",
      doc);
  EXPECT_FALSE(FormatOf(doc, 'a').hasProperty(QTextFormat::ForegroundBrush));
  EXPECT_EQ(FormatOf(doc, 'b').foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FormatOf(doc, 'c').foreground().color(), QColor(0, 0, 255)) << "components are clamped";
  for (char ch : {'d', 'e', 'f'})
    EXPECT_FALSE(FormatOf(doc, ch).hasProperty(QTextFormat::ForegroundBrush)) << ch;
}

TEST(RtfReader, CharactersByCodeAndFallbacks) {
  struct Case {
    const char* rtf;
    QString text;
  };
  const Case cases[] = {
      {"{\\rtf1 \\'e9\\'80\\'41}", QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"
                                                     "A")},
      {"{\\rtf1 \\u8364?x}", QString::fromUtf8("\xE2\x82\xAC"
                                               "x")},
      {"{\\rtf1 \\u-4064?}", QString(QChar(0xF020))},
      {"{\\rtf1 \\u8364\\'80x}", QString::fromUtf8("\xE2\x82\xAC"
                                                   "x")},
      {"{\\rtf1 \\uc0\\u233 x}", QString::fromUtf8("\xC3\xA9"
                                                   "x")},
      {"{\\rtf1 \\uc2\\u233 abc}", QString::fromUtf8("\xC3\xA9"
                                                     "c")},
      {"{\\rtf1 {\\uc2\\u233 a}b}", QString::fromUtf8("\xC3\xA9"
                                                      "b")},  // the fallback ends with its group
      {"{\\rtf1 \\u99999999 \\u-99999999 \\u65535 }", QString(QChar(0xFFFD)) + QChar(0xFFFD) + QChar(0xFFFF)},
      {"{\\rtf1 \\'4}", QString()},
  };
  for (const Case& c : cases) {
    QTextDocument doc;
    EXPECT_EQ(Render(c.rtf, doc), c.text) << c.rtf;
  }
}

// \fs counts half points, so \fs20 gives 10 points; a has no size set and reads 12. The huge value
// is capped at 144, zero and negative sizes give the default 12, and \fs1 yields 1 point rather
// than half a point.
TEST(RtfReader, FontSizesAreBounded) {
  QTextDocument doc;
  Render("{\\rtf1 a\\fs20 b\\fs999999999 c\\fs-5 d\\fs0 e\\fs1 f}", doc);
  EXPECT_EQ(FormatOf(doc, 'a').fontPointSize(), 12.0);
  EXPECT_EQ(FormatOf(doc, 'b').fontPointSize(), 10.0);
  EXPECT_EQ(FormatOf(doc, 'c').fontPointSize(), 144.0);
  EXPECT_EQ(FormatOf(doc, 'd').fontPointSize(), 12.0);
  EXPECT_EQ(FormatOf(doc, 'e').fontPointSize(), 12.0);
  EXPECT_EQ(FormatOf(doc, 'f').fontPointSize(), 1.0);
}

// The input nests three times deeper than kRtfMaxDepth. The bold set below the bound still reaches
// x, but once all those groups close y must be plain and still italic, and z, which follows the
// italic group's close, is plain too.
TEST(RtfReader, DeepNestingIsBoundedAndUnwindsCorrectly) {
  QTextDocument doc;
  // Formatting set beyond the depth bound must not outlive its groups.
  const int depth = kRtfMaxDepth * 3;
  std::string rtf = "{\\rtf1 {\\i a";
  for (int k = 0; k < depth; ++k) rtf += "{";
  rtf += "\\b x";
  for (int k = 0; k < depth; ++k) rtf += "}";
  rtf += "y}z}";
  EXPECT_EQ(Render(rtf, doc), "axyz");
  EXPECT_EQ(FormatOf(doc, 'x').fontWeight(), QFont::Bold);
  EXPECT_NE(FormatOf(doc, 'y').fontWeight(), QFont::Bold);
  EXPECT_TRUE(FormatOf(doc, 'y').fontItalic()) << "still inside the italic group";
  EXPECT_FALSE(FormatOf(doc, 'z').fontItalic());

  // A skipped destination deep inside skips everything below it.
  std::string hostile =
      "{\\rtf1 {\\*\\x" + std::string(200000, '{') + "secret" + std::string(200000, '}') + "}shown";
  // Two hundred thousand braces inside a \* destination are skipped as one unit, so nothing of
  // "secret" shows; half a million unclosed braces still let "z" through, and closing braces
  // beyond the outermost group are ignored.
  EXPECT_EQ(Render(hostile, doc), "shown");
  EXPECT_EQ(Render("{\\rtf1 " + std::string(500000, '{') + "z", doc), "z");
  EXPECT_EQ(Render("{\\rtf1 a}}}}b", doc), "ab");
}

// Every prefix of the page from 5 characters up is read; a control word cut partway must never
// leak into the text as a backslash.
TEST(RtfReader, EveryTruncationOfAPageRenders) {
  const std::string page =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue128;}\\fs28\\cf1\\b "
      "T\\b0\\cf0\\fs20"
      "\\par \\'e9\\u8364?{\\i it}\\tab\\line\\bin2 {}\\pict 0a}";
  for (size_t n = 5; n <= page.size(); ++n) {
    QTextDocument doc;
    ReadRtf(page.substr(0, n), doc);
    EXPECT_FALSE(doc.toPlainText().contains('\\')) << n;
  }
}

// Input lacking the RTF header is shown verbatim, backslashes and braces included, and empty input
// gives an empty document.
TEST(RtfReader, TextThatIsNoRtfIsShownPlain) {
  QTextDocument doc;
  EXPECT_EQ(Render("plain \\b text {x}", doc), "plain \\b text {x}");
  EXPECT_EQ(Render("", doc), "");
}

// A viewer's document lays out again on every change it is told of; a page
// with many format runs must be handed over as one change, not one per run.
TEST(RtfReader, APageOfManyFormatRunsIsOneChangeOfTheDocument) {
  // A QTextEdit needs a running QApplication, which EnsureQApp supplies.
  test::EnsureQApp();
  QTextEdit edit;
  edit.resize(300, 200);
  std::string rtf = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}";
  QString expected;
  // Each three iterations add bold "a", plain "b", italic "c", red "d" and a paragraph break, so
  // the 400 iterations yield many format runs while expected collects their plain text.
  for (int k = 0; k < 400; ++k) {
    rtf += k % 3 == 0 ? "\\b a\\b0 b" : k % 3 == 1 ? "{\\i c}\\cf1 d\\cf0 " : "\\par ";
    expected += k % 3 == 0 ? "ab" : k % 3 == 1 ? "cd" : "\n";
  }
  rtf += "}";
  // contentsChange fires once per edit the document is told of; at most four signals means the
  // runs arrived in bulk.
  int changes = 0;
  QObject::connect(edit.document(), &QTextDocument::contentsChange, [&changes](int, int, int) { ++changes; });
  ReadRtf(rtf, *edit.document());
  EXPECT_LE(changes, 4) << "a few for emptying and filling, not one per run";
  EXPECT_EQ(edit.document()->toPlainText(), expected);

  // The formats of the runs are still their own.
  QTextCursor c(edit.document());
  std::string looks;
  // The first nine characters are "abcd\nabcd"; the newline at index 4 is skipped, and a cursor at
  // pos + 1 reports the format of the character just before it, the one at pos.
  for (int pos = 0; pos < 9; ++pos) {
    if (expected[pos] == '\n') continue;
    c.setPosition(pos + 1);
    const QTextCharFormat f = c.charFormat();
    // Bold is tested first, so a character both bold and italic would read B; the expected pattern
    // "B-IR" appears once per group of runs.
    looks += f.fontWeight() == QFont::Bold                 ? 'B'
             : f.fontItalic()                              ? 'I'
             : f.hasProperty(QTextFormat::ForegroundBrush) ? 'R'
                                                           : '-';
  }
  EXPECT_EQ(looks, "B-IRB-IR");
}

// ---- the help pages ----

TEST(HelpPages, EveryPageOfTheProgramIsThereAndRenders) {
  // Every page the program names must exist as a file; then every .rtf in the folder must start
  // with the RTF header and render over 40 characters with no stray brace or backslash.
  const std::string dir = SourceHelpDir();
  const char* const names[] = {
      "mainTemp.rtf",    "ErrPoly.rtf",     "AlertLessPoints.rtf", "dlgAddRamp.rtf",      "dlgBiChannel.rtf",
      "dlgElimPeak.rtf", "dlgEvCnt.rtf",    "dlgExportBin.rtf",    "dlgExportText.rtf",   "dlgHisto.rtf",
      "dlgPolynom.rtf",  "dlgStoreSec.rtf", "dlgTempPar.rtf",      "frmPlotChnlChnl.rtf", "mniAnaTemp.rtf",
      "mniBaseline.rtf", "mniCalc.rtf",     "mniExport.rtf",       "mniFile.rtf",         "mniFilter.rtf",
      "mniHelp.rtf",     "mniProcess.rtf",  "mniSmooth.rtf",       "mniStatistic.rtf",    "mniView.rtf",
      "mniyZoom.rtf",    "mnixZoom.rtf"};
  for (const char* name : names) EXPECT_TRUE(fs::is_regular_file(dir + name)) << name;

  int pages = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".rtf") continue;
    ++pages;
    QFile file(QString::fromStdString(entry.path().string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.path();
    const QByteArray data = file.readAll();
    EXPECT_TRUE(data.startsWith("{\\rtf1")) << entry.path();
    QTextDocument doc;
    ReadRtf(std::string_view(data.constData(), static_cast<size_t>(data.size())), doc);
    const QString text = doc.toPlainText();
    EXPECT_GT(text.size(), 40) << entry.path();
    // A mistyped escape would show up as a stray brace or backslash.
    for (QChar c : {QChar('\\'), QChar('{'), QChar('}')}) EXPECT_FALSE(text.contains(c)) << entry.path();
  }
  // The names list holds 27 pages, so the folder must hold at least that many.
  EXPECT_GE(pages, 27);

  // The help map bitmap must load as an image, since the Help menu shows it in the viewer.
  const QImage map(QString::fromStdString(dir + "QN_map.bmp"));
  EXPECT_FALSE(map.isNull());
}

// ---- the viewer ----

class HelpViewer : public ::testing::Test {
 protected:
  // The viewer places itself from the screen size the scripted ui reports, here 1000 by 800.
  // HelpDir is saved before it is replaced so TearDown can put it back.
  void SetUp() override {
    test::EnsureQApp();
    ui.screenWidth = 1000;
    ui.screenHeight = 800;
    savedHelpDir = HelpDir;
    HelpDir = SourceHelpDir();
    viewer = new TfrmHelp;
  }
  // Deleting through the QPointer is harmless if the viewer is already gone, because the pointer
  // then reads null; HelpDir is restored only after the viewer is deleted.
  void TearDown() override {
    delete viewer.data();
    HelpDir = savedHelpDir;
  }
  // Relies on the trailing slash that SourceHelpDir leaves on HelpDir.
  std::string Page(const char* name) const { return HelpDir + name; }
  QString Text() const { return viewer->RichEdit1->toPlainText(); }

  test::ScriptedUi ui;
  test::TempDir dir;
  std::string savedHelpDir;
  QPointer<TfrmHelp> viewer;
};

// On the 1000 by 800 screen the page window lands at x 500, half the width, and is 450 wide and
// 680 high. It stays on top without being modal, is read-only, and reports nothing through the ui.
TEST_F(HelpViewer, ShowsAPageModelessOnTheRightHalfOfTheScreen) {
  viewer->ShowTextFile(Page("mniFile.rtf"));
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_FALSE(viewer->isModal());
  EXPECT_TRUE(viewer->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(viewer->windowTitle(), "mniFile.rtf");
  EXPECT_EQ(viewer->geometry(), QRect(500, 80, 450, 680));
  EXPECT_TRUE(viewer->RichEdit1->isVisible());
  EXPECT_FALSE(viewer->ImageBox->isVisible());
  EXPECT_TRUE(viewer->RichEdit1->isReadOnly());
  EXPECT_EQ(viewer->RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(viewer->RichEdit1->verticalScrollBar()->singleStep(), 42);
  EXPECT_TRUE(Text().startsWith("Quarnel: File menu")) << Text().toStdString();
  EXPECT_TRUE(Text().contains("Save Settings ..."));
  EXPECT_EQ(ui.Calls().size(), 0u);
}

// Counting the viewer among top-level widgets shows that no second window was created.
TEST_F(HelpViewer, ASecondPageReplacesTheFirstInTheSameWindow) {
  viewer->ShowTextFile(Page("mniFile.rtf"));
  viewer->ShowTextFile(Page("mniView.rtf"));
  EXPECT_EQ(viewer->windowTitle(), "mniView.rtf");
  EXPECT_TRUE(Text().contains("Win height ..."));
  EXPECT_FALSE(Text().contains("Save Settings ..."));
  EXPECT_EQ(QApplication::topLevelWidgets().count(viewer.data()), 1);
}

// A screen 300 high forces the page to scroll. Esc on the text hides the viewer and empties it;
// showing the page again starts at scroll value 0, and Esc on the window itself also only hides,
// as the still non-null QPointer proves.
TEST_F(HelpViewer, EscClosesAndTheNextPageShowsFromTheTop) {
  ui.screenHeight = 300;  // so the page has to scroll
  viewer->ShowTextFile(Page("mniProcess.rtf"));
  QScrollBar* bar = viewer->RichEdit1->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  QTest::keyClick(viewer->RichEdit1, Qt::Key_Escape);
  EXPECT_FALSE(viewer->isVisible());
  EXPECT_TRUE(Text().isEmpty()) << "closing empties the page";

  viewer->ShowTextFile(Page("mniProcess.rtf"));
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->RichEdit1->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(Text().startsWith("Quarnel: Process menu"));

  QTest::keyClick(viewer.data(), Qt::Key_Escape);
  EXPECT_FALSE(viewer->isVisible());
  EXPECT_NE(viewer.data(), nullptr) << "closing only hides the viewer";
}

// The title and placement are updated before the file fails to open, so the new 2000-wide screen
// moves the left edge to 1000. The single io report starts with the path and ": ", and the old
// page text stays.
TEST_F(HelpViewer, AMissingPageIsReportedAfterSizeAndCaption) {
  viewer->ShowTextFile(Page("mniFile.rtf"));
  ui.screenWidth = 2000;
  viewer->ShowTextFile(Page("nothere.rtf"));
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_EQ(ui.Calls()[0].kind, "io");
  EXPECT_EQ(ui.Calls()[0].text.rfind(Page("nothere.rtf") + ": ", 0), 0u) << ui.Calls()[0].text;
  EXPECT_EQ(viewer->windowTitle(), "nothere.rtf");
  EXPECT_EQ(viewer->geometry().left(), 1000);
  EXPECT_TRUE(Text().contains("Save Settings ...")) << "no new page";
}

// A 900 by 2000 bitmap sets the client width to exactly 900 and moves the window to x 100, while
// the height stays at 680 so the image scrolls vertically; showing a page again restores the text
// view and the 450 width.
TEST_F(HelpViewer, ABitmapSetsTheClientWidthAndScrollsVertically) {
  QImage wide(900, 2000, QImage::Format_RGB32);
  wide.fill(Qt::green);
  ASSERT_TRUE(wide.save(QString::fromStdString(dir.File("wide.bmp")), "BMP"));
  viewer->ShowTextFile(Page("mniFile.rtf"));
  viewer->ShowBitmapFile(dir.File("wide.bmp"));
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->windowTitle(), "wide.bmp");
  EXPECT_FALSE(viewer->RichEdit1->isVisible());
  ASSERT_TRUE(viewer->ImageBox->isVisible());
  EXPECT_EQ(viewer->geometry().topLeft(), QPoint(100, 80));
  EXPECT_EQ(viewer->height(), 680);
  EXPECT_EQ(viewer->ImageBox->viewport()->width(), 900);
  EXPECT_EQ(viewer->Image1->size(), QSize(900, 2000));
  EXPECT_TRUE(viewer->ImageBox->verticalScrollBar()->isVisible());
  EXPECT_GT(viewer->ImageBox->verticalScrollBar()->maximum(), 0);

  // And back to a page.
  viewer->ShowTextFile(Page("mniView.rtf"));
  EXPECT_TRUE(viewer->RichEdit1->isVisible());
  EXPECT_FALSE(viewer->ImageBox->isVisible());
  EXPECT_EQ(viewer->width(), 450);
}

// A bitmap that cannot be read yields one io report; the title is already set, but the window
// stays hidden.
TEST_F(HelpViewer, AMissingBitmapIsReported) {
  viewer->ShowBitmapFile(dir.File("none.bmp"));
  ASSERT_EQ(ui.Count("io"), 1u);
  EXPECT_EQ(viewer->windowTitle(), "none.bmp");
  EXPECT_FALSE(viewer->isVisible());
}

// InstallHelpViewer creates the global frmHelp, which must not end the application when closed. A
// page name with its own leading slash, as the x-Zoom item passes, gets the same title, and
// ReleaseHelpViewer sets the global back to null.
TEST_F(HelpViewer, TheProgramsUiShowsItsPagesInTheViewer) {
  QtUi qtUi;
  ASSERT_EQ(frmHelp, nullptr);
  InstallHelpViewer(qtUi);
  ASSERT_NE(frmHelp, nullptr);
  EXPECT_FALSE(frmHelp->testAttribute(Qt::WA_QuitOnClose));
  qtUi.ShowHelpPage("mainTemp.rtf");
  EXPECT_EQ(frmHelp->windowTitle(), "mainTemp.rtf");
  EXPECT_TRUE(frmHelp->RichEdit1->toPlainText().contains("main dialog"));
  // The x-Zoom page brings its own separator.
  qtUi.ShowHelpPage("/mnixZoom.rtf");
  EXPECT_EQ(frmHelp->windowTitle(), "mnixZoom.rtf");
  EXPECT_TRUE(frmHelp->RichEdit1->toPlainText().contains("x-Zoom"));
  EXPECT_EQ(ui.Calls().size(), 0u);
  ReleaseHelpViewer();
  EXPECT_EQ(frmHelp, nullptr);
}

// ---- the graph window's Help items ----

class GraphHelpMenu : public HelpViewer {
 protected:
  // HelpDir is set again after SetDefaultSettings runs so pages still come from the source tree.
  // Slots 1 and 2 point at absent files while slot 0 gets an empty file and stored samples, and
  // ui.Clear drops whatever opening the window reported.
  void SetUp() override {
    HelpViewer::SetUp();
    SetDefaultSettings(dir.path().string());
    HelpDir = SourceHelpDir();
    for (int s = 0; s < 3; ++s) SlotRecs[s].NameIn = dir.File("absent" + std::to_string(s) + ".bin");
    dir.Write("ch0.bin", "");
    SlotRecs[0].NameIn = dir.File("ch0.bin");
    test::StoreFixture::Fill(0, std::vector<uint16_t>(3000, 100), 10);
    SlotRecs[0].Min = 0.0;
    SlotRecs[0].Max = 200.0;
    SlotRecs[0].GrRepr = 1;
    TotalDuration = 30000.0;
    window = OpenGraphWindow(nullptr);
    ASSERT_NE(window.data(), nullptr);
    ui.Clear();
  }
  // The graph window goes first; frmHelp is reset because a test points it at the fixture's
  // viewer, which the base TearDown then deletes.
  void TearDown() override {
    delete window.data();
    ChanImages = {};
    frmHelp = nullptr;
    HelpViewer::TearDown();
  }
  QAction* Item(const char* name) const { return qobject_cast<TForm3*>(window.data())->MenuItem(name); }

  test::StoreFixture store;
  QPointer<QWidget> window;
};

// Each item must ask the ui for exactly one help page, under the very name the table lists, and
// that file must exist in the help folder.
TEST_F(GraphHelpMenu, EachHelpItemOpensItsPage) {
  struct Case {
    const char* item;
    const char* page;
  };
  const Case cases[] = {
      {"mniFileHelp", "mniFile.rtf"},
      {"mniViewHelp", "mniView.rtf"},
      {"mniHelpZoom", "/mnixZoom.rtf"},
      {"mniyZoomHelp", "mniyZoom.rtf"},
      {"mniBaselineHelp", "mniBaseline.rtf"},
      {"mniAnalysisHelp", "mniAnaTemp.rtf"},
      {"mniExportHelp", "mniExport.rtf"},
      {"mniProcessHelp", "mniProcess.rtf"},
      {"mniIntChnlHelp", "dlgBiChannel.rtf"},
      {"mniFlterHelp", "mniFilter.rtf"},
      {"mniSmooth", "mniSmooth.rtf"},
      {"mniCalcHelp", "mniCalc.rtf"},
      {"mniHelp1", "mniHelp.rtf"},
  };
  for (const Case& c : cases) {
    ui.Clear();
    QAction* a = Item(c.item);
    ASSERT_NE(a, nullptr) << c.item;
    a->trigger();
    ASSERT_EQ(ui.Calls().size(), 1u) << c.item;
    EXPECT_EQ(ui.Calls()[0].kind, "help") << c.item;
    EXPECT_EQ(ui.Calls()[0].text, c.page) << c.item;
    EXPECT_TRUE(fs::is_regular_file(HelpDir + c.page)) << c.page;
  }
}

// The plain text of a help page, one entry per paragraph.
QStringList Paragraphs(const std::string& file) {
  // Splitting on '\n' with SkipEmptyParts drops blank paragraphs, so each entry holds text.
  QFile f(QString::fromStdString(file));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
  const QByteArray data = f.readAll();
  QTextDocument doc;
  ReadRtf(std::string_view(data.constData(), static_cast<size_t>(data.size())), doc);
  return doc.toPlainText().split('\n', Qt::SkipEmptyParts);
}

// Whether anything runs when the item is chosen.
bool HasHandler(QAction* a) {
  // receivers() is protected in QObject, so a static helper in a subclass reads it. A fresh action
  // added to a menu already has some receivers, and only a count above that baseline means a
  // handler was connected.
  struct Peek : QObject {
    static int Receivers(QObject* o) { return static_cast<Peek*>(o)->receivers(SIGNAL(triggered(bool))); }
  };
  QMenu menu;
  const int bare = Peek::Receivers(menu.addAction("x"));
  return Peek::Receivers(a) > bare;
}

// Removing '&' drops mnemonic markers, so the caption matches the words the page uses.
QString Caption(const QAction* a) { return a->text().remove('&').trimmed(); }

// The items a page documents, with the path of submenus they sit in.
void CollectItems(QMenu* menu, const QString& prefix, bool intoSubmenus,
                  std::vector<std::pair<QString, QAction*>>& out) {
  // Separators and hidden items are skipped; a submenu is either walked with "Caption > " added to
  // the prefix or listed as one item when intoSubmenus is false.
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    if (a->menu() && intoSubmenus)
      CollectItems(a->menu(), prefix + Caption(a) + " > ", true, out);
    else
      out.emplace_back(prefix + Caption(a), a);
  }
}

// Each menu's items are matched to paragraphs of its page; both counters must end above zero so
// the check covers items with and without a handler.
TEST_F(GraphHelpMenu, EachMenuPageDescribesItsItemsAndSaysWhichAreNotAvailableYet) {
  struct Case {
    const char* menu;
    const char* page;
    bool intoSubmenus;
  };
  const Case cases[] = {
      {"mniFile", "mniFile.rtf", true},         {"mniView", "mniView.rtf", true},
      {"mnixZoom", "mnixZoom.rtf", true},       {"mniyZoom", "mniyZoom.rtf", true},
      {"mniBaseline", "mniBaseline.rtf", true}, {"mniAnalysis", "mniAnaTemp.rtf", true},
      {"mniExport", "mniExport.rtf", true},     {"mniProcess", "mniProcess.rtf", true},
      {"mniFilter", "mniFilter.rtf", false},    {"mniSmoothing", "mniSmooth.rtf", true},
      {"mniCalculations", "mniCalc.rtf", true}, {"mniHelp", "mniHelp.rtf", true},
  };
  const QString notYet = "not available yet";
  int built = 0;
  int missing = 0;
  for (const Case& c : cases) {
    auto* menu = window->findChild<QMenu*>(c.menu);
    ASSERT_NE(menu, nullptr) << c.menu;
    std::vector<std::pair<QString, QAction*>> items;
    CollectItems(menu, "", c.intoSubmenus, items);
    ASSERT_FALSE(items.empty()) << c.menu;
    const QStringList paragraphs = Paragraphs(HelpDir + c.page);
    for (const auto& [path, action] : items) {
      // Every item has its own paragraph, which begins with its caption.
      const auto line = std::find_if(paragraphs.begin(), paragraphs.end(), [&path](const QString& p) {
        // The character after the caption must not be a letter or digit, so a caption "Zoom" does
        // not match a paragraph starting "Zoomed".
        return p.startsWith(path) && (p.size() == path.size() || !p[path.size()].isLetterOrNumber());
      });
      ASSERT_NE(line, paragraphs.end()) << c.page << ": " << path.toStdString();
      const bool handled = action->menu() != nullptr || HasHandler(action);
      (handled ? built : missing) += 1;
      // A submenu entry needs only its paragraph; a leaf must say "not available yet" exactly when
      // no handler runs.
      if (!action->menu()) {
        EXPECT_EQ(line->contains(notYet), !handled) << c.page << ": " << line->toStdString();
      }
    }
  }
  EXPECT_GT(built, 0);
  EXPECT_GT(missing, 0);
}

// Every dialog page here belongs to a dialog that exists, so none may say "not available yet";
// then each listed phrase must be absent from its page, ignoring case.
TEST(HelpPages, DialogPagesSayWhetherTheirDialogIsThereAndMakeNoFalseClaims) {
  struct Case {
    const char* page;
    bool built;
  };
  const Case dialogs[] = {
      {"mainTemp.rtf", true},        {"dlgTempPar.rtf", true},   {"dlgEvCnt.rtf", true},
      {"dlgHisto.rtf", true},        {"mniStatistic.rtf", true}, {"dlgAddRamp.rtf", true},
      {"dlgBiChannel.rtf", true},    {"dlgElimPeak.rtf", true},  {"dlgExportBin.rtf", true},
      {"dlgExportText.rtf", true},   {"dlgPolynom.rtf", true},   {"dlgStoreSec.rtf", true},
      {"frmPlotChnlChnl.rtf", true},
  };
  for (const Case& c : dialogs) {
    const QString text = Paragraphs(SourceHelpDir() + c.page).join('\n');
    EXPECT_EQ(text.contains("not available yet"), !c.built) << c.page;
  }

  // Claims the pages once made about commands that do otherwise.
  struct Claim {
    const char* page;
    const char* words;
  };
  const Claim wrong[] = {
      {"mnixZoom.rtf", "outwards"},     // F1..F3 select lines, they move nothing
      {"mnixZoom.rtf", "zoom in to"},   // F4..F6 likewise
      {"mniHelp.rtf", "version"},       // Info names the analysis kind
      {"mniAnaTemp.rtf", "Automatic"},  // hidden and empty
      {"mniAnaTemp.rtf", "appends the results"},
      {"AlertLessPoints.rtf", "F1, F2, F3"},
      {"mniSmooth.rtf", "weighted mean"},  // smoothing is not there yet
  };
  for (const Claim& c : wrong)
    EXPECT_FALSE(Paragraphs(SourceHelpDir() + c.page).join('\n').contains(c.words, Qt::CaseInsensitive))
        << c.page << ": " << c.words;
}

// Pointing frmHelp at the fixture's viewer makes the map item show in it, and the client width
// must equal the bitmap's own width.
TEST_F(GraphHelpMenu, TheMapShowsTheBitmapOfTheHelpFolder) {
  frmHelp = viewer.data();
  Item("QNmap1")->trigger();
  EXPECT_EQ(viewer->windowTitle(), "QN_map.bmp");
  EXPECT_TRUE(viewer->ImageBox->isVisible());
  EXPECT_EQ(viewer->ImageBox->viewport()->width(),
            QImage(QString::fromStdString(HelpDir + "QN_map.bmp")).width());
  EXPECT_EQ(ui.Calls().size(), 0u);
}

// The Info message joins the analysis kind, the capacity line, ProgramDir and both comments of the
// active slot 0, one per line.
TEST_F(GraphHelpMenu, InfoNamesKindCapacityFolderAndComments) {
  ActiveSlot = 0;
  BinComment1[0] = "logger 17";
  BinComment2[0] = "penguin B";
  Item("mniInfo")->trigger();
  const auto messages = ui.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "Quarnel temp.\nCapacity kB 26214 per channel\n" + ProgramDir + "\nlogger 17\npenguin B");
}

}  // namespace
}  // namespace qn
