#pragma once
// A Ui for tests: records every call and answers from a queue. A box that
// asks for an answer the test did not queue fails the test.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Ui.h"

namespace qn::test {

struct UiCall {
  std::string kind;  // "message", "dlg", "mess", "append", "inputbox", "query", "convert", "io", "beep",
                     // "help", "halt"
  std::string text;
};

// Thrown by Halt so a test can see that the program would end.
struct HaltCalled : std::runtime_error {
  explicit HaltCalled(int c) : std::runtime_error("halt"), code(c) {}
  int code;
};

class ScriptedUi : public Ui {
 public:
  ScriptedUi();
  ~ScriptedUi() override;

  // Answers, taken in order by the calls that need one.
  void Answer(int modalResult) { answers_.push_back({true, modalResult, {}}); }
  void AnswerText(const std::string& text) { answers_.push_back({true, mrOk, text}); }
  void AnswerCancel() { answers_.push_back({false, mrCancel, {}}); }

  const std::vector<UiCall>& Calls() const { return calls_; }
  std::vector<std::string> Messages() const;  // texts of "message" calls
  size_t Count(const std::string& kind) const;
  void Clear() { calls_.clear(); }
  bool AnswersLeft() const { return !answers_.empty(); }

  // The button captions of the last MessDialog: OK, Aux, Cancel.
  std::vector<std::string> messButtons;

  int screenWidth = 1920;
  int screenHeight = 1080;
  int cursor = crDefault;
  std::vector<int> cursorHistory;

  void ShowMessage(const std::string& text) override;
  int MessageDlg(const std::string& text, DlgType type, unsigned buttons) override;
  int MessDialog(const std::vector<std::string>& lines, const std::string& okCaption,
                 const std::string& auxCaption, const std::string& cancelCaption) override;
  int AskAppendOverwrite(const std::string& message) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultText) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  void ConversionError(const std::string& text, bool integer) override;
  void IoError(const std::string& fileName, const std::string& reason) override;
  void Beep() override;
  int CurrentCursor() override { return cursor; }
  void SetCursor(int c) override {
    cursor = c;
    cursorHistory.push_back(c);
  }
  void ShowHelpPage(const std::string& pageName) override;
  void ScreenSize(int& width, int& height) override {
    width = screenWidth;
    height = screenHeight;
  }
  [[noreturn]] void Halt(int exitCode) override;

 private:
  struct Reply {
    bool ok;
    int result;
    std::string text;
  };
  Reply Next(const std::string& what);

  std::deque<Reply> answers_;
  std::vector<UiCall> calls_;
};

}  // namespace qn::test
