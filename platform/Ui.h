#pragma once
// What the engine asks of the user interface. The program installs the Qt
// implementation; tests install a scripted one.

#include <string>
#include <vector>

namespace qn {

// Modal results, numbered as the program's dialogs answer them.
enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,      // also Append
  mrCancel = 2,  // also closing a dialog by its close box
  mrYes = 6,
  mrNo = 7,  // also the third button (Overwrite, Aux)
};

enum class DlgType { Warning, Error, Information, Confirmation, Custom };

// Button sets of the confirmation boxes.
enum DlgButton : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
};
constexpr unsigned mbOKCancel = mbOK | mbCancel;
constexpr unsigned mbYesNo = mbYes | mbNo;
constexpr unsigned mbYesNoCancel = mbYes | mbNo | mbCancel;

// Screen cursors the engine sets.
enum CursorShape : int { crDefault = 0, crHourGlass = -11 };

// Something that shows how far a long operation has got (a progress bar,
// or the count label of the main dialog). Repaints at once.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetRange(int min, int max) = 0;
  virtual void SetPosition(int position) = 0;
  virtual void SetText(const std::string& text) = 0;
};

class Ui {
 public:
  virtual ~Ui() = default;

  // Plain message box (ShowMessage).
  virtual void ShowMessage(const std::string& text) = 0;
  // Message box with a choice of buttons; answers a ModalResult.
  virtual int MessageDlg(const std::string& text, DlgType type, unsigned buttons) = 0;
  // The general confirmation dialog: memo lines and renamable buttons; an
  // empty aux caption hides the third button. Answers 1, 2 or 7.
  virtual int MessDialog(const std::vector<std::string>& lines, const std::string& okCaption,
                         const std::string& auxCaption, const std::string& cancelCaption) = 0;
  // The Append / Overwrite / Cancel question: 1, 7, 2.
  virtual int AskAppendOverwrite(const std::string& message) = 0;
  // Input box: closing it returns the default text.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& defaultText) = 0;
  // Input query: false on Cancel; value holds the default on entry.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
  // "'<text>' is not a valid floating point value" (or "integer value").
  virtual void ConversionError(const std::string& text, bool integer) = 0;
  // A box naming the file and the operating system's reason.
  virtual void IoError(const std::string& fileName, const std::string& reason) = 0;
  virtual void Beep() = 0;
  virtual int CurrentCursor() = 0;
  virtual void SetCursor(int cursor) = 0;
  // Shows a page of the help folder in the help viewer.
  virtual void ShowHelpPage(const std::string& pageName) = 0;
  // Full size of the primary screen in pixels.
  virtual void ScreenSize(int& width, int& height) = 0;
  // Ends the program at once, without running any close handler.
  [[noreturn]] virtual void Halt(int exitCode) = 0;
};

// The one installed implementation.
Ui& ui();
void SetUi(Ui* implementation);

// Shows the hourglass for its lifetime and restores exactly the cursor it
// found, so nested users stay balanced.
class HourGlass {
 public:
  HourGlass() : saved_(ui().CurrentCursor()) { ui().SetCursor(crHourGlass); }
  ~HourGlass() { ui().SetCursor(saved_); }
  HourGlass(const HourGlass&) = delete;
  HourGlass& operator=(const HourGlass&) = delete;
  // The cursor it found.
  int Saved() const { return saved_; }

 private:
  int saved_;
};

}  // namespace qn
