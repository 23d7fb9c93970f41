/*
 * Builds the bi-channel dialog, which takes two source channel numbers and a result channel, or in
 * plot mode a threshold channel, a threshold and three colours, and passes them to RunBiChannel.
 * The constructor fills the fields from BiChannelFieldsNow and keeps each number's name label in
 * step as it is typed. ApplyMode then relabels the controls and shows those needed for
 * BiChannelMode. The colours live in members until OK, except the circle colour, which is written
 * into GraphColours as soon as it is picked.
 */
#include "graph/fmBiChnlOp.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "graph/NamedWidgets.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmBiChannel* frmBiChannel = nullptr;

namespace {

// TColor holds red in the low byte, green in the next and blue in the third, so 0x0000FF is pure
// red. FromQColor packs the colour the same way.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
TColor FromQColor(const QColor& c) {
  return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
         (static_cast<TColor>(c.blue()) << 16);
}

}  // namespace

TfrmBiChannel::TfrmBiChannel(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmBiChannel");
  setWindowTitle("Bi-channel operation");
  frmBiChannel = this;

  lblChnl1 = Named(new QLabel("&Add Channel Nr ", this), "lblChnl1");
  edtChnl1 = Named(new QLineEdit(this), "edtChnl1");
  lblChnl1Name = Named(new QLabel(this), "lblChnl1Name");
  lblChnl2 = Named(new QLabel("&to Channel Nr", this), "lblChnl2");
  edtChnl2 = Named(new QLineEdit(this), "edtChnl2");
  lblChnl2Name = Named(new QLabel(this), "lblChnl2Name");
  lblChnlResult = Named(new QLabel("Store &results in channel Nr ", this), "lblChnlResult");
  edtChnlResult = Named(new QLineEdit(this), "edtChnlResult");
  lblChnl3Name = Named(new QLabel(this), "lblChnl3Name");
  lblChnl1->setBuddy(edtChnl1);
  lblChnl2->setBuddy(edtChnl2);
  lblChnlResult->setBuddy(edtChnlResult);
  Label1 = Named(new QLabel("If value of channel", this), "Label1");
  edtChanThr = Named(new QLineEdit(this), "edtChanThr");
  Label2 = Named(new QLabel("> ", this), "Label2");
  edtThr = Named(new QLineEdit(this), "edtThr");
  Label3 = Named(new QLabel("then color 1 else color 2", this), "Label3");
  BitBtnColor1 = Button(this, "BitBtnColor1", "Color 1");
  BitBtnColor2 = Button(this, "BitBtnColor2", "Color 2");
  BitBtnColCircle = Button(this, "BitBtnColCircle", "Col. Circle");
  ColorDialog1 = Named(new QColorDialog(this), "ColorDialog1");
  StaticText1 = Named(new QLabel("Note: Operation concerns the entire channels, not only a section.", this),
                      "StaticText1");
  StaticText2 =
      Named(new QLabel("Operation is only allowed if sampl. rate and start time is identical.", this),
            "StaticText2");
  btnOK = Button(this, "btnOK", "OK");
  btnCancel = Button(this, "btnCancel", "Cancel");
  btnHelp = Button(this, "btnHelp", "Help");

  auto* grid = new QGridLayout;
  grid->addWidget(lblChnl1, 0, 0);
  grid->addWidget(edtChnl1, 0, 1);
  grid->addWidget(lblChnl1Name, 0, 2);
  grid->addWidget(lblChnl2, 1, 0);
  grid->addWidget(edtChnl2, 1, 1);
  grid->addWidget(lblChnl2Name, 1, 2);
  grid->addWidget(lblChnlResult, 2, 0);
  grid->addWidget(edtChnlResult, 2, 1);
  grid->addWidget(lblChnl3Name, 2, 2);
  auto* threshold = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, edtChanThr, Label2, edtThr, Label3})
    threshold->addWidget(w);
  auto* colours = new QHBoxLayout;
  colours->addWidget(BitBtnColor1);
  colours->addWidget(BitBtnColor2);
  colours->addWidget(BitBtnColCircle);
  colours->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(threshold);
  layout->addLayout(colours);
  layout->addWidget(StaticText1);
  layout->addWidget(StaticText2);
  layout->addLayout(buttons);

  // FormCreate: the kept values.
  const BiChannelFields f = BiChannelFieldsNow(DecimalSeparator);
  edtThr->setText(ToQ(f.Thr));
  edtChanThr->setText(ToQ(f.ChanThr));
  edtChnl1->setText(ToQ(f.Chnl1));
  edtChnl2->setText(ToQ(f.Chnl2));
  edtChnlResult->setText(ToQ(f.ChnlResult));
  // The colours are kept as TColor and shown as the text colour of their buttons.
  colour1_ = f.Colour1;
  colour2_ = f.Colour2;
  colCircle_ = f.ColCircle;
  SetFontColour(BitBtnColor1, colour1_);
  SetFontColour(BitBtnColor2, colour2_);
  SetFontColour(BitBtnColCircle, colCircle_);
  // Each edit's label is filled once now, and again on every change and whenever editing finishes.
  for (QLineEdit* e : {edtChnl1, edtChnl2, edtChnlResult}) {
    edtChnl1Exit(e);
    connect(e, &QLineEdit::textChanged, this, [this, e] { edtChnl1Exit(e); });
    connect(e, &QLineEdit::editingFinished, this, [this, e] { edtChnl1Exit(e); });
  }
  // Runs after all widgets exist, since it hides or shows them and then resizes the dialog to fit.
  ApplyMode(BiChannelMode);

  connect(btnOK, &QPushButton::clicked, this, &TfrmBiChannel::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmBiChannel::btnCancelClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmBiChannel::btnHelpClick);
  connect(BitBtnColor1, &QPushButton::clicked, this, &TfrmBiChannel::BitbtnColor1Click);
  connect(BitBtnColor2, &QPushButton::clicked, this, &TfrmBiChannel::BitBtnColor2Click);
  connect(BitBtnColCircle, &QPushButton::clicked, this, &TfrmBiChannel::BitBtnColCircleClick);
}

TfrmBiChannel::~TfrmBiChannel() {
  if (frmBiChannel == this) frmBiChannel = nullptr;
}

void TfrmBiChannel::ApplyMode(int32_t mode) {
  // Modes other than 1, 3 and 4 keep the constructor's Add ... to labels; mode 3 changes only the
  // result label.
  if (mode == 1) {
    lblChnl1->setText("&Subtract from chnl. Nr");
    lblChnl2->setText("&channel Nr");
  } else if (mode == 3) {
    lblChnlResult->setText("&Store abs(sum) in channel Nr");
  } else if (mode == 4) {
    lblChnl1->setText("&Plot channel Nr");
    lblChnl2->setText("&against chan. Nr");
  }
  // Plot mode (4) hides the result row and the whole-channel notes and shows the threshold and
  // colour controls. Every other mode does the reverse.
  const bool plot = mode == 4;
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblChnlResult, edtChnlResult, lblChnl3Name, StaticText1, StaticText2})
    w->setVisible(!plot);
  for (QWidget* w : std::initializer_list<QWidget*>{edtChanThr, Label1, Label2, edtThr, Label3, BitBtnColor1,
                                                    BitBtnColor2, BitBtnColCircle})
    w->setVisible(plot);
  adjustSize();
}

void TfrmBiChannel::edtChnl1Exit(QLineEdit* edit) {
  // Any edit other than the first two is taken as the result field. The label keeps its old text
  // when BiChannelSlotName fails.
  QLabel* label = edit == edtChnl1 ? lblChnl1Name : edit == edtChnl2 ? lblChnl2Name : lblChnl3Name;
  std::string name;
  if (BiChannelSlotName(FromQ(edit->text()), name)) label->setText(ToQ(name));
}

void TfrmBiChannel::btnOKClick() {
  BiChannelFields f;
  f.Chnl1 = FromQ(edtChnl1->text());
  f.Chnl2 = FromQ(edtChnl2->text());
  f.ChnlResult = FromQ(edtChnlResult->text());
  f.ChanThr = FromQ(edtChanThr->text());
  f.Thr = FromQ(edtThr->text());
  f.Colour1 = colour1_;
  f.Colour2 = colour2_;
  f.ColCircle = colCircle_;
  // A false result from RunBiChannel keeps the dialog open with the entries as typed.
  if (!RunBiChannel(f, DecimalSeparator)) return;
  done(mrOk);
}

void TfrmBiChannel::btnCancelClick() { done(mrCancel); }
void TfrmBiChannel::reject() { btnCancelClick(); }
void TfrmBiChannel::btnHelpClick() { ui().ShowHelpPage("dlgBiChannel.rtf"); }

bool TfrmBiChannel::PickColour(TColor& colour) {
  ColorDialog1->setCurrentColor(ToQColor(colour));
  // The colour dialog is window-modal, so it blocks only this dialog. On Cancel, colour is left
  // unchanged and false is returned.
  ColorDialog1->setWindowModality(Qt::WindowModal);
  if (ColorDialog1->exec() != QDialog::Accepted) return false;
  colour = FromQColor(ColorDialog1->currentColor());
  return true;
}

void TfrmBiChannel::SetFontColour(QPushButton* button, TColor colour) {
  QPalette p = button->palette();
  p.setColor(QPalette::ButtonText, ToQColor(colour));
  button->setPalette(p);
}

void TfrmBiChannel::BitbtnColor1Click() {
  if (PickColour(colour1_)) SetFontColour(BitBtnColor1, colour1_);
}
void TfrmBiChannel::BitBtnColor2Click() {
  if (PickColour(colour2_)) SetFontColour(BitBtnColor2, colour2_);
}
void TfrmBiChannel::BitBtnColCircleClick() {
  // The circle colour is the program's own setting and changes at once.
  if (PickColour(colCircle_)) {
    // Stored before OK, so cancelling the dialog afterwards does not undo it.
    GraphColours[gcEllipse] = colCircle_;
    SetFontColour(BitBtnColCircle, colCircle_);
  }
}

void TfrmBiChannel::keyPressEvent(QKeyEvent* event) {
  // Return and Enter run OK directly, whichever control has focus. Other keys, Esc included, go to
  // QDialog.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    btnOKClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace qn
