#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <cstdlib>

#include "platform/Regional.h"

namespace qn {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

QtUi::QtUi() = default;

QWidget* QtUi::Parent() const { return QApplication::activeWindow(); }
QString QtUi::Title() const { return QGuiApplication::applicationDisplayName(); }

void QtUi::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, Title(), ToQ(text), QMessageBox::Ok, Parent());
  box.exec();
}

int QtUi::MessageDlg(const std::string& text, DlgType type, unsigned buttons) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (type) {
    case DlgType::Warning: icon = QMessageBox::Warning; break;
    case DlgType::Error: icon = QMessageBox::Critical; break;
    case DlgType::Information: icon = QMessageBox::Information; break;
    case DlgType::Confirmation: icon = QMessageBox::Question; break;
    case DlgType::Custom: break;
  }
  QMessageBox box(icon, Title(), ToQ(text), QMessageBox::NoButton, Parent());
  QPushButton* yes = (buttons & mbYes) ? box.addButton("&Yes", QMessageBox::YesRole) : nullptr;
  QPushButton* no = (buttons & mbNo) ? box.addButton("&No", QMessageBox::NoRole) : nullptr;
  QPushButton* ok = (buttons & mbOK) ? box.addButton("OK", QMessageBox::AcceptRole) : nullptr;
  QPushButton* cancel = (buttons & mbCancel) ? box.addButton("Cancel", QMessageBox::RejectRole) : nullptr;
  if (cancel) box.setEscapeButton(cancel);
  box.exec();
  QAbstractButton* hit = box.clickedButton();
  if (hit && hit == yes) return mrYes;
  if (hit && hit == no) return mrNo;
  if (hit && hit == ok) return mrOk;
  // Closing the box answers like its cancel button, or No when it has none.
  if (!cancel && no && !hit) return mrNo;
  return mrCancel;
}

int QtUi::MessDialog(const std::vector<std::string>& lines, const std::string& okCaption,
                     const std::string& auxCaption, const std::string& cancelCaption) {
  if (messDialogHandler) return messDialogHandler(lines, okCaption, auxCaption, cancelCaption);
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  QMessageBox box(QMessageBox::NoIcon, "Confirmation", ToQ(text), QMessageBox::NoButton, Parent());
  QPushButton* ok = box.addButton(ToQ(okCaption), QMessageBox::AcceptRole);
  QPushButton* aux = auxCaption.empty() ? nullptr : box.addButton(ToQ(auxCaption), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(ToQ(cancelCaption), QMessageBox::RejectRole);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == ok) return mrOk;
  if (aux && box.clickedButton() == aux) return mrNo;
  return mrCancel;
}

int QtUi::AskAppendOverwrite(const std::string& message) {
  if (appendOverwriteHandler) return appendOverwriteHandler(message);
  return MessDialog({message}, "Append", "Overwrite", "Cancel");
}

std::string QtUi::InputBox(const std::string& caption, const std::string& prompt,
                           const std::string& defaultText) {
  std::string value = defaultText;
  if (!InputQuery(caption, prompt, value)) return defaultText;
  return value;
}

bool QtUi::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  QInputDialog dlg(Parent());
  dlg.setWindowTitle(ToQ(caption));
  dlg.setLabelText(ToQ(prompt));
  dlg.setTextValue(ToQ(value));
  dlg.setInputMode(QInputDialog::TextInput);
  if (dlg.exec() != QDialog::Accepted) return false;
  value = FromQ(dlg.textValue());
  return true;
}

void QtUi::ConversionError(const std::string& text, bool integer) {
  const std::string kind = integer ? "integer" : "floating point";
  QMessageBox box(QMessageBox::Critical, Title(), ToQ("'" + text + "' is not a valid " + kind + " value"),
                  QMessageBox::Ok, Parent());
  box.exec();
}

void QtUi::IoError(const std::string& fileName, const std::string& reason) {
  QMessageBox box(QMessageBox::Critical, Title(), ToQ(fileName + "\n" + reason), QMessageBox::Ok, Parent());
  box.exec();
}

void QtUi::Beep() { QApplication::beep(); }

int QtUi::CurrentCursor() { return cursor_; }

void QtUi::SetCursor(int cursor) {
  if (cursor == cursor_) return;
  if (cursor_ == crHourGlass) QApplication::restoreOverrideCursor();
  if (cursor == crHourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
  cursor_ = cursor;
}

void QtUi::ShowHelpPage(const std::string& pageName) {
  if (helpPageHandler) helpPageHandler(pageName);
}

void QtUi::ScreenSize(int& width, int& height) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  width = g.width();
  height = g.height();
}

void QtUi::Halt(int exitCode) { std::_Exit(exitCode); }

void InitRegionalSettings() {
  const QString point = QLocale::system().decimalPoint();
  DecimalSeparator =
      point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
  TimeSeparator = ':';
}

}  // namespace qn
