/*
 * Builds the chart-style dialog for one slot, loads that slot's current settings through
 * ChartStyleFromSlot and, on OK, hands the edited values back through StoreChartStyle. The
 * constructor lays out the widgets, then FormCreate fills them, and only after that are the change
 * handlers connected. Fields reads the widgets back into a ChartStyleFields, using the position of
 * the checked button in each group. The interpolate checkbox is the one setting written to a
 * global directly, at the moment it is clicked.
 */
#include "graph/fmChartStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/QNTools.h"
#include "engine/QNglobal.h"
#include "graph/ByteLimit.h"
#include "graph/NamedWidgets.h"
#include "platform/Ui.h"
#include "platform/qt/Activation.h"
#include "platform/qt/QtUi.h"

namespace qn {
namespace {

// Adds a named radio button to the given layout, with a tooltip only when a hint is passed.
// Buttons that share one parent box exclude each other, so each group box holds one choice.
QRadioButton* Radio(QWidget* parent, QLayout* layout, const char* name, const char* caption,
                    const char* hint = "") {
  auto* r = new QRadioButton(caption, parent);
  r->setObjectName(name);
  if (*hint) r->setToolTip(hint);
  layout->addWidget(r);
  return r;
}

// The group box owns its vertical layout, and callers reach it through layout() to add buttons.
QGroupBox* Group(QWidget* parent, const char* name, const char* title) {
  auto* g = new QGroupBox(title, parent);
  g->setObjectName(name);
  new QVBoxLayout(g);
  return g;
}

// The combo is editable, so the user may type a value that is not in the list, and currentText
// then returns the typed text.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(true);
  c->addItems(items);
  return c;
}

}  // namespace

TfrmChartStyle::TfrmChartStyle(QWidget* owner, int32_t slot) : QDialog(owner), slot_(slot) {
  setObjectName("frmChartStyle");
  setWindowTitle("Chart Style");
  MarkProgramWindow(this);

  QGroupBox* scale = Group(this, "gbxScale", "Scale");
  rboNormal = Radio(scale, scale->layout(), "rboNormal", "&Normal");
  rboInverted = Radio(scale, scale->layout(), "rboInverted", "&Inverted");
  QGroupBox* style = Group(this, "gbxStyle", "Style");
  rboSolidLine = Radio(style, style->layout(), "rboSolidLine", "&Solid line");
  rboVertBars = Radio(style, style->layout(), "rboVertBars", "&Vert. bars");
  rboDots = Radio(style, style->layout(), "rboDots", "&Dots");
  rboPoints = Radio(style, style->layout(), "rboPoints", "Points");
  QGroupBox* caption = Group(this, "gbxCaption", "Caption");
  // The three caption buttons share this tooltip.
  const char* all = "Concerns all channels";
  rboInvisible = Radio(caption, caption->layout(), "rboInvisible", "Invisibl&e", all);
  rboAtTop = Radio(caption, caption->layout(), "rboAtTop", "At &top", all);
  rboAtBottom = Radio(caption, caption->layout(), "rboAtBottom", "At &bottom", all);
  edtChlCaption = new QLineEdit(caption);
  edtChlCaption->setObjectName("edtChlCaption");
  LimitToBytes(edtChlCaption, kTextFieldBytes);  // bytes of the setup file and the header
  // The caption field is at least as wide as 24 'n' characters in the dialog's font.
  edtChlCaption->setMinimumWidth(fontMetrics().horizontalAdvance(QString(24, QChar('n'))));
  caption->layout()->addWidget(edtChlCaption);

  QGroupBox* cursors = new QGroupBox("Cursors F8F9 ", this);
  cursors->setObjectName("gbxCursors");
  auto* cursorGrid = new QGridLayout(cursors);
  cbxF8len = Combo(cursors, "cbxF8len", {"0", "1", "2", "3", "4", "5", "6", "7", "9"});
  cbxF8Pos = Combo(cursors, "cbxF8Pos", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  cursorGrid->addWidget(new QLabel("Length", cursors), 0, 0);
  cursorGrid->addWidget(cbxF8len, 0, 1);
  cursorGrid->addWidget(new QLabel("Position", cursors), 1, 0);
  cursorGrid->addWidget(cbxF8Pos, 1, 1);

  chxDisplayTimeDate = new QCheckBox("Display date, time", this);
  chxDisplayTimeDate->setObjectName("chxDisplayTimeDate");
  chxInterpolate = new QCheckBox("Interpolate y-values", this);
  chxInterpolate->setObjectName("chxInterpolate");
  chxInterpolate->setToolTip("of F4, F5 cursors");

  lblChgCap1 = new QLabel("Changing the caption does ", this);
  lblChgCap1->setObjectName("lblChgCap1");
  lblChgCap2 = new QLabel("not change the functionality !", this);
  lblChgCap2->setObjectName("lblChgCap2");
  // Cyan background behind the warning that appears once the caption is edited.
  for (QLabel* l : {lblChgCap1, lblChgCap2}) {
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(0, 255, 255));
    l->setPalette(p);
  }
  lblPolyApplied = new QLabel("Polynom is applied to this channel", this);
  lblPolyApplied->setObjectName("lblPolyApplied");
  {
    QPalette p = lblPolyApplied->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 128));
    lblPolyApplied->setPalette(p);
  }
  btnOK = Button(this, "btnOK", "OK");
  btnOK->setDefault(true);
  btnCancel = Button(this, "btnCancel", "Cancel");

  auto* grid = new QGridLayout;
  grid->addWidget(scale, 0, 0);
  grid->addWidget(style, 0, 1);
  grid->addWidget(caption, 1, 0);
  grid->addWidget(cursors, 1, 1);
  grid->addWidget(chxDisplayTimeDate, 2, 0);
  grid->addWidget(chxInterpolate, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lblChgCap1);
  layout->addWidget(lblChgCap2);
  layout->addWidget(lblPolyApplied);
  layout->addLayout(buttons);

  // The fields are filled before the connects below, so setting the stored caption does not fire
  // edtChlCaptionChange and does not show the warning.
  FormCreate();
  connect(edtChlCaption, &QLineEdit::textChanged, this, &TfrmChartStyle::edtChlCaptionChange);
  connect(chxInterpolate, &QCheckBox::clicked, this, &TfrmChartStyle::chxInterpolateClick);
  connect(btnOK, &QPushButton::clicked, this, &TfrmChartStyle::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TfrmChartStyle::btnCancelClick);
}

// Each array's order is the index stored in the fields: scale 0 is normal and 1 inverted; style
// runs from 0 solid line to 3 points; caption is 0 invisible, 1 top, 2 bottom. A negative index
// leaves that group with no button checked.
void TfrmChartStyle::FormCreate() {
  const ChartStyleFields f = ChartStyleFromSlot(slot_);
  QRadioButton* scales[] = {rboNormal, rboInverted};
  QRadioButton* styles[] = {rboSolidLine, rboVertBars, rboDots, rboPoints};
  QRadioButton* captions[] = {rboInvisible, rboAtTop, rboAtBottom};
  if (f.scale >= 0) scales[f.scale]->setChecked(true);
  if (f.style >= 0) styles[f.style]->setChecked(true);
  if (f.captionPos >= 0) captions[f.captionPos]->setChecked(true);
  edtChlCaption->setText(ToQ(f.caption));
  lblChgCap1->hide();
  lblChgCap2->hide();
  // The combos are editable, so a stored value that is missing from the list still shows.
  cbxF8len->setCurrentText(ToQ(f.length));
  cbxF8Pos->setCurrentText(ToQ(f.position));
  chxDisplayTimeDate->setChecked(f.displayTimeDate);
  // polynomApplied only drives this label, and Fields does not read it back.
  lblPolyApplied->setVisible(f.polynomApplied);
  chxInterpolate->setChecked(f.interpolate);
}

// Each loop keeps the index of the checked button. A group with nothing checked leaves its field
// at the ChartStyleFields default.
ChartStyleFields TfrmChartStyle::Fields() const {
  ChartStyleFields f;
  const QRadioButton* scales[] = {rboNormal, rboInverted};
  const QRadioButton* styles[] = {rboSolidLine, rboVertBars, rboDots, rboPoints};
  const QRadioButton* captions[] = {rboInvisible, rboAtTop, rboAtBottom};
  for (int k = 0; k < 2; ++k)
    if (scales[k]->isChecked()) f.scale = k;
  for (int k = 0; k < 4; ++k)
    if (styles[k]->isChecked()) f.style = k;
  for (int k = 0; k < 3; ++k)
    if (captions[k]->isChecked()) f.captionPos = k;
  f.caption = FromQ(edtChlCaption->text());
  f.length = FromQ(cbxF8len->currentText());
  f.position = FromQ(cbxF8Pos->currentText());
  f.displayTimeDate = chxDisplayTimeDate->isChecked();
  f.interpolate = chxInterpolate->isChecked();
  return f;
}

void TfrmChartStyle::btnOKClick() {
  // When StoreChartStyle returns false the dialog stays open with the edits in place.
  if (StoreChartStyle(Fields(), slot_)) done(mrOk);
}

void TfrmChartStyle::btnCancelClick() { done(mrCancel); }
// Esc and the window's close button arrive here, so every way of leaving other than OK ends with
// mrCancel.
void TfrmChartStyle::reject() { btnCancelClick(); }

void TfrmChartStyle::edtChlCaptionChange() {
  lblChgCap1->show();
  lblChgCap2->show();
}

// The setting takes effect at once, before OK, and Cancel does not restore the previous value.
void TfrmChartStyle::chxInterpolateClick() { InterpolateCursorValues = chxInterpolate->isChecked(); }

void TfrmChartStyle::keyPressEvent(QKeyEvent* e) {
  // Return or Enter runs OK from any focused widget, including the caption edit and the editable
  // combos, instead of the default-button handling.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    btnOKClick();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace qn
