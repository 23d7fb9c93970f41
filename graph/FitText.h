#pragma once
// Controls placed at fixed pixels for another font: widened, from their
// left edge, until their caption shows in full at the font they have.

class QWidget;

namespace qn {

// Every label, check box, radio button, push button and date or time picker
// under root that is narrower than its text.
void WidenToText(QWidget* root);

}  // namespace qn
