/*
 * Sets the program's default settings, writes them as a tab-separated setup text and reads such a
 * text back. The tables kSlotKeys, kGlobalKeys and kTailKeys drive both directions: each entry
 * pairs a key with a pointer or pointer-to-member, and the variant alternative chooses how the
 * value is formatted and parsed. Reading checks the banner, captures every setting the reader may
 * touch in a ReadState, then applies each line by its key and restores the capture if the file
 * read fails. Writing first checks that every file name fits the reader and that an existing
 * target is a setup file, then replaces the file as a whole. SetDefaultSettings must run before a
 * write so that non-finite reals fall back to real defaults rather than to 0.0.
 */
#include "engine/QNInitial.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/QNTagLst.h"
#include "engine/QNTimes.h"
#include "engine/QNTools.h"
#include "engine/QNtemp.h"
#include "engine/qnNames.h"
#include "platform/FileNames.h"
#include "platform/FileReplacement.h"
#include "platform/NumText.h"
#include "platform/Numeric.h"
#include "platform/Regional.h"
#include "platform/SystemError.h"
#include "platform/Ui.h"

namespace qn {

// Written after each colour's value as a label for people reading the file; the reader takes only
// the index and the value of a Color line.
const std::array<const char*, kGraphColourCount> ColourNames = {
    "Background",
    "Foreground",
    "F4/F5 cursor",
    "Window border F1/F2",
    "Jump-distance line",
    "Dashed horiz. lines",
    "Cross cursor",
    "Active curve",
    "Inactive curves",
    "Background text bar",
    "Foreground text bar",
    "Marked curve section",
    "Dawn marker",
    "Dusk Marker",
    "PCX-colors",
    "Linear Regr.",
    "Tags",
    "ShF8F9Cur",
    "Ellipse",
};

namespace {

// The small values (7, 4, 8, 15 ...) are stored as they are, not as RGB.
constexpr std::array<TColor, kGraphColourCount> kDefaultColours = {
    7,  0,        0xFF0000, 0xFF00FF, 10, 4,  0xFFFF00, 0,        0x808080, 8,
    15, 0x00FFFF, 0x0000FF, 0xFF0000, 0,  15, 15,       0x008000, 0x800080};

constexpr double kDefaultStartTime = 31622400000.0;  // 1 Jan 1982 00:00:00
// Placeholder used for input, output and histogram file names that are not set.
constexpr const char* kNoFile = "c:\\";
// Every line except a file-name line is cut to this many bytes before ApplyLine reads its fields.
constexpr size_t kMaxLineLength = 1024;
// File names are kept to the system's own limit for a path, not to the
// 255 bytes of the other texts; their lines are read that much further.
constexpr size_t kMaxNameLength = 4095;
// LineInput keeps this many bytes of a line; the 32 beyond kMaxNameLength leave room for the key
// and index that come before a name.
constexpr size_t kMaxNameLine = 32 + kMaxNameLength;
constexpr char kTab = '\t';

// ---------------------------------------------------------------- defaults

void SlotDefaultsOf(FDRType& r, int s) {
  r.NameIn = kNoFile;
  r.Caption = "Channel" + std::string(1, static_cast<char>('1' + s)) + std::string(13, ' ');
  r.SampRate = 1000;
  r.DataCnt = 0;
  r.StartTime = kDefaultStartTime;
  r.SmpDelay = 0;
  r.CorrSmpDelay = 0;
  r.GrRepr = 1;
  r.Min = 0.0;
  r.Max = 65535.0;
  r.CoeffA = 1.0;
  r.CoeffB = 0.0;
  r.CoeffC = 0.0;
  r.UsrCoeffA = 1.0;
  r.UsrCoeffB = 0.0;
  r.LowRng = 0.0;
  r.HighRng = 65535.0;
  r.yOffset = 0.0;
  r.Derivation = 0;
  r.ToCreate = kToCreateText;
  r.WndSze = 1;
  r.PosF8F9 = 5;
  r.LenF8F9 = 4;
  r.CursorFlags = 1;
  r.KindEqu = 'M';
  r.ColumnValue = 0;
  r.HeaderText = 0;
  r.AutoScaling = 'Y';
  r.ReadHeader = 'Y';
  r.InDelimiter = kTab;
  r.GridDist = 0.0;
  r.RunMean = 0;
  r.Poly_A = r.Poly_B = r.Poly_D = r.Poly_E = r.Poly_F = r.Poly_G = r.Poly_H = r.Poly_I = r.Poly_J =
      r.Poly_K = 0.0;
  r.Poly_C = 1.0;
  r.bSet = 0;
  r.bApplyPolynom = 0;
}

void SlotDefaults(int s) { SlotDefaultsOf(SlotRecs[s], s); }

// Only kind 3 names its channels; other kinds keep the generic captions.
void CaptionsByKind() {
  if (AnalysisType != 3) return;
  SlotRecs[0].Caption = "Temp. Channel";
  SlotRecs[1].Caption = "Aux 1 Channel";
  SlotRecs[2].Caption = "Aux 2 Channel";
}

// Drops trailing slashes but keeps a lone "/": "/opt/qn//" gives "/opt/qn", and "/" stays "/".
std::string FolderWithoutSlash(const std::string& folder) {
  std::string d = folder;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

// ------------------------------------------------------------- key tables

enum class ValueForm { Int, Byte, Real, StartTime, Char, Text, NameIn, Bool };

using SlotField = std::variant<int32_t FDRType::*, uint8_t FDRType::*, double FDRType::*, char FDRType::*,
                               std::string FDRType::*, bool FDRType::*>;

// One per-slot setting. The variant alternative must match form, because SlotValue and
// ApplySlotKey std::get the alternative that form names, and a mismatch throws
// std::bad_variant_access.
struct SlotKey {
  const char* key;
  ValueForm form;
  SlotField field;
};

// Written in this order for each slot; the polynomial coefficients come
// alphabetically, numerator and denominator interleaved.
const std::array<SlotKey, 45> kSlotKeys = {{
    {"NameIn", ValueForm::NameIn, &FDRType::NameIn},
    {"Caption", ValueForm::Text, &FDRType::Caption},
    {"SampRate", ValueForm::Int, &FDRType::SampRate},
    {"DataCnt", ValueForm::Int, &FDRType::DataCnt},
    {"StartTime", ValueForm::StartTime, &FDRType::StartTime},
    {"EndTime", ValueForm::Real, &FDRType::EndTime},
    {"SmpDelay", ValueForm::Int, &FDRType::SmpDelay},
    {"CorrSmpDelay", ValueForm::Int, &FDRType::CorrSmpDelay},
    {"GrRepr", ValueForm::Int, &FDRType::GrRepr},
    {"ToCreate", ValueForm::Byte, &FDRType::ToCreate},
    {"Min", ValueForm::Real, &FDRType::Min},
    {"Max", ValueForm::Real, &FDRType::Max},
    {"CoeffA", ValueForm::Real, &FDRType::CoeffA},
    {"CoeffB", ValueForm::Real, &FDRType::CoeffB},
    {"CoeffC", ValueForm::Real, &FDRType::CoeffC},
    {"UsrCoeffA", ValueForm::Real, &FDRType::UsrCoeffA},
    {"UsrCoeffB", ValueForm::Real, &FDRType::UsrCoeffB},
    {"LowRng", ValueForm::Real, &FDRType::LowRng},
    {"HighRng", ValueForm::Real, &FDRType::HighRng},
    {"yOffset", ValueForm::Real, &FDRType::yOffset},
    {"WndSze", ValueForm::Byte, &FDRType::WndSze},
    {"LenF8F9", ValueForm::Byte, &FDRType::LenF8F9},
    {"PosF8F9", ValueForm::Byte, &FDRType::PosF8F9},
    {"KindEqu", ValueForm::Char, &FDRType::KindEqu},
    {"ColumnValue", ValueForm::Int, &FDRType::ColumnValue},
    {"HeaderText", ValueForm::Int, &FDRType::HeaderText},
    {"InDelimiter", ValueForm::Char, &FDRType::InDelimiter},
    {"AutoScaling", ValueForm::Char, &FDRType::AutoScaling},
    {"Derivation", ValueForm::Byte, &FDRType::Derivation},
    {"GridDist", ValueForm::Real, &FDRType::GridDist},
    {"RunMean", ValueForm::Int, &FDRType::RunMean},
    {"IgnoreEmpLine", ValueForm::Bool, &FDRType::IgnoreEmpLine},
    {"Poly_A", ValueForm::Real, &FDRType::Poly_A},
    {"Poly_B", ValueForm::Real, &FDRType::Poly_B},
    {"Poly_C", ValueForm::Real, &FDRType::Poly_C},
    {"Poly_D", ValueForm::Real, &FDRType::Poly_D},
    {"Poly_E", ValueForm::Real, &FDRType::Poly_E},
    {"Poly_F", ValueForm::Real, &FDRType::Poly_F},
    {"Poly_G", ValueForm::Real, &FDRType::Poly_G},
    {"Poly_H", ValueForm::Real, &FDRType::Poly_H},
    {"Poly_I", ValueForm::Real, &FDRType::Poly_I},
    {"Poly_J", ValueForm::Real, &FDRType::Poly_J},
    {"Poly_K", ValueForm::Real, &FDRType::Poly_K},
    {"bSet", ValueForm::Byte, &FDRType::bSet},
    {"bApplyPolynom", ValueForm::Byte, &FDRType::bApplyPolynom},
}};

using GlobalField = std::variant<int32_t*, double*, std::string*, char*>;

// Only the pointer type in field decides how the value is written and read; char* is the
// alternative left over in both GlobalValue and ApplyGlobalKey.
struct GlobalKey {
  const char* key;
  GlobalField field;
};

// The one-value lines between the colours and the output names, in file order.
const std::array<GlobalKey, 17> kGlobalKeys = {{
    {"StartCoordLon", &StartCoordLon},
    {"StartCoordLat", &StartCoordLat},
    {"EndCoordLon", &EndCoordLon},
    {"EndCoordLat", &EndCoordLat},
    {"GraphFont", &GraphFont},
    {"GraphFontSize", &GraphFontSize},
    {"FrequSensibility", &FrequSensibility},
    {"Temp.AsyMin", &TempParms.AsyMin},
    {"Temp.AsySlope", &TempParms.AsySlope},
    {"Temp.Gradient", &TempParms.Gradient},
    {"Temp.SE-drop", &TempParms.SEDrop},
    {"Temp.EventHandle", &TempParms.EventHandle},
    {"Temp.WndPnts", &TempParms.WndPnts},
    {"Temp.Level", &TempParms.Level},
    {"Temp.DetEndMethod", &TempParms.DetEndMethod},
    {"Comm.SampInterval", &SampIntervalFactor},
    {"name_out_file", &StatFileName},
}};

// Read, never written.
const GlobalKey kTempFloatKey = {"Temp.float", &TempParms.float_};
// After the output names.
const std::array<GlobalKey, 3> kTailKeys = {{
    {"OutDlmt", &OutDlmt},
    {"DateSep", &DateSeparator},
    {"AltNullmbar", &AltNullmbar},
}};

// ------------------------------------------------------------------ writer

// What the reader gives back of a text: a line feed would start a line of
// its own and a TAB would end the field, so they are left out or written as a
// blank; the reader takes at most maxBytes.
std::string TextValue(const std::string& s, size_t maxBytes = kTextFieldBytes) {
  // Example: "a\tb\nc" becomes "a bc", then it is cut to maxBytes on a UTF-8 boundary by CutUtf8.
  std::string t;
  t.reserve(s.size());
  for (char c : s)
    if (c != '\n') t.push_back(c == kTab ? ' ' : c);
  return CutUtf8(t, maxBytes);
}

// File names get the longer cap so the reader's NameCode accepts them whole.
std::string NameValue(const std::string& s) { return TextValue(s, kMaxNameLength); }

// Written as a second field after a StartTime value; ApplySlotKey reads only the number before it.
std::string StartDateText(double t) {
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  MsecToDateTime(t, TimeUnit, y, mo, d, h, mi, s, ms);
  return " (" + DateTimeStr(d, mo, y, h, mi, s, ' ') + ")";
}

// An infinity or NaN would not read back, and an infinite gain kept would
// show the next run's values as infinite: such a setting is written as its
// default.
double Writable(double x, double fallback) { return std::isfinite(x) ? x : fallback; }

// Built once for slot 0; only its real fields are read, and those do not depend on the slot index.
const FDRType& DefaultSlot() {
  static const FDRType d = [] {
    FDRType r;
    SlotDefaultsOf(r, 0);
    return r;
  }();
  return d;
}

// The real-valued global settings as the defaults set them.
std::vector<std::pair<const double*, double>>& GlobalRealDefaults() {
  // Stays empty until KeepGlobalRealDefaults runs; until then GlobalRealDefault gives 0.0 for
  // every field.
  static std::vector<std::pair<const double*, double>> defaults;
  return defaults;
}

// Records the address and current value of each double global in both tables. It must run just
// after the defaults are set, or it keeps whatever values are live then. The clear keeps a second
// call from adding duplicates.
void KeepGlobalRealDefaults() {
  auto& defaults = GlobalRealDefaults();
  defaults.clear();
  auto keep = [&](const GlobalKey& k) {
    if (auto p = std::get_if<double*>(&k.field)) defaults.emplace_back(*p, **p);
  };
  for (const GlobalKey& k : kGlobalKeys) keep(k);
  for (const GlobalKey& k : kTailKeys) keep(k);
}

// A linear search by address; a field that is not listed, or whose recorded value is itself not
// finite, gives 0.0.
double GlobalRealDefault(const double* field) {
  for (const auto& [p, v] : GlobalRealDefaults())
    if (p == field) return std::isfinite(v) ? v : 0.0;
  return 0.0;
}

// Gives the text that follows the key and the slot index. A non-finite real is written as the slot
// default: CoeffA = inf is written as 1.
std::string SlotValue(const FDRType& r, const SlotKey& k) {
  switch (k.form) {
    case ValueForm::Int: return IntToStr(r.*std::get<int32_t FDRType::*>(k.field));
    case ValueForm::Byte: return IntToStr(r.*std::get<uint8_t FDRType::*>(k.field));
    case ValueForm::Real: {
      const auto field = std::get<double FDRType::*>(k.field);
      return SetupRealStr(Writable(r.*field, DefaultSlot().*field));
    }
    case ValueForm::StartTime: {
      const auto field = std::get<double FDRType::*>(k.field);
      const double t = Writable(r.*field, DefaultSlot().*field);
      // Two tab-separated fields: the number the reader takes, then the date text.
      return SetupRealStr(t) + kTab + StartDateText(t);
    }
    case ValueForm::Char: return std::string(1, r.*std::get<char FDRType::*>(k.field));
    case ValueForm::Text: return TextValue(r.*std::get<std::string FDRType::*>(k.field));
    case ValueForm::NameIn: return NameValue(r.*std::get<std::string FDRType::*>(k.field));
    case ValueForm::Bool: return r.*std::get<bool FDRType::*>(k.field) ? "TRUE" : "FALSE";
  }
  // Reached only if form holds a value outside the enumeration.
  return {};
}

std::string GlobalValue(const GlobalField& f) {
  if (auto p = std::get_if<int32_t*>(&f)) return IntToStr(**p);
  if (auto p = std::get_if<double*>(&f)) return SetupRealStr(Writable(**p, GlobalRealDefault(*p)));
  if (auto p = std::get_if<std::string*>(&f)) return NameValue(**p);  // name_out_file
  return std::string(1, *std::get<char*>(f));
}

// Joins fields with a TAB and ends each line with CR LF; open_ keeps a tab from coming before the
// first field of a line. Example: << "Color" << "3" << "15" then End() gives "Color\t3\t15\r\n".
class OutLines {
 public:
  OutLines& operator<<(std::string_view field) {
    if (open_) text_ += kTab;
    text_ += field;
    open_ = true;
    return *this;
  }
  void End() {
    text_ += "\r\n";
    open_ = false;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  bool open_ = false;
};

// The reader matches lines by key, not by position; only the banner must come first. The text
// holds 2 + 45 lines per slot + 2 + one line per colour + 17 + one per slot + 3 + 10 per slot.
std::string SetupFileText() {
  OutLines out;
  (out << kSetupBanner).End();
  (out << kSetupRelease).End();
  for (int i = 0; i < kSlotCount; ++i)
    for (const SlotKey& k : kSlotKeys) (out << k.key << IntToStr(i) << SlotValue(SlotRecs[i], k)).End();
  (out << "Cmt1" << TextValue(Cmt1)).End();
  (out << "Cmt2" << TextValue(Cmt2)).End();
  for (int j = 0; j < kGraphColourCount; ++j)
    (out << "Color" << IntToStr(j) << IntToStr(GraphColours[j]) << ColourNames[j]).End();
  for (const GlobalKey& k : kGlobalKeys) (out << k.key << GlobalValue(k.field)).End();
  for (int k = 0; k < kSlotCount; ++k)
    (out << "NameOutFile" << IntToStr(k) << NameValue(NameOutFile[k])).End();
  for (const GlobalKey& k : kTailKeys) (out << k.key << GlobalValue(k.field)).End();
  // Each line "subsidline i j level enabled" is read back by ApplyLine, which checks i against the
  // slot count and j against 0..9.
  for (int i = 0; i < kSlotCount; ++i)
    for (int j = 0; j < 10; ++j)
      (out << "subsidline" << IntToStr(i) << IntToStr(j)
           << SetupRealStr(Writable(SubsidiaryLines[i][j].Level, 0.0))
           << SetupRealStr(Writable(SubsidiaryLines[i][j].Enabled, 0.0)))
          .End();
  return out.Text();
}

// ------------------------------------------------------------- line input

class LineInput {
 public:
  // Does not own the FILE; CFile closes it.
  explicit LineInput(FILE* f) : f_(f) {}
  // From the first line on: a file saved as UTF-8 by an editor may carry a
  // byte-order mark before the banner.
  void FromTheTop() {
    // Reads as many bytes as the BOM holds; if they are not the BOM, the rewind makes the banner
    // start at byte 0.
    char lead[kUtf8Bom.size()];
    std::rewind(f_);
    if (std::fread(lead, 1, sizeof lead, f_) != sizeof lead ||
        std::string_view(lead, sizeof lead) != kUtf8Bom)
      std::rewind(f_);
  }
  // One line without its end (LF, or CR LF); at most kMaxNameLine bytes of
  // it are kept. False at the end of the file or on an error (see Failed).
  bool Next(std::string& line) {
    line.clear();
    size_t total = 0;
    bool any = false;
    int c;
    // A last line without LF still counts as a line, because any is set.
    while ((c = std::getc(f_)) != EOF) {
      any = true;
      if (c == '\n') break;
      if (total < kMaxNameLine) line.push_back(static_cast<char>(c));
      ++total;
    }
    // Checked after the loop because getc returns EOF on an error as well as at the end; errno is
    // kept before anything else can change it.
    if (std::ferror(f_)) {
      failed_ = true;
      error_ = errno;
      return false;
    }
    if (!any) return false;
    // A CR is stripped only from a line kept whole: a 5000-byte line keeps 4127 bytes, and its
    // last kept byte is not the line's end.
    if (total <= kMaxNameLine && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  bool Failed() const { return failed_; }
  int Error() const { return error_; }

 private:
  FILE* f_;
  bool failed_ = false;
  int error_ = 0;
};

// Closes the file on every return path of the function that holds it.
struct CFile {
  FILE* f = nullptr;
  ~CFile() {
    if (f) std::fclose(f);
  }
};

// ------------------------------------------------------------------ reader

// Everything the reader may change, so a read that fails half-way can be undone.
struct ReadState {
  std::array<FDRType, kSlotCount> slots;
  std::string cmt1, cmt2, statFile;
  std::array<std::string, kSlotCount> nameOut;
  std::array<TColor, kGraphColourCount> colours;
  double startLon, startLat, endLon, endLat, frequ, factor, altNull;
  int32_t font, fontSize;
  TTempParms temp;
  char outDlmt, dateSep;
  std::array<std::array<SubsidiaryLine, 10>, kSlotCount> subsid;

  // The brace list follows the order in which the members are declared (aggregate initialisation).
  // A new member needs its place here and a line in Restore.
  static ReadState Capture() {
    return {SlotRecs,       Cmt1,          Cmt2,          StatFileName, NameOutFile,      GraphColours,
            StartCoordLon,  StartCoordLat, EndCoordLon,   EndCoordLat,  FrequSensibility, SampIntervalFactor,
            AltNullmbar,    GraphFont,     GraphFontSize, TempParms,    OutDlmt,          DateSeparator,
            SubsidiaryLines};
  }
  void Restore() const {
    SlotRecs = slots;
    Cmt1 = cmt1;
    Cmt2 = cmt2;
    StatFileName = statFile;
    NameOutFile = nameOut;
    GraphColours = colours;
    StartCoordLon = startLon;
    StartCoordLat = startLat;
    EndCoordLon = endLon;
    EndCoordLat = endLat;
    FrequSensibility = frequ;
    SampIntervalFactor = factor;
    AltNullmbar = altNull;
    GraphFont = font;
    GraphFontSize = fontSize;
    TempParms = temp;
    OutDlmt = outDlmt;
    DateSeparator = dateSep;
    SubsidiaryLines = subsid;
  }
};

// One line being applied: the fields are read in turn from the same position.
class LineFields {
 public:
  // pos_ advances with each call, so fields are taken in order; the viewed line must outlive the
  // object.
  explicit LineFields(std::string_view line) : line_(line) {}
  bool Str(std::string& out) { return ReadFieldStr(line_, pos_, out, kTab, kTextFieldBytes) == 0; }
  // -1 or -2 when the field is empty or missing.
  int32_t StrCode(std::string& out) { return ReadFieldStr(line_, pos_, out, kTab, kTextFieldBytes); }
  // A file name: like StrCode, up to kMaxNameLength bytes.
  int32_t NameCode(std::string& out) {
    out.clear();
    // A position past the end means the field is missing (-2); "NameIn\t0\t" leaves pos_ at the
    // line's size, so the name is empty (-1).
    if (pos_ > static_cast<int64_t>(line_.size())) return -2;
    const size_t start = static_cast<size_t>(std::max(pos_, 0));
    size_t end = line_.find(kTab, start);
    if (end == std::string_view::npos) end = line_.size();
    // ReadSetupFile catches this and drops the whole line.
    if (end - start > kMaxNameLength) throw RangeError("file name too long");
    out.assign(line_.substr(start, end - start));
    pos_ = static_cast<int32_t>(end + 1);
    return out.empty() ? -1 : 0;
  }
  bool Name(std::string& out) { return NameCode(out) == 0; }
  bool Int(int32_t& out) { return ReadFieldInt(line_, pos_, out, kTab) == 0; }
  bool Real(double& out) { return ReadFieldReal(line_, pos_, out, kTab) == 0; }
  // An index that fails to read or falls outside 0..hi leaves out unchanged and makes the caller
  // skip the line.
  bool Index(int32_t hi, int32_t& out) {
    int32_t v = 0;
    if (!Int(v) || v < 0 || v > hi) return false;
    out = v;
    return true;
  }

 private:
  std::string_view line_;
  int32_t pos_ = 0;
};

// A bad slot index or value leaves the slot unchanged. NameIn is the exception: there an
// unreadable name clears the field.
void ApplySlotKey(const SlotKey& k, LineFields& in) {
  int32_t s = 0;
  if (!in.Index(kSlotCount - 1, s)) return;
  FDRType& r = SlotRecs[s];
  std::string text;
  switch (k.form) {
    case ValueForm::Int: {
      int32_t v = 0;
      if (in.Int(v)) r.*std::get<int32_t FDRType::*>(k.field) = v;
      return;
    }
    case ValueForm::Byte: {
      int32_t v = 0;
      // A value outside 0..255, such as 300, is ignored rather than wrapped.
      if (in.Int(v) && v >= 0 && v <= 255) r.*std::get<uint8_t FDRType::*>(k.field) = static_cast<uint8_t>(v);
      return;
    }
    case ValueForm::Real:
    case ValueForm::StartTime: {
      double v = 0.0;
      // For StartTime only the leading number is read; the date field after it is skipped.
      if (in.Real(v)) r.*std::get<double FDRType::*>(k.field) = v;
      return;
    }
    case ValueForm::Char:
      // Str succeeds only on a non-empty field, so text[0] exists; the first byte becomes the
      // character.
      if (in.Str(text)) r.*std::get<char FDRType::*>(k.field) = text[0];
      return;
    case ValueForm::Text:
      if (in.Str(text)) r.*std::get<std::string FDRType::*>(k.field) = text;
      return;
    case ValueForm::NameIn:
      // A missing or empty name leaves the slot without a channel file.
      if (in.NameCode(text) != 0) text.clear();
      r.NameIn = text;
      return;
    case ValueForm::Bool:
      // Any non-empty text other than "TRUE" sets IgnoreEmpLine to false.
      if (in.Str(text)) r.IgnoreEmpLine = text == "TRUE";
      return;
  }
}

void ApplyGlobalKey(const GlobalKey& k, LineFields& in) {
  if (auto p = std::get_if<int32_t*>(&k.field)) {
    int32_t v = 0;
    if (in.Int(v)) **p = v;
  } else if (auto p = std::get_if<double*>(&k.field)) {
    double v = 0.0;
    if (in.Real(v)) **p = v;
  } else if (auto p = std::get_if<std::string*>(&k.field)) {
    std::string v;
    if (in.Name(v)) **p = v;  // name_out_file
  } else {
    std::string v;
    if (in.Str(v)) *std::get<char*>(k.field) = v[0];
  }
}

bool IsNameKey(std::string_view key) {
  return key == "NameIn" || key == "NameOutFile" || key == "name_out_file";
}

// The key is read from the full line to decide how long the line may be. It is then read again
// from the possibly cut line so that the position moves past it. The first table that matches
// wins; unknown keys, the banner among them, change nothing.
void ApplyLine(std::string_view line) {
  std::string key;
  {
    LineFields keyField(line);
    if (!keyField.Str(key)) return;
  }
  // Only the lines of file names are read beyond the usual length.
  LineFields in(IsNameKey(key) ? line : line.substr(0, std::min(line.size(), kMaxLineLength)));
  in.Str(key);
  for (const SlotKey& k : kSlotKeys)
    if (key == k.key) return ApplySlotKey(k, in);
  for (const GlobalKey& k : kGlobalKeys)
    if (key == k.key) return ApplyGlobalKey(k, in);
  for (const GlobalKey& k : kTailKeys)
    if (key == k.key) return ApplyGlobalKey(k, in);
  if (key == kTempFloatKey.key) return ApplyGlobalKey(kTempFloatKey, in);
  if (key == "Cmt1" || key == "Cmt2") {
    std::string v;
    // An empty or missing comment clears it, whereas most keys keep the old value when their field
    // is unreadable.
    if (in.StrCode(v) != 0) v.clear();
    (key == "Cmt1" ? Cmt1 : Cmt2) = v;
    return;
  }
  if (key == "Color") {
    int32_t j = 0, v = 0;
    if (in.Index(kGraphColourCount - 1, j) && in.Int(v)) GraphColours[j] = v;
    return;
  }
  if (key == "NameOutFile") {
    int32_t k = 0;
    std::string v;
    if (in.Index(kSlotCount - 1, k) && in.Name(v)) NameOutFile[k] = v;
    return;
  }
  if (key == "subsidline") {
    int32_t i = 0, j = 0;
    double level = 0.0, enabled = 0.0;
    if (in.Index(kSlotCount - 1, i) && in.Index(9, j) && in.Real(level) && in.Real(enabled))
      SubsidiaryLines[i][j] = {level, enabled};
  }
}

}  // namespace

// ------------------------------------------------------------------ public

void ClearSubsidiaryLines() {
  for (auto& slot : SubsidiaryLines)
    for (SubsidiaryLine& line : slot) line = {0.0, 0.0};
}

// Sets only the left and right edges of the panes and scales, as fractions of the screen width;
// their tops and bottoms and the rects' Tag fields stay as they are. With a width of 1000, a pane
// spans 2..800 and a scale 802..898.
void GeometryDefaults() {
  int w = 0, h = 0;
  ui().ScreenSize(w, h);
  auto wp = [w](double f) { return Round(w * f); };
  auto hp = [h](double f) { return Round(h * f); };
  for (int s = 0; s < kSlotCount; ++s) {
    PaneRects[s].Left = 2;
    PaneRects[s].Right = wp(0.8);
    ScaleRects[s].Left = wp(0.8) + 2;
    ScaleRects[s].Right = wp(0.9) - 2;
  }
  TotalImageRect.Left = 2;
  TotalImageRect.Right = wp(0.8);
  TotalImageRect.Bottom = hp(0.09);
  TotalTimeScaleRect = {2, hp(0.092), wp(0.8), hp(0.142), TotalTimeScaleRect.Tag1, TotalTimeScaleRect.Tag2};
  TimeImageRect = {2, hp(0.77), wp(0.8), hp(0.815), TimeImageRect.Tag1, TimeImageRect.Tag2};
}

// CaptionsByKind comes after SlotDefaults because it replaces captions the defaults set.
// KeepGlobalRealDefaults comes last so it records these defaults and not older values.
void SetDefaultSettings(const std::string& programFolder) {
  StartCoordLon = 40.0;
  StartCoordLat = 40.0;
  for (int s = 0; s < kSlotCount; ++s) {
    SlotDefaults(s);
    FileSkip[s] = 0;
    SlotPresent[s] = true;
    FreeTagList(s);
    BinComment1[s].assign(1, ' ');
    BinComment2[s].assign(1, ' ');
    NameOutFile[s] = kNoFile;
    ChannelModified[s] = false;
  }
  Cmt1.clear();
  Cmt2.clear();
  SampIntervalFactor = 1.0;
  TempParmsDefaults();
  SetupFileName = "C:\\";
  StatFileName = "events.txt";
  InterpolateCursorValues = true;
  DefaultSettingsFileName();

  for (auto& counts : HistogramCounts) counts.fill(0);
  for (histGramRec& h : HistogramRecs) {
    h.MinBin = 0.0;
    h.BinSize = 1.0;
    h.Mean = 0.0;
    h.StdDev = 0.0;
    h.FileName = kNoFile;
  }
  OutDlmt = kTab;
  DateSeparator = '.';
  CommentText.clear();
  CaptionPosition = 1;
  TempEventFound = false;
  StartDate[0] = 82;
  StartDate[1] = 1;
  StartDate[2] = 1;
  StartDate[3] = 0;
  StartDate[4] = 0;
  StartDate[5] = 0;
  TimeDisplayMode = 0;
  TimeUnit = 1;
  LogScale = false;
  PercentScale = false;
  AltNullmbar = 1013.2;
  for (SectionBufRec& b : SectionBuffers) {
    b.Selected = false;
    b.Stored = false;
  }
  GraphColours = kDefaultColours;
  ShowCurves = true;

  ClearSubsidiaryLines();
  FrequSensibility = 1.2;
  GeometryDefaults();

  // "/opt/qn/" gives ProgramDir "/opt/qn" and HelpDir "/opt/qn/help/".
  ProgramDir = FolderWithoutSlash(programFolder);
  HelpDir = ProgramDir + "/help/";

  CaptionsByKind();
  KeepGlobalRealDefaults();
}

void ResetBeforeStart() {
  ClearTempResultFlags();
  OutDlmt = kTab;
  OnsetOffset = 0;
  for (FDRType& r : SlotRecs) {
    r.CorrSmpDelay = 0;
    // A header's calibration must not be shifted by the last session's baseline.
    r.yOffset = 0.0;
    // Only the values 0 and 5 are changed, both to 1; every other representation is kept.
    if (r.GrRepr == 0 || r.GrRepr == 5) r.GrRepr = 1;
  }
}

// Returns false, changing nothing, when the file is missing, cannot be opened or does not begin
// with the banner. A read error restores the captured settings. The first line is read twice: once
// to check it, then again with all lines, where the banner matches no key.
bool ReadSetupFile(const std::string& fileName) {
  if (!FileExists(fileName)) return false;
  CFile file;
  file.f = std::fopen(fileName.c_str(), "rb");
  if (!file.f) return false;
  LineInput lines(file.f);
  std::string line;
  lines.FromTheTop();
  // Checked before the capture and before any line is applied, so a file that is not a setup file
  // changes no setting.
  if (!lines.Next(line) || line != kSetupBanner) return false;

  const ReadState before = ReadState::Capture();
  lines.FromTheTop();
  while (lines.Next(line)) {
    try {
      ApplyLine(line);
    } catch (const RangeError&) {
      // A field too long for its reader: the line counts for nothing.
    }
  }
  if (lines.Failed()) {
    before.Restore();
    ui().IoError(fileName, ErrnoText(lines.Error()));
    return false;
  }
  // yOffset is cleared whatever the file held, just as ResetBeforeStart does.
  for (FDRType& r : SlotRecs) r.yOffset = 0.0;
  return true;
}

bool NamesFitTheReader() {
  auto fits = [](const std::string& name) { return name.size() <= kMaxNameLength; };
  return std::all_of(SlotRecs.begin(), SlotRecs.end(), [&](const FDRType& r) { return fits(r.NameIn); }) &&
         std::all_of(NameOutFile.begin(), NameOutFile.end(), fits) && fits(StatFileName);
}

bool WriteSetupFile(const std::string& fileName) {
  // A name cut short would name another file when read back.
  if (!NamesFitTheReader()) {
    ui().ShowMessage(" " + fileName + " was not written: a file name in the settings is longer than " +
                     IntToStr(static_cast<int64_t>(kMaxNameLength)) + " characters.");
    return false;
  }
  // Written through a link: the file it names is replaced, the link stays.
  const std::string target = FollowLinks(fileName);
  // A new file gets NewFileMode; an existing regular file keeps its permission bits.
  mode_t mode = NewFileMode();
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
    // A read-only file stays as it is, whoever runs the program.
    if (!(st.st_mode & S_IWUSR) || ::access(target.c_str(), W_OK) != 0) {
      // When the owner-write bit is missing, stat has succeeded and errno says nothing, so EACCES
      // is reported; otherwise the errno from access is reported.
      ui().IoError(fileName, ErrnoText(st.st_mode & S_IWUSR ? errno : EACCES));
      return false;
    }
    // An empty existing file may be overwritten without a banner; a non-empty one must begin with
    // the banner.
    if (st.st_size > 0) {
      CFile file;
      file.f = std::fopen(target.c_str(), "rb");
      if (!file.f) {
        ui().IoError(fileName, ErrnoText(errno));
        return false;
      }
      LineInput lines(file.f);
      std::string first;
      lines.FromTheTop();
      const bool read = lines.Next(first);
      if (lines.Failed()) {
        ui().IoError(fileName, ErrnoText(lines.Error()));
        return false;
      }
      if (!read || first != kSetupBanner) {
        ui().ShowMessage(" " + fileName + " is not a setup file. It was not overwritten.");
        return false;
      }
    }
  }
  // A nonzero result is an error code for ErrnoText; the target is left as it was only as far as
  // ReplaceFile ensures.
  if (const int err = ReplaceFile(target, SetupFileText(), mode)) {
    ui().IoError(fileName, ErrnoText(err));
    return false;
  }
  return true;
}

void ReadLastRunSettings() {
  // The result is ignored, and AutoScaling becomes 'Y' for every slot whether or not the file was
  // read.
  ReadSetupFile(LastRunSetupFile());
  for (FDRType& r : SlotRecs) r.AutoScaling = 'Y';
}

bool WriteLastRunSettings(const std::string& comment1, const std::string& comment2) {
  // The comments are cut and set before the write, and they stay set even when the write fails.
  Cmt1 = CutUtf8(comment1, kTextFieldBytes);
  Cmt2 = CutUtf8(comment2, kTextFieldBytes);
  return WriteSetupFile(LastRunSetupFile());
}

}  // namespace qn
