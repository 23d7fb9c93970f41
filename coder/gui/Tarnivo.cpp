/*
 * Builds the coder's window and turns its buttons into Code and Cipher runs. Each run prepares the
 * shared run state through PrepareRun and takes the mask from the path edit. It walks that mask
 * inside Guarded, which turns a thrown error into a message box. Only on success does it show
 * Done, beep and report in one box what was passed over. The control geometry comes from a fixed
 * grid, which PlaceControls scales as a whole until every control's text fits at the window's
 * font.
 */
#include "coder/gui/Tarnivo.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <vector>

#include "coder/core/CodedFile.h"
#include "coder/core/FileWalk.h"
#include "coder/gui/fmInfoCode.h"
#include "platform/Ui.h"
#include "platform/qt/Placement.h"

namespace qn::coder {
namespace {

constexpr const char* kDone = "Done";
constexpr const char* kNotDeciphered = "Not deciphered (read-only):";
constexpr const char* kNotCodedHidden = "Not coded (hidden):";
constexpr const char* kNotDecipheredHidden = "Not deciphered (hidden):";
constexpr const char* kNoFile = "No file matches, nothing processed:";
// %1 is filled by QString::arg with the count of names beyond kListed.
constexpr const char* kMore = "and %1 more";
constexpr const char* kOneFile = "Select one file";
// Names listed in the box before the rest are only counted, so that the box
// stays on the screen.
constexpr std::size_t kListed = 10;
// The narrowest the information window is made to stand beside the window.
constexpr int kLeastInfoWidth = 200;

// Where the controls sit at the font the window was drawn for.
struct Spot {
  const char* name;
  QRect rect;
};
// The window's size on the same grid, scaled together with the controls by PlaceControls.
constexpr QSize kWindowSize(375, 213);
// Each name must match the objectName given in the constructor, because PlaceControls finds the
// widgets by that name.
const Spot kGrid[] = {
    {"edtPathNameExt", {12, 16, 345, 21}}, {"btnSelFles", {12, 46, 81, 25}},
    {"MaskEdit1", {12, 88, 121, 21}},      {"StaticText1", {140, 90, 70, 17}},
    {"btnCode", {12, 128, 81, 25}},        {"btnCancel", {104, 128, 81, 25}},
    {"btnCipher", {196, 128, 81, 25}},     {"chxSubdir", {284, 130, 88, 19}},
    {"btnInfo", {12, 172, 81, 25}},        {"lblDone", {196, 172, 120, 24}},
};

// Takes one file, as the path edit holds one: of several files chosen only
// one would be coded while the user believes them all coded. The single
// file mode still takes several names typed in quotes.
class OneFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void accept() override {
    // The check runs before the base accept, so after the message the dialog stays open with the
    // selection intact.
    if (selectedFiles().size() > 1) {
      ui().ShowMessage(kOneFile);
      return;
    }
    QFileDialog::accept();
  }
};

// The names under their heading; a long list ends in a count.
void AppendList(std::string& text, const char* heading, const std::vector<std::string>& names) {
  if (names.empty()) return;
  // Sections are separated by one newline, with none before the first.
  if (!text.empty()) text.append("\n");
  text.append(heading);
  // With 13 names, the first 10 are listed and the last line reads "and 3 more".
  for (size_t i = 0; i < names.size() && i < kListed; ++i) text.append("\n").append(names[i]);
  if (names.size() > kListed)
    text.append("\n").append(QString(kMore).arg(names.size() - kListed).toStdString());
}

// After "Done", what the run passed over that the user may believe
// processed, in one box; none when there is nothing to say.
void SayPassedOver(const PassedOver& passed, bool code, const std::string& mask) {
  std::string text;
  // The mask follows the heading, so the user sees what matched nothing.
  if (passed.noFile) text.append(kNoFile).append("\n").append(mask);
  AppendList(text, kNotDeciphered, passed.readOnly);
  AppendList(text, code ? kNotCodedHidden : kNotDecipheredHidden, passed.hidden);
  if (!text.empty()) ui().ShowMessage(text);
}

template <typename W>
W* Make(QWidget* parent, const char* name) {
  // The parent owns and deletes the widget; PlaceControls looks the widget up in kGrid by the
  // object name.
  auto* widget = new W(parent);
  widget->setObjectName(name);
  return widget;
}

// The room a control needs to show text whole at its font, frames and the
// style's margins included.
QSize TextRoom(const QWidget* w, const QString& text) {
  const QFontMetrics fm = w->fontMetrics();
  // Two frame widths, one per side, are added to the line height for buttons and edits.
  const int frame = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    const QMargins m = label->contentsMargins();
    return {fm.horizontalAdvance(text) + m.left() + m.right(), fm.height() + m.top() + m.bottom()};
  }
  if (qobject_cast<const QPushButton*>(w)) {
    const int margin = w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    return {fm.horizontalAdvance(text) + 2 * margin, fm.height() + frame};
  }
  // A line edit's text is typed by the user, so only its height limits the scale.
  if (qobject_cast<const QLineEdit*>(w)) return {0, fm.height() + frame};
  // Check boxes: indicator, spacing and text as the style lays them out.
  return {w->sizeHint().width(), fm.height()};
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent, Qt::Window) {
  setObjectName("TForm1");
  setWindowTitle("Code&Cipher");
  // The font is set before any control is created, so every child takes it and PlaceControls
  // measures with it.
  setFont(QFont("MS Sans Serif", 8));

  edtPathNameExt = Make<QLineEdit>(this, "edtPathNameExt");
  edtPathNameExt->setText("edtPathNameExt");
  btnSelFles = Make<QPushButton>(this, "btnSelFles");
  btnSelFles->setText("Select Files");
  MaskEdit1 = Make<QLineEdit>(this, "MaskEdit1");
  MaskEdit1->setEchoMode(QLineEdit::Password);
  MaskEdit1->setStyleSheet("lineedit-password-character: 42;");  // "*"
  StaticText1 = Make<QLabel>(this, "StaticText1");
  StaticText1->setText("Password");
  btnCode = Make<QPushButton>(this, "btnCode");
  btnCode->setText("Code");
  // As the default button of a QDialog, Code is pressed by Enter from the edits.
  btnCode->setDefault(true);
  btnCancel = Make<QPushButton>(this, "btnCancel");
  btnCancel->setText("Cancel");
  btnCipher = Make<QPushButton>(this, "btnCipher");
  btnCipher->setText("Cipher");
  chxSubdir = Make<QCheckBox>(this, "chxSubdir");
  chxSubdir->setText("incl. Subdir");
  btnInfo = Make<QPushButton>(this, "btnInfo");
  btnInfo->setText("Info");
  lblDone = Make<QLabel>(this, "lblDone");
  QFont doneFont = lblDone->font();
  doneFont.setBold(true);
  doneFont.setPixelSize(16);
  lblDone->setFont(doneFont);
  // lblDone holds "Done" while PlaceControls measures it; FormCreate blanks it afterwards.
  lblDone->setText(kDone);
  PlaceControls();

  setTabOrder(edtPathNameExt, btnSelFles);
  setTabOrder(btnSelFles, MaskEdit1);
  setTabOrder(MaskEdit1, btnCode);
  setTabOrder(btnCode, btnCancel);
  setTabOrder(btnCancel, btnCipher);
  setTabOrder(btnCipher, chxSubdir);
  setTabOrder(chxSubdir, btnInfo);

  // The file dialog is a child of the window, so it is deleted with the window and reused on each
  // Select Files.
  OpenDialog1 = new OneFileDialog(this);
  OpenDialog1->setObjectName("OpenDialog1");
  OpenDialog1->setFileMode(QFileDialog::ExistingFile);
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1->setSizeGripEnabled(true);

  connect(btnSelFles, &QPushButton::clicked, this, &TForm1::btnSelFlesClick);
  connect(btnCode, &QPushButton::clicked, this, &TForm1::btnCodeClick);
  connect(btnCancel, &QPushButton::clicked, this, &TForm1::btnCancelClick);
  connect(btnCipher, &QPushButton::clicked, this, &TForm1::btnCipherClick);
  connect(btnInfo, &QPushButton::clicked, this, &TForm1::btnInfoClick);
  // The filter lets eventFilter see the password edit lose focus.
  MaskEdit1->installEventFilter(this);

  FormCreate();
}

void TForm1::PlaceControls() {
  // scale starts at 1, so the grid is only ever enlarged, never shrunk.
  double scale = 1.0;
  for (const Spot& spot : kGrid) {
    const QWidget* w = findChild<QWidget*>(spot.name);
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
      text = label == lblDone ? QString(kDone) : label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    const QSize need = TextRoom(w, text);
    // For example, a button needing 97 pixels in an 81-wide spot gives 97/81 ≈ 1.198, and every
    // position and size is then multiplied by the largest such ratio.
    scale = std::max(
        {scale, double(need.width()) / spot.rect.width(), double(need.height()) / spot.rect.height()});
  }
  // Values are rounded to the nearest pixel: at scale 1.198, an x of 12 becomes 14.
  auto scaled = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
  for (const Spot& spot : kGrid) {
    const QRect& r = spot.rect;
    findChild<QWidget*>(spot.name)->setGeometry(scaled(r.x()), scaled(r.y()), scaled(r.width()),
                                                scaled(r.height()));
  }
  resize(scaled(kWindowSize.width()), scaled(kWindowSize.height()));
}

void TForm1::FormCreate() { lblDone->setText(""); }

void TForm1::keyPressEvent(QKeyEvent* event) {
  // Only a bare Escape is taken, so that Escape and the Cancel button go the same way; other keys
  // keep QDialog's handling.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    btnCancel->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MaskEdit1 && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving by tab, backtab, mouse or another reason copies the edit into Password; leaving
    // because the window was deactivated, a popup opened or a shortcut was used does not.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
        reason == Qt::OtherFocusReason)
      MaskEdit1Exit();
  }
  // The event is always passed on and never consumed here, so the edit keeps its own focus-out
  // handling.
  return QDialog::eventFilter(watched, event);
}

void TForm1::btnSelFlesClick() {
  // Clearing the selection first stops the dialog from showing the previous pick.
  OpenDialog1->selectFile(QString());
  if (OpenDialog1->exec() == QDialog::Accepted)
    edtPathNameExt->setText(QFileInfo(OpenDialog1->selectedFiles().value(0)).absoluteFilePath());
}

// Only the raw text is stored; when a run starts, PrepareRun replaces Password with the lengthened
// text.
void TForm1::MaskEdit1Exit() { Password = MaskEdit1->text().toStdString(); }

bool TForm1::PrepareWindowRun(bool hideDone, std::string& mask) {
  // The label is blanked and repainted at once, because the run that follows blocks the event loop
  // and a stale Done would otherwise stay on screen.
  lblDone->setText("");
  if (hideDone) lblDone->hide();
  repaint();
  if (!PrepareRun(MaskEdit1->text().toStdString())) {
    ui().ShowMessage("Invalid password");
    return false;
  }
  // encodeName turns the text into the file system's local 8-bit encoding for the core's
  // std::string paths.
  mask = QFile::encodeName(edtPathNameExt->text()).toStdString();
  return true;
}

template <typename Run>
bool TForm1::Guarded(Run run) {
  // InOutError derives from runtime_error and is caught first, so file errors get the box naming
  // the file and reason rather than the generic one.
  try {
    run();
    return true;
  } catch (const InOutError& e) {
    ui().IoError(e.FileName(), e.Reason());
  } catch (const std::exception& e) {
    ui().MessageDlg(e.what(), DlgType::Error, mbOK);
  }
  return false;
}

void TForm1::RunFinished() {
  // Reached only when the walk returned normally.
  lblDone->setText(kDone);
  lblDone->show();
  repaint();
  ui().Beep();
}

void TForm1::btnCodeClick() {
  std::string mask;
  if (!PrepareWindowRun(true, mask)) return;
  PassedOver passed;
  // After an error there is no Done and no passed-over box; the message from Guarded is the only
  // report.
  if (!Guarded([&] { passed = CodeRun(mask); })) return;
  RunFinished();
  SayPassedOver(passed, true, mask);
}

void TForm1::btnCipherClick() {
  std::string mask;
  if (!PrepareWindowRun(false, mask)) return;
  // The check box is read once, before the run starts.
  const bool subdir = chxSubdir->isChecked();
  PassedOver passed;
  if (!Guarded([&] { passed = CipherRun(mask, subdir); })) return;
  RunFinished();
  SayPassedOver(passed, false, mask);
}

void TForm1::btnCancelClick() { close(); }

void TForm1::btnInfoClick() {
  // Without an information window handed in, the button does nothing.
  if (!frmInfoCode_) return;
  // Beside the window, whose path, password and buttons it covered; where
  // the user has put it since, it stays.
  if (!frmInfoCode_->isVisible()) PlaceBeside(frmInfoCode_, this, kLeastInfoWidth);
  frmInfoCode_->show();
  frmInfoCode_->raise();
  frmInfoCode_->activateWindow();
}

}  // namespace qn::coder
