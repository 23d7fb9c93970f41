#pragma once
// One way to run a modal dialog: modal to its owner's window only, so the
// help viewer (a window of its own) stays usable while the dialog is up.

#include <QDialog>
#include <QWidget>
#include <type_traits>

namespace qn {

// Makes dlg modal to owner's window (to nothing else), above the help
// viewer. Call before showing it.
void OwnDialog(QDialog& dlg, QWidget* owner);

// Runs a dialog that lives on between runs: it is lent to owner's window
// for the run, modal to it, and given back to the owner it had afterwards,
// so it never goes down with a window that borrowed it.
int RunKeptDialog(QDialog& dlg, QWidget* owner);

// Answered when setup declines to show the dialog.
inline constexpr int kDialogNotShown = -1;

// Creates Dialog(owner, args...), points global at it while it runs (what
// global held before comes back after, so a start-up instance stays where
// it was), lets setup prepare it, shows it modally, lets finish read it,
// and frees it. A setup that answers false keeps the dialog from showing.
// Answers its modal result.
template <class Dialog, class Setup, class Finish, class... Args>
int RunDialog(QWidget* owner, Dialog*& global, Setup&& setup, Finish&& finish, Args&&... args) {
  Dialog* const before = global;
  Dialog dlg(owner, static_cast<Args&&>(args)...);
  OwnDialog(dlg, owner);
  struct Restore {
    Dialog*& g;
    Dialog* before;
    ~Restore() { g = before; }
  } restore{global, before};
  global = &dlg;
  if constexpr (std::is_same_v<decltype(setup(dlg)), bool>) {
    if (!setup(dlg)) return kDialogNotShown;
  } else {
    setup(dlg);
  }
  const int result = dlg.exec();
  finish(dlg, result);
  return result;
}

template <class Dialog, class Setup>
int RunDialog(QWidget* owner, Dialog*& global, Setup&& setup) {
  return RunDialog(owner, global, static_cast<Setup&&>(setup), [](Dialog&, int) {});
}

template <class Dialog>
int RunDialog(QWidget* owner, Dialog*& global) {
  return RunDialog(owner, global, [](Dialog&) {});
}

// For a dialog the program names no global for.
template <class Dialog, class Setup, class Finish, class... Args>
int RunOwnedDialog(QWidget* owner, Setup&& setup, Finish&& finish, Args&&... args) {
  Dialog* none = nullptr;
  return RunDialog(owner, none, static_cast<Setup&&>(setup), static_cast<Finish&&>(finish),
                   static_cast<Args&&>(args)...);
}

template <class Dialog, class Setup>
int RunDialog(QWidget* owner, Setup&& setup) {
  return RunOwnedDialog<Dialog>(owner, static_cast<Setup&&>(setup), [](Dialog&, int) {});
}

}  // namespace qn
