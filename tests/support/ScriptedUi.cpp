/*
 * Stands in for the program's user interface during tests. The constructor installs it through
 * SetUi and the destructor removes it. Every box is logged in calls_ as a kind and a text, and
 * each box that needs an answer takes the next queued Reply in order. The destructor fails the
 * test if answers are left over, and Next fails it when one is missing, so a script must match the
 * boxes exactly. Messages and Count read the log back.
 */
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

namespace qn::test {

ScriptedUi::ScriptedUi() { SetUi(this); }
ScriptedUi::~ScriptedUi() {
  SetUi(nullptr);
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " queued answers were not used";
}

// Answers are taken first in, first out. On an empty queue the box's text is reported and a not-ok
// reply with mrCancel is returned, so the caller sees a cancelled box.
ScriptedUi::Reply ScriptedUi::Next(const std::string& what) {
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected box: " << what;
    return {false, mrCancel, {}};
  }
  Reply r = answers_.front();
  answers_.pop_front();
  return r;
}

std::vector<std::string> ScriptedUi::Messages() const {
  std::vector<std::string> out;
  for (const auto& c : calls_)
    if (c.kind == "message") out.push_back(c.text);
  return out;
}

size_t ScriptedUi::Count(const std::string& kind) const {
  size_t n = 0;
  for (const auto& c : calls_) n += c.kind == kind;
  return n;
}

void ScriptedUi::ShowMessage(const std::string& text) { calls_.push_back({"message", text}); }

int ScriptedUi::MessageDlg(const std::string& text, DlgType, unsigned) {
  calls_.push_back({"dlg", text});
  return Next("MessageDlg: " + text).result;
}

int ScriptedUi::MessDialog(const std::vector<std::string>& lines, const std::string& okCaption,
                           const std::string& auxCaption, const std::string& cancelCaption) {
  // Keeps the latest captions so a test can check which buttons were offered.
  messButtons = {okCaption, auxCaption, cancelCaption};
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  calls_.push_back({"mess", text});
  return Next("MessDialog: " + text).result;
}

int ScriptedUi::AskAppendOverwrite(const std::string& message) {
  calls_.push_back({"append", message});
  return Next("AskAppendOverwrite: " + message).result;
}

std::string ScriptedUi::InputBox(const std::string& caption, const std::string& prompt,
                                 const std::string& defaultText) {
  calls_.push_back({"inputbox", caption + "|" + prompt + "|" + defaultText});
  Reply r = Next("InputBox: " + prompt);
  // The scripted text is returned only when the reply is ok with mrOk; otherwise the default text
  // comes back, as from a dismissed box.
  return r.ok && r.result == mrOk ? r.text : defaultText;
}

bool ScriptedUi::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  calls_.push_back({"query", caption + "|" + prompt + "|" + value});
  Reply r = Next("InputQuery: " + prompt);
  // A not-ok reply leaves value unchanged.
  if (!r.ok) return false;
  value = r.text;
  return true;
}

void ScriptedUi::ConversionError(const std::string& text, bool integer) {
  calls_.push_back({"convert", "'" + text + "' is not a valid " +
                                   std::string(integer ? "integer" : "floating point") + " value"});
}

void ScriptedUi::IoError(const std::string& fileName, const std::string& reason) {
  calls_.push_back({"io", fileName + ": " + reason});
}

void ScriptedUi::Beep() { calls_.push_back({"beep", ""}); }

void ScriptedUi::ShowHelpPage(const std::string& pageName) { calls_.push_back({"help", pageName}); }

void ScriptedUi::Halt(int exitCode) {
  calls_.push_back({"halt", std::to_string(exitCode)});
  // Throwing after logging stops the code under test at the halt, while the test can still catch
  // it and read the exit code.
  throw HaltCalled(exitCode);
}

}  // namespace qn::test
