#pragma once
// What every fuzz target needs: a Ui that answers every box with its first
// affirmative button (so a load goes on as far as it can), a scratch folder
// that is removed at exit, and a check that aborts with a message.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace qn::fuzz {

class QuietUi : public Ui {
 public:
  std::vector<std::string> messages;  // ShowMessage texts since the last Clear

  void Clear() { messages.clear(); }
  bool Shown(const std::string& text) const {
    for (const std::string& m : messages)
      if (m == text) return true;
    return false;
  }

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  int MessageDlg(const std::string&, DlgType, unsigned buttons) override {
    return buttons & mbYes ? mrYes : mrOk;
  }
  int MessDialog(const std::vector<std::string>&, const std::string&, const std::string&,
                 const std::string&) override {
    return mrOk;
  }
  int AskAppendOverwrite(const std::string&) override { return mrOk; }
  std::string InputBox(const std::string&, const std::string&, const std::string& d) override { return d; }
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return true; }
  void ConversionError(const std::string& text, bool) override { messages.push_back("conversion " + text); }
  void IoError(const std::string& file, const std::string& reason) override {
    messages.push_back("io " + file + ": " + reason);
  }
  void Beep() override {}
  int CurrentCursor() override { return cursor_; }
  void SetCursor(int c) override { cursor_ = c; }
  void ShowHelpPage(const std::string&) override {}
  void ScreenSize(int& w, int& h) override { w = 1280, h = 1024; }
  [[noreturn]] void Halt(int code) override {
    std::fprintf(stderr, "the engine halted the program with code %d\n", code);
    std::abort();
  }

 private:
  int cursor_ = crDefault;
};

// One scratch folder per process under the system's temporary folder.
inline const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "qn-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = (ScratchDir() / name).string();
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!f) std::abort();
  return path;
}

inline std::string ReadScratch(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A broken invariant: says which, and aborts so that libFuzzer keeps the input.
#define QN_FUZZ_CHECK(cond, ...)                                                         \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::fprintf(stderr, __VA_ARGS__);                                                 \
      std::fputc('\n', stderr);                                                          \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

}  // namespace qn::fuzz
