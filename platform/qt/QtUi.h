#pragma once
// The program's Ui: Qt message boxes, input dialogs and cursors.

#include <QString>
#include <functional>
#include <string>

#include "platform/Ui.h"

class QDialog;
class QWidget;

namespace qn {

QString ToQ(const std::string& s);
std::string FromQ(const QString& s);

class QtUi : public Ui {
 public:
  // Boxes are titled with the application's display name.
  QtUi();

  // Where help pages go (the help viewer installs itself here).
  std::function<void(const std::string&)> helpPageHandler;
  // Replaces the Append/Overwrite question (the real dialog installs itself here).
  std::function<int(const std::string&)> appendOverwriteHandler;
  // Replaces the general confirmation dialog.
  std::function<int(const std::vector<std::string>&, const std::string&, const std::string&,
                    const std::string&)>
      messDialogHandler;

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
  int CurrentCursor() override;
  void SetCursor(int cursor) override;
  void ShowHelpPage(const std::string& pageName) override;
  void ScreenSize(int& width, int& height) override;
  [[noreturn]] void Halt(int exitCode) override;

 private:
  QWidget* Parent() const;
  QString Title() const;
  int cursor_ = crDefault;
};

// Makes dlg modal to window only, so the help viewer stays usable, or to
// the whole program when there is no window; and keeps it above the
// viewer, which stays on top. Every box and dialog is made modal here.
void MakeModalTo(QDialog& dlg, QWidget* window);

// The width a window needs for the window manager to show its whole title.
int TitleRoom(const QString& title);

// Reads the regional decimal separator from the system locale.
void InitRegionalSettings();

}  // namespace qn
