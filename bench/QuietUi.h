/*
 * Implements Ui with fixed answers, so engine code runs without a screen or a user, and no
 * argument is stored.
 */
#pragma once
// A Ui for the benchmarks: answers every question with OK, cancels every
// query and shows nothing.

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace qn::bench {

class QuietUi final : public Ui {
 public:
  void ShowMessage(const std::string&) override {}
  int MessageDlg(const std::string&, DlgType, unsigned) override { return mrOk; }
  int MessDialog(const std::vector<std::string>&, const std::string&, const std::string&,
                 const std::string&) override {
    return mrOk;
  }
  int AskAppendOverwrite(const std::string&) override { return mrOk; }
  // Returns the default d, so the caller goes on with the value it offered.
  std::string InputBox(const std::string&, const std::string&, const std::string& d) override { return d; }
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
  void ConversionError(const std::string&, bool) override {}
  void IoError(const std::string&, const std::string&) override {}
  void Beep() override {}
  int CurrentCursor() override { return crDefault; }
  void SetCursor(int) override {}
  void ShowHelpPage(const std::string&) override {}
  // A fixed 1920 x 1080 screen, so window sizes worked out from it are the same on every machine.
  void ScreenSize(int& w, int& h) override { w = 1920, h = 1080; }
  // Halt must not return, so the process aborts instead of going on after the engine asked to
  // stop.
  [[noreturn]] void Halt(int) override { std::abort(); }
};

}  // namespace qn::bench
