/*
 * Holds the one installed Ui behind ui(). Until another is installed, a fallback writes messages
 * to standard error and answers every question with Cancel or a refusal. SetUi(nullptr) brings the
 * fallback back.
 */
#include "platform/Ui.h"

#include <cstdio>
#include <cstdlib>

namespace qn {
namespace {

// Used only before an implementation is installed; answers like closed boxes.
class NullUi final : public Ui {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  int MessageDlg(const std::string& text, DlgType, unsigned) override {
    ShowMessage(text);
    return mrCancel;
  }
  int MessDialog(const std::vector<std::string>&, const std::string&, const std::string&,
                 const std::string&) override {
    return mrCancel;
  }
  int AskAppendOverwrite(const std::string&) override { return mrCancel; }
  // Returning the default keeps the rule that closing an input box gives the default text.
  std::string InputBox(const std::string&, const std::string&, const std::string& d) override { return d; }
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
  void ConversionError(const std::string& text, bool) override { ShowMessage(text); }
  void IoError(const std::string& f, const std::string& r) override { ShowMessage(f + ": " + r); }
  void Beep() override {}
  int CurrentCursor() override { return cursor_; }
  // The cursor is only remembered here, so an HourGlass still restores exactly what it found.
  void SetCursor(int c) override { cursor_ = c; }
  void ShowHelpPage(const std::string&) override {}
  void ScreenSize(int& w, int& h) override {
    w = 1024;
    h = 768;
  }
  // _Exit skips atexit handlers and static destructors, so Halt still runs no close handler.
  [[noreturn]] void Halt(int code) override { std::_Exit(code); }

 private:
  int cursor_ = crDefault;
};

NullUi nullUi;
Ui* current = &nullUi;

}  // namespace

Ui& ui() { return *current; }
void SetUi(Ui* implementation) { current = implementation ? implementation : &nullUi; }

}  // namespace qn
