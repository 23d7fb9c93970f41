#pragma once
// The graph window's menu bar as one table: every menu, submenu and item
// with its name, caption, shortcut, hint, state at creation and handler.
// The bar is built from it and its handlers bound from it.

#include <cstdint>
#include <span>
#include <string_view>

namespace qn {

class TForm3;

enum class MenuRow : uint8_t {
  Menu,     // a menu of the bar
  SubMenu,  // a submenu of the last menu
  Item,     // an item of the last menu
  SubItem,  // an item of the last submenu
};

enum MenuState : uint8_t {
  msNone = 0,
  msCheckable = 1,
  msChecked = 2,
  msHidden = 4,
  msDisabled = 8,
};

struct MenuEntry {
  MenuRow row;
  const char* name;           // objectName
  const char* caption;        // text with its accelerator
  const char* shortcut;       // portable key text ("F1", "Shift+F3", "Ctrl+M", "Q"), empty for none
  const char* hint;           // status tip and tool tip, empty for none
  uint8_t state;              // MenuState bits at creation
  void (TForm3::*handler)();  // nullptr: the item does nothing
};

// Every row in menu order.
std::span<const MenuEntry> GraphMenuTable();

// The row of an item, submenu or menu, or nullptr.
const MenuEntry* FindMenuEntry(std::string_view name);

}  // namespace qn
