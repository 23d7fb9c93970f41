/*
 * Builds the polynomial dialog for the active slot: one edit per coefficient, placed from a fixed
 * table, plus Reset, Apply Polynom, OK, Cancel and Help, with a formula picture painted near the
 * top left. The constructor fills the edits from the active slot's record. The buttons read them
 * back through Fields and pass them, with the slot and the decimal separator, to the storing and
 * OK routines. The global pointer is set only once the picture has loaded, so after a failed load
 * Created stays false and the window is not registered.
 */
#include "graph/fmPolynom.h"

#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "engine/QNSlot.h"
#include "engine/QNglobal.h"
#include "platform/Regional.h"
#include "platform/Ui.h"
#include "platform/qt/QtUi.h"

namespace qn {

TfrmPolynom* frmPolynom = nullptr;

namespace {

// Places a captioned control at its designed spot, never narrower than its
// caption. Edits keep their designed size: an edit's size hint is far wider
// than the numbers they hold and would cover the next column.
template <typename T>
T* Place(T* w, const char* name, int left, int top, int width, int height) {
  w->setObjectName(name);
  // The width grows to fit the caption, while the height stays as designed; for example, a 49-wide
  // button whose caption hints 60 ends up 60 wide.
  w->setGeometry(left, top, std::max(width, w->sizeHint().width()), height);
  return w;
}

// labelLeft is the label's x only; the constructor derives the label's y from top.
struct EditPlace {
  const char* label;
  int left, top, labelLeft;
};

// In the order of kPolyEditNames.
constexpr EditPlace kPlaces[kPolyCoefficientCount] = {
    {"&A", 56, 168, 32},   {"&C", 160, 168, 144}, {"&E", 264, 168, 248}, {"&G", 368, 168, 352},
    {"&I", 472, 168, 456}, {"&K", 576, 168, 560}, {"&B", 160, 216, 144}, {"&D", 264, 216, 248},
    {"&F", 368, 216, 352}, {"&H", 472, 216, 456}, {"&J", 576, 216, 560},
};

}  // namespace

TfrmPolynom::TfrmPolynom(QWidget* owner) : QDialog(owner) {
  setObjectName("TfrmPolynom");
  setWindowTitle(ToQ(PolynomCaption(ActiveSlot)));
  resize(696, 480);

  for (int i = 0; i < kPolyCoefficientCount; ++i) {
    const EditPlace& p = kPlaces[i];
    auto* e = new QLineEdit(this);
    e->setObjectName(kPolyEditNames[i]);
    e->setGeometry(p.left, p.top, 57, 21);
    CoefficientEdits[i] = e;
    auto* l = new QLabel(p.label, this);
    l->setObjectName(QString("Label%1").arg(i + 1));
    // As the buddy, the label's & letter moves focus to its edit.
    l->setBuddy(e);
    l->adjustSize();
    // The label is centred on the 21-high edit; for example, a 16-high label at top 168 lands at
    // 170, so its middle (178) matches the edit's middle (178.5).
    l->move(p.labelLeft, p.top + 8 - l->height() / 2 + 2);
  }
  Edit7 = new QLineEdit("1", this);
  Edit7->setObjectName("Edit7");
  Edit7->setGeometry(88, 216, 25, 21);
  Edit7->setEnabled(false);
  btnReset = Place(new QPushButton("Reset", this), "btnReset", 48, 248, 49, 25);
  btnReset->setToolTip("Set Coefficients to 0, 0,0 ...");
  // Without auto-default, focusing Reset does not make Enter press it, so Enter keeps going to OK.
  btnReset->setAutoDefault(false);
  chkApplyPolynom = Place(new QCheckBox("Apply Polynom", this), "chkApplyPolynom", 184, 256, 97, 17);
  btnOk = Place(new QPushButton("OK", this), "btnOk", 80, 320, 75, 25);
  btnOk->setDefault(true);
  btnCancel = Place(new QPushButton("Cancel", this), "btnCancel", 264, 320, 75, 25);
  btnCancel->setAutoDefault(false);
  btnHelp = Place(new QPushButton("Help", this), "btnHelp", 448, 320, 75, 25);
  btnHelp->setAutoDefault(false);

  connect(btnOk, &QPushButton::clicked, this, &TfrmPolynom::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmPolynom::btnCancelClick);
  connect(btnHelp, &QPushButton::clicked, this, &TfrmPolynom::btnHelpClick);
  connect(btnReset, &QPushButton::clicked, this, &TfrmPolynom::btnResetClick);
  connect(chkApplyPolynom, &QCheckBox::clicked, this, &TfrmPolynom::chkApplyPolynomClick);

  const std::string file = HelpDir + "poly.bmp";
  QImageReader reader(ToQ(file));
  picture_ = reader.read();
  // The edits are filled before the picture is checked, so they hold values even when loading
  // fails; ValidSlot guards the SlotRecs index.
  if (ValidSlot(ActiveSlot)) Show(PolynomFieldsOf(SlotRecs[ActiveSlot], DecimalSeparator));
  if (picture_.isNull()) {
    // The user is told the file path and the reader's reason; the return skips setting created_
    // and frmPolynom.
    ui().IoError(file, FromQ(reader.errorString()));
    return;
  }
  created_ = true;
  frmPolynom = this;
}

TfrmPolynom::~TfrmPolynom() {
  if (frmPolynom == this) frmPolynom = nullptr;
}

void TfrmPolynom::Show(const PolynomFields& f) {
  for (int i = 0; i < kPolyCoefficientCount; ++i) CoefficientEdits[i]->setText(ToQ(f.Coeff[i]));
  chkApplyPolynom->setChecked(f.Apply);
}

PolynomFields TfrmPolynom::Fields() const {
  PolynomFields f;
  for (int i = 0; i < kPolyCoefficientCount; ++i) f.Coeff[i] = FromQ(CoefficientEdits[i]->text());
  f.Apply = chkApplyPolynom->isChecked();
  return f;
}

// Returns StorePolynom's result; btnResetClick ignores it.
bool TfrmPolynom::StoreCoefficients() { return StorePolynom(Fields(), ActiveSlot, DecimalSeparator); }

void TfrmPolynom::btnOkClick() {
  // On a false result the dialog stays open with the user's entries.
  if (!RunPolynomOk(Fields(), ActiveSlot, DecimalSeparator)) return;
  done(mrOk);
}

void TfrmPolynom::btnCancelClick() { done(mrCancel); }
// Escape and the close box both go through Cancel, so every dismissal ends with mrCancel.
void TfrmPolynom::reject() { btnCancelClick(); }

void TfrmPolynom::chkApplyPolynomClick() {
  // The tick is written into the slot record at once, without waiting for OK; an invalid slot is
  // left untouched.
  if (ValidSlot(ActiveSlot)) SlotRecs[ActiveSlot].bApplyPolynom = chkApplyPolynom->isChecked() ? 1 : 0;
}

void TfrmPolynom::btnResetClick() {
  Show(ResetPolynomFields());
  // The order matters: the edits are reset first, so StoreCoefficients reads the reset values back
  // and stores them.
  if (ValidSlot(ActiveSlot)) SlotRecs[ActiveSlot].bApplyPolynom = 0;
  StoreCoefficients();
}

void TfrmPolynom::btnHelpClick() { ui().ShowHelpPage("dlgPolynom.rtf"); }

void TfrmPolynom::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  // The picture is drawn after the base paint so that it lies over the dialog's background.
  painter.drawImage(20, 20, picture_);
}

}  // namespace qn
