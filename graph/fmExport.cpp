/*
 * Builds the export dialogs: TfrmExportText writes a data section to a text file, and
 * TfrmExportBin reuses its layout with a binary flag and adds two header comment fields in the
 * extra_ area. The section and channel choices are button groups whose ids are the item positions.
 * FormCreate checks the stored choices, and Request reads the ids back together with the file name
 * and slot. The proposed file name is filled in on the first show only. OK runs the export command
 * and closes the dialog only when it succeeds, and the save dialog is reached through the
 * replaceable saveDialog.
 */
#include "graph/fmExport.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "engine/QNSlot.h"
#include "engine/QNTools.h"
#include "engine/QNglobal.h"
#include "graph/ByteLimit.h"
#include "graph/FitText.h"
#include "graph/NamedWidgets.h"
#include "platform/Ui.h"
#include "platform/qt/Activation.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/QtUi.h"

namespace qn {
namespace {

// Each button's id in the group is its position in items, starting at 0. Its object name is the
// box name plus "Item" and that position, so the second section button is rgrSectionItem1. The box
// owns the group.
QGroupBox* RadioGroup(QWidget* parent, const char* name, const char* title,
                      std::initializer_list<const char*> items, QButtonGroup*& group) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  int k = 0;
  for (const char* item : items) {
    auto* r = new QRadioButton(item, box);
    r->setObjectName(QStringLiteral("%1Item%2").arg(name).arg(k));
    layout->addWidget(r);
    group->addButton(r, k++);
  }
  return box;
}

void Select(QButtonGroup* group, int item) {
  // An id with no button, such as a stored choice beyond the item count, leaves the group
  // unchanged.
  if (QAbstractButton* b = group->button(item)) b->setChecked(true);
}

std::optional<std::string> PlatformSaveDialog(QWidget* parent, const std::string& current) {
  // The unique_ptr deletes the dialog on every return path.
  std::unique_ptr<QFileDialog> dlg(MakeFileDialog(parent, true));
  // The dialogs ask before replacing a file themselves.
  dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
  // The dialog is modal to the parent window and its ancestors rather than to the whole program.
  dlg->setWindowModality(Qt::WindowModal);
  // Preselects the current name, so Browse starts from what is in the field.
  if (!current.empty()) dlg->selectFile(ToQ(current));
  if (dlg->exec() != QDialog::Accepted || dlg->selectedFiles().isEmpty()) return std::nullopt;
  return FromQ(dlg->selectedFiles().first());
}

}  // namespace

// The public constructor makes the text variant.
TfrmExportText::TfrmExportText(QWidget* owner, int32_t slot) : TfrmExportText(owner, slot, false) {}

TfrmExportText::TfrmExportText(QWidget* owner, int32_t slot, bool binary)
    : QDialog(owner), slot_(slot), binary_(binary) {
  setObjectName(binary ? "frmExportBin" : "frmExportText");
  setWindowTitle(binary ? "Export to binary file " : "Export data section into text file");
  MarkProgramWindow(this);

  rgrSection = RadioGroup(this, "rgrSection", " Which section ", {"&Selected section", "&Entire channel"},
                          sectionItems);
  // The binary variant has two channel items, so there id 1 means separate files. In the text
  // variant id 1 is one file for all channels and id 2 is separate files.
  if (binary)
    rgrChannel = RadioGroup(this, "rgrChannel", " Which channel ",
                            {"&Active channel", "All channels into separate &files"}, channelItems);
  else
    rgrChannel =
        RadioGroup(this, "rgrChannel", " Which channel ",
                   {"&Active channel", "A&ll channels into one file", "All channels into separate &files"},
                   channelItems);
  edtfName = new QLineEdit(this);
  edtfName->setObjectName("edtfName");
  btnExportFile = Button(this, "btnExportFile", "Browse");
  btnOK = Button(this, "btnOK", "OK");
  btnOK->setDefault(true);
  btnCancel = Button(this, "btnCancel", "Cancel");
  btnHelp = Button(this, "btnHelp", "Help");
  // Empty for the text export; TfrmExportBin puts its comment fields here.
  extra_ = new QWidget(this);
  extra_->setObjectName("extra");

  auto* groups = new QHBoxLayout;
  groups->addWidget(rgrSection);
  groups->addWidget(rgrChannel);
  auto* file = new QHBoxLayout;
  file->addWidget(edtfName, 1);
  file->addWidget(btnExportFile);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(file);
  layout->addWidget(extra_);
  layout->addLayout(buttons);
  // Wide enough for 48 'x' characters, so long paths stay readable.
  edtfName->setMinimumWidth(fontMetrics().horizontalAdvance(QString(48, QChar('x'))));

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &TfrmExportText::btnCancelClick);
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  connect(btnExportFile, &QPushButton::clicked, this, &TfrmExportText::btnExportFileClick);
  saveDialog = [this](const std::string& current) { return PlatformSaveDialog(this, current); };
  FormCreate();
}

void TfrmExportText::FormCreate() {
  // Runs from the base constructor, before TfrmExportBin adds its own parts.
  Select(sectionItems, ExportSectionChoice);
  Select(channelItems,
         channelItems->buttons().size() == 2 ? BinaryChannelItem(ExportChannelChoice) : ExportChannelChoice);
}

void TfrmExportText::FormActivate() {
  btnOK->setFocus(Qt::OtherFocusReason);
  // Replaces whatever name is in the field with the one ProposedExportName gives for this slot and
  // format.
  edtfName->setText(ToQ(ProposedExportName(slot_, binary_)));
}

// Nothing changes the settings while the dialog is up: it is filled once,
// and a name the user typed stays.
void TfrmExportText::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  FormActivate();
}

void TfrmExportText::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    btnOKClick();
    return;
  }
  QDialog::keyPressEvent(e);  // Esc reaches reject()
}

ExportRequest TfrmExportText::Request() const {
  ExportRequest r;
  // checkedId is -1 when nothing is checked, and the request then uses 0, the first item.
  r.section = sectionItems->checkedId() < 0 ? 0 : sectionItems->checkedId();
  // The channel id is the dialog's own id, so its meaning depends on the variant.
  r.channel = channelItems->checkedId() < 0 ? 0 : channelItems->checkedId();
  r.fileName = FromQ(edtfName->text());
  r.slot = slot_;
  return r;
}

void TfrmExportText::btnOKClick() {
  // The dialog stays open when the export command fails.
  if (ExportTextCommand(Request())) done(mrOk);
}

void TfrmExportText::btnCancelClick() { done(mrCancel); }
void TfrmExportText::reject() { btnCancelClick(); }

void TfrmExportText::btnHelpClick() { ui().ShowHelpPage("dlgExportText.rtf"); }

void TfrmExportText::btnExportFileClick() {
  // Without a saveDialog the button does nothing.
  if (!saveDialog) return;
  // A cancelled dialog leaves the field unchanged.
  if (const std::optional<std::string> name = saveDialog(FromQ(edtfName->text())))
    edtfName->setText(ToQ(*name));
}

// ----------------------------------------------------------------- binary

TfrmExportBin::TfrmExportBin(QWidget* owner, int32_t slot) : TfrmExportText(owner, slot, true) {
  const char* hint = "into the header of the bin file (max 70 chars)";
  Label1 = new QLabel("Comment1", extra_);
  Label1->setObjectName("Label1");
  Label1->setToolTip(hint);
  Label2 = new QLabel("Comment2", extra_);
  Label2->setObjectName("Label2");
  Label2->setToolTip(hint);
  edtHeadCmt1 = new QLineEdit(extra_);
  edtHeadCmt1->setObjectName("edtHeadCmt1");
  edtHeadCmt2 = new QLineEdit(extra_);
  edtHeadCmt2->setObjectName("edtHeadCmt2");
  for (QLineEdit* e : {edtHeadCmt1, edtHeadCmt2}) {
    // Limits each comment to kHeaderCommentBytes bytes and sizes the field to show that many
    // digits.
    LimitToBytes(e, kHeaderCommentBytes);
    e->setMinimumWidth(EditWidthFor(e, QString(kHeaderCommentBytes, QChar('0'))));
  }
  btnSameComment = Button(extra_, "btnSameComment", "");
  btnSameComment->setToolTip("Same comment for all channels");
  // A square button, eight pixels taller than a line of text.
  btnSameComment->setFixedSize(fontMetrics().height() + 8, fontMetrics().height() + 8);
  lblSameComment = new QLabel("Same comment for all channells", extra_);
  lblSameComment->setObjectName("lblSameComment");
  btnAccept = Button(extra_, "btnAccept", "Accept");
  btnAccept->setToolTip("Accept comments");

  auto* grid = new QGridLayout(extra_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(edtHeadCmt1, 0, 1, 1, 3);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(edtHeadCmt2, 1, 1, 1, 3);
  grid->addWidget(btnSameComment, 2, 1);
  grid->addWidget(lblSameComment, 2, 2);
  grid->addWidget(btnAccept, 2, 3, Qt::AlignRight);

  connect(channelItems, &QButtonGroup::idClicked, this, [this](int) { rgrChannelClick(); });
  connect(btnSameComment, &QPushButton::clicked, this, &TfrmExportBin::btnSameCommentClick);
  connect(btnAccept, &QPushButton::clicked, this, &TfrmExportBin::btnAcceptClick);

  // A negative slot falls back to the active slot, and the stored comments are loaded only when
  // that slot is valid.
  const int32_t s = slot_ >= 0 ? slot_ : ActiveSlot;
  if (ValidSlot(s)) {
    edtHeadCmt1->setText(ToQ(BinComment1[s]));
    edtHeadCmt2->setText(ToQ(BinComment2[s]));
  }
  // Sets the enabled state of the fields to match the channel choice that FormCreate checked.
  rgrChannelClick();
}

void TfrmExportBin::rgrChannelClick() {
  // Id 1 here is "All channels into separate files". That choice disables the comment fields, and
  // every other choice, including none, enables them.
  const bool single = channelItems->checkedId() != 1;
  for (QWidget* w : std::initializer_list<QWidget*>{edtHeadCmt1, edtHeadCmt2, btnSameComment, lblSameComment,
                                                    Label1, Label2})
    w->setEnabled(single);
}

void TfrmExportBin::btnOKClick() {
  // The same request as the text export, plus the two header comments.
  ExportRequest r = Request();
  r.comment1 = FromQ(edtHeadCmt1->text());
  r.comment2 = FromQ(edtHeadCmt2->text());
  if (ExportBinaryCommand(r)) done(mrOk);
}

void TfrmExportBin::btnHelpClick() { ui().ShowHelpPage("dlgExportBin.rtf"); }

void TfrmExportBin::btnSameCommentClick() {
  SameCommentCommand(FromQ(edtHeadCmt1->text()), FromQ(edtHeadCmt2->text()));
}

void TfrmExportBin::btnAcceptClick() {
  // Passes slot_ as given, without the active-slot fallback used when loading.
  AcceptCommentCommand(FromQ(edtHeadCmt1->text()), FromQ(edtHeadCmt2->text()), slot_);
}

}  // namespace qn
