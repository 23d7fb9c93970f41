#pragma once
// Event hooks of the dialog controls that Qt does not offer as signals in the
// form the dialog needs them.

#include <Qt>
#include <functional>

class QWidget;

namespace qn {

// Runs onExit when the focus leaves control for another control of the same
// window (Tab, Backtab, a mouse click or a programmatic move), after the
// control has finished its own focus-out handling. A window losing
// activation or a popup opening does not count.
void OnExit(QWidget* control, std::function<void()> onExit);

// Runs handler for the Return and Enter keys in control; the key then does
// not reach the dialog's default button.
void OnEnterKey(QWidget* control, std::function<void()> handler);

void OnDoubleClick(QWidget* control, std::function<void()> handler);

// Runs handler when any mouse button is pressed over control.
void OnMouseDown(QWidget* control, std::function<void(Qt::MouseButton)> handler);

}  // namespace qn
