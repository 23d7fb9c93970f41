#pragma once
// One way to run a modal dialog: modal to its owner's window only, so the
// help viewer (a window of its own) stays usable while the dialog is up.

#include <QDialog>
#include <QWidget>

namespace qn {

// Makes dlg modal to owner's window (to nothing else). Call before showing it.
void OwnDialog(QDialog& dlg, QWidget* owner);

// Runs a dialog that lives on between runs: it is lent to owner's window
// for the run, modal to it, and given back to the owner it had afterwards,
// so it never goes down with a window that borrowed it.
int RunKeptDialog(QDialog& dlg, QWidget* owner);

// Creates a Dialog owned by owner, points global at it while it runs,
// lets setup prepare it, shows it modally, and frees it. Answers its
// modal result.
template <class Dialog, class Setup>
int RunDialog(QWidget* owner, Dialog*& global, Setup&& setup) {
  Dialog dlg(owner);
  OwnDialog(dlg, owner);
  struct Clear {
    Dialog*& g;
    ~Clear() { g = nullptr; }
  } clear{global};
  global = &dlg;
  setup(dlg);
  return dlg.exec();
}

template <class Dialog>
int RunDialog(QWidget* owner, Dialog*& global) {
  return RunDialog(owner, global, [](Dialog&) {});
}

// For a dialog the program names no global for.
template <class Dialog, class Setup>
int RunDialog(QWidget* owner, Setup&& setup) {
  Dialog* none = nullptr;
  return RunDialog(owner, none, static_cast<Setup&&>(setup));
}

}  // namespace qn
