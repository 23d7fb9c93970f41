/*
 * Implements the program's Ui with Qt dialogs. Each box takes its owner from BoxOwner, is made
 * modal to that owner alone by MakeModalTo, and after it shows it widens itself to its title by
 * TitleRoom and recentres over its owner. Replies are mapped back to the Ui's mr codes; the
 * confirmation and Append/Overwrite questions go first to handlers that other code may install.
 * Strings cross between std::string and QString as UTF-8. The hourglass is a Qt override cursor,
 * pushed and popped as cursor_ enters and leaves crHourGlass.
 */
#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cstdlib>

#include "platform/Regional.h"
#include "platform/qt/Activation.h"
#include "platform/qt/Placement.h"

namespace qn {

// UTF-8 both ways; the explicit size keeps embedded zero bytes.
QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }

namespace {

// The widest the boxes grow to show a title or a value: the screen, less a margin.
int ScreenRoom(const QWidget* box) {
  // Falls back to the primary screen before the box has a screen of its own; with no screen at all
  // the room is 1000 pixels.
  const QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().width() - 40 : 1000;
}

// A message box sizes itself at every show, to its text and a title room
// that is short of what the window manager needs; once it has, it is
// widened to the whole title.
class Box final : public QMessageBox {
 public:
  Box(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* owner)
      : QMessageBox(icon, title, text, buttons, owner) {
    MakeModalTo(*this, owner);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    // The box is only ever widened: a title needing 420 pixels on a 1920-wide screen (room 1880)
    // widens a 300-wide box to 420, and a title needing 250 leaves it at 300.
    const int room = std::min(TitleRoom(windowTitle()), ScreenRoom(this));
    if (width() < room) {
      QLayout* grid = layout();
      // A layout whose height follows its width, such as wrapped text, gets the height it needs at
      // the new width; the box never gets shorter than it is.
      const int height = grid && grid->hasHeightForWidth() ? grid->totalHeightForWidth(room) : this->height();
      setFixedSize(room, std::max(height, this->height()));
    }
    // Placed before it knew its size.
    CentreOverOwner(this);
  }
};

}  // namespace

void MakeModalTo(QDialog& dlg, QWidget* window) {
  // Window-modal blocks only the owner's window, while a box with no owner is application-modal
  // and blocks every window.
  dlg.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  dlg.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
}

int TitleRoom(const QString& title) {
  // Window managers draw titles bold, at the title-bar font or larger, with
  // an icon and up to four buttons of the bar's height beside them.
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  // The larger of the title-bar font and the application font is used.
  if (QApplication::font().pointSizeF() > font.pointSizeF())
    font.setPointSizeF(QApplication::font().pointSizeF());
  font.setBold(true);
  const QFontMetrics fm(font);
  // Five squares of the bar's height plus 8 hold the icon and four buttons, and 16 more covers the
  // edges: with a 14-pixel font that adds 5 * 22 + 16 = 126 to the title's advance.
  return fm.horizontalAdvance(title) + 5 * (fm.height() + 8) + 16;
}

QtUi::QtUi() = default;

// May be null, and boxes are then application-modal.
QWidget* QtUi::Parent() const { return BoxOwner(); }
QString QtUi::Title() const { return QGuiApplication::applicationDisplayName(); }

void QtUi::ShowMessage(const std::string& text) {
  Box box(QMessageBox::NoIcon, Title(), ToQ(text), QMessageBox::Ok, Parent());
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
  Box box(icon, Title(), ToQ(text), QMessageBox::NoButton, Parent());
  // Only the requested buttons are added; an unrequested one keeps a null pointer, so the clicked
  // button can be matched against each.
  QPushButton* yes = (buttons & mbYes) ? box.addButton("&Yes", QMessageBox::YesRole) : nullptr;
  QPushButton* no = (buttons & mbNo) ? box.addButton("&No", QMessageBox::NoRole) : nullptr;
  QPushButton* ok = (buttons & mbOK) ? box.addButton("OK", QMessageBox::AcceptRole) : nullptr;
  QPushButton* cancel = (buttons & mbCancel) ? box.addButton("Cancel", QMessageBox::RejectRole) : nullptr;
  if (cancel) box.setEscapeButton(cancel);
  box.exec();
  QAbstractButton* hit = box.clickedButton();
  // hit is tested for null first, since a null hit would otherwise equal an unrequested button's
  // null pointer.
  if (hit && hit == yes) return mrYes;
  if (hit && hit == no) return mrNo;
  if (hit && hit == ok) return mrOk;
  // Closing the box answers like its cancel button, or No when it has none.
  if (!cancel && no && !hit) return mrNo;
  return mrCancel;
}

int QtUi::MessDialog(const std::vector<std::string>& lines, const std::string& okCaption,
                     const std::string& auxCaption, const std::string& cancelCaption) {
  // An installed handler replaces the whole dialog, and its answer is returned as it is.
  if (messDialogHandler) return messDialogHandler(lines, okCaption, auxCaption, cancelCaption);
  std::string text;
  // Lines are joined with single newlines, with none after the last.
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  Box box(QMessageBox::NoIcon, "Confirmation", ToQ(text), QMessageBox::NoButton, Parent());
  QPushButton* ok = box.addButton(ToQ(okCaption), QMessageBox::AcceptRole);
  QPushButton* aux = auxCaption.empty() ? nullptr : box.addButton(ToQ(auxCaption), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(ToQ(cancelCaption), QMessageBox::RejectRole);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == ok) return mrOk;
  // The auxiliary button answers mrNo, so for AskAppendOverwrite Append is mrOk, Overwrite mrNo,
  // and Cancel or closing is mrCancel.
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
  // A cancelled query returns the default, so the caller gets the same string as for an accepted
  // but unchanged value.
  if (!InputQuery(caption, prompt, value)) return defaultText;
  return value;
}

bool QtUi::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  QInputDialog dlg(Parent());
  dlg.setWindowTitle(ToQ(caption));
  dlg.setLabelText(ToQ(prompt));
  dlg.setTextValue(ToQ(value));
  dlg.setInputMode(QInputDialog::TextInput);
  // The parent is the BoxOwner window or null, and the dialog is made modal to it like every box.
  MakeModalTo(dlg, dlg.parentWidget());
  // Wide enough for the whole title and value. The dialog keeps to its
  // layout's size, so the edit holds it open; the prompt sizes itself.
  dlg.sizeHint();  // lays the dialog out
  if (auto* edit = dlg.findChild<QLineEdit*>()) {
    // The edit spans the dialog less the layout's margins, so both the title room and the screen
    // room are reduced by them.
    const QMargins m = dlg.layout() ? dlg.layout()->contentsMargins() : QMargins();
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The value's advance plus 8 pixels, grown by the style's frame, is the width the edit needs
    // to show the whole value.
    const QSize text(edit->fontMetrics().horizontalAdvance(edit->text()) + 8, edit->sizeHint().height());
    const int shown = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width();
    const int title = TitleRoom(dlg.windowTitle()) - m.left() - m.right();
    // The wider of value and title, capped at the screen: a value needing 200, a title room of 480
    // after margins and a screen room of 1860 hold the edit 480 wide.
    edit->setMinimumWidth(std::min(std::max(shown, title), ScreenRoom(&dlg) - m.left() - m.right()));
  }
  if (dlg.exec() != QDialog::Accepted) return false;
  // value is changed only when the dialog is accepted.
  value = FromQ(dlg.textValue());
  return true;
}

void QtUi::ConversionError(const std::string& text, bool integer) {
  const std::string kind = integer ? "integer" : "floating point";
  Box box(QMessageBox::Critical, Title(), ToQ("'" + text + "' is not a valid " + kind + " value"),
          QMessageBox::Ok, Parent());
  box.exec();
}

void QtUi::IoError(const std::string& fileName, const std::string& reason) {
  Box box(QMessageBox::Critical, Title(), ToQ(fileName + "\n" + reason), QMessageBox::Ok, Parent());
  box.exec();
}

void QtUi::Beep() { QApplication::beep(); }

int QtUi::CurrentCursor() { return cursor_; }

void QtUi::SetCursor(int cursor) {
  if (cursor == cursor_) return;
  // Leaving the hourglass pops the override cursor and entering it pushes one; because an
  // unchanged cursor returns early, pushes and pops stay paired, with at most one override.
  if (cursor_ == crHourGlass) QApplication::restoreOverrideCursor();
  if (cursor == crHourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
  cursor_ = cursor;
}

void QtUi::ShowHelpPage(const std::string& pageName) {
  // With no handler the request is dropped.
  if (helpPageHandler) helpPageHandler(pageName);
}

void QtUi::ScreenSize(int& width, int& height) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The whole screen, not just its available area; 1024x768 when there is no screen.
  const QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  width = g.width();
  height = g.height();
}

// _Exit ends the process at once, with no destructors, atexit handlers or stream flushing.
void QtUi::Halt(int exitCode) { std::_Exit(exitCode); }

void InitRegionalSettings() {
  const QString point = QLocale::system().decimalPoint();
  // A decimal point of one ASCII character is taken as it is; one of several characters or outside
  // ASCII falls back to '.'.
  DecimalSeparator =
      point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
  // The time separator is ':' whatever the locale says.
  TimeSeparator = ':';
}

}  // namespace qn
