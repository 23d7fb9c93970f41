// The graph window's menu bar, built and bound from its table.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <stdexcept>
#include <string>

#include "graph/GraphMenu.h"
#include "graph/Unit3.h"

namespace qn {
namespace {

void SetHint(QAction* a, const char* hint) {
  if (!*hint) return;
  a->setStatusTip(hint);
  a->setToolTip(hint);
}

// Each flag only moves the action away from QAction's defaults, so a zero state leaves it enabled,
// visible and not checkable; checkable is set before checked because Qt ignores setChecked on an
// action that is not checkable.
void SetState(QAction* a, uint8_t state) {
  if (state & msCheckable) a->setCheckable(true);
  if (state & msChecked) a->setChecked(true);
  if (state & msHidden) a->setVisible(false);
  if (state & msDisabled) a->setEnabled(false);
}

QMenu* NewMenu(QWidget* parent, const MenuEntry& e) {
  auto* m = new QMenu(e.caption, parent);
  m->setObjectName(e.name);
  // The menu action gets the entry's name as well, so MenuItem's recursive findChild reaches menu
  // rows as well as items.
  m->menuAction()->setObjectName(e.name);
  m->setToolTipsVisible(true);
  return m;
}

}  // namespace

void TForm3::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");

  QMenu* menu = nullptr;
  QMenu* sub = nullptr;
  // Rows are read in table order: a Menu row opens a new top menu and ends the current submenu, a
  // SubMenu goes into the last menu, an Item into the last menu and a SubItem into the last
  // submenu, so each row must follow the menu it belongs to.
  for (const MenuEntry& e : GraphMenuTable()) {
    QAction* a = nullptr;
    switch (e.row) {
      case MenuRow::Menu:
        menu = NewMenu(this, e);
        sub = nullptr;
        bar->addMenu(menu);
        a = menu->menuAction();
        break;
      case MenuRow::SubMenu:
        sub = NewMenu(menu, e);
        menu->addMenu(sub);
        a = sub->menuAction();
        break;
      case MenuRow::Item:
      case MenuRow::SubItem:
        a = (e.row == MenuRow::Item ? menu : sub)->addAction(e.caption);
        a->setObjectName(e.name);
        // PortableText reads strings such as "Ctrl+F6" the same way on every platform.
        if (*e.shortcut) a->setShortcut(QKeySequence::fromString(e.shortcut, QKeySequence::PortableText));
        break;
    }
    SetHint(a, e.hint);
    SetState(a, e.state);
    if (e.handler) {
      auto handler = e.handler;
      // The member-function pointer is copied into the lambda and called on this form each time
      // the action triggers.
      connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
  }

  // The speed buttons run the x-Zoom items they stand for.
  connect(spdCtrlF6, &QToolButton::clicked, MenuItem("mniCursintoBorders"), &QAction::trigger);
  connect(spdShF3, &QToolButton::clicked, MenuItem("mniBordersaroundCurs"), &QAction::trigger);
}

// What every new window sets, whatever the last one left.
void TForm3::MenuStart() {
  const bool severalChannels = ChannelCount > 1;
  // These items are set on every new window, so a state left by an earlier window never carries
  // over.
  for (const char* name : {"mniSIAdjustment", "mniPlotchnlchnl", "mniInterChannel"})
    MenuItem(name)->setEnabled(severalChannels);
}

QAction* TForm3::MenuItem(const char* name) const {
  // Only names in the menu table count; any other name throws logic_error instead of returning
  // null, so callers use the result without checking it.
  QAction* a = FindMenuEntry(name) ? findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
  if (!a) throw std::logic_error(std::string("no menu item ") + name);
  return a;
}

}  // namespace qn
