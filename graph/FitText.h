#pragma once
// Controls placed at fixed pixels for another font: widened, from their
// left edge, until their caption shows in full at the font they have.

class QLineEdit;
class QString;
class QWidget;

namespace qn {

// Every label, check box, radio button, push button, list box and date or
// time picker under root that is narrower than its text (a list box than its
// widest item).
void WidenToText(QWidget* root);

// A box (group box, panel) that a widened control has outgrown grows to
// hold every visible control in it with margin pixels to spare.
void GrowToHold(QWidget* box, int margin);

// A control that a grown neighbour on its left now reaches moves right to
// keep gap pixels after it.
void KeepRightOf(QWidget* control, const QWidget* neighbour, int gap);

// A label widened to its text that now reaches the control it names, on its
// right, moves left to keep gap pixels before it (never past its parent's
// left edge); a label that fits stays where it was placed.
void KeepLeftOf(QWidget* label, const QWidget* control, int gap);

// The longest general text of a number: a sign, "0.0000" and 15 digits.
inline constexpr const char* kWidestGeneralNumber = "-0.0000123456789012345";

// The width at which edit shows text in full at its font.
int EditWidthFor(const QLineEdit* edit, const QString& text);

}  // namespace qn
