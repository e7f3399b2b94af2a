// Popup menus: menus loaded from the program's menu tables or built at
// run time, edited by position or by command, and tracked at a screen
// point. The chosen item arrives at the owner as a posted WM_COMMAND (its
// id in wParam, lParam 0), so the owner's handler runs after the menu's
// loop has ended. Tests install a chooser in place of the real menu.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CWnd;

struct HMENU__;
using HMENU = HMENU__*;

// Item flags (InsertMenu, ModifyMenu, AppendMenu, DeleteMenu, CheckMenuItem).
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYPOSITION = 0x0400;
// TrackPopupMenu flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;
// CheckMenuItem's answer for an item it did not find.
constexpr DWORD MENU_ITEM_NOT_FOUND = 0xFFFFFFFF;

namespace orvo::ui {

// One item of a menu table: a command (text and id), a separator, or
// (MF_POPUP) the start of a popup whose items follow until an item with
// the id kMenuPopupEnd.
struct MenuItemTemplate {
  UINT id;
  const wchar_t* text;
  UINT flags;
};
constexpr UINT kMenuPopupEnd = 0xFFFFFFFF;

// A menu resource: its top-level items (normally popups), in order.
struct MenuTemplate {
  UINT id;
  const MenuItemTemplate* items;
  std::size_t count;
};

const MenuTemplate* FindMenuTemplate(UINT id);

// What a chooser sees of a tracked menu.
struct MenuChoiceItem {
  UINT id = 0;
  std::wstring text;
  bool separator = false;
  bool checked = false;
  std::vector<MenuChoiceItem> popup;  // items of a sub-menu
};
struct MenuChoice {
  HWND owner = nullptr;
  POINT screenPoint{};
  UINT flags = 0;
  std::vector<MenuChoiceItem> items;
};
// Replaces the menu: returns the id chosen, 0 for none. Null restores real
// menus.
using MenuChooser = std::function<UINT(const MenuChoice&)>;
void SetMenuChooser(MenuChooser chooser);

struct MenuData;

}  // namespace orvo::ui

// A menu object. It owns its menu when it created or loaded it (until
// DestroyMenu or its end); GetSubMenu answers objects that belong to it.
class CMenu {
 public:
  CMenu();
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }

  BOOL LoadMenu(UINT resourceId);
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();
  // The popup at `position`; null when that item is no popup. The object
  // belongs to this menu.
  CMenu* GetSubMenu(int position);

  int GetMenuItemCount() const;
  // The command of the item at `position`; -1 for a popup or no item, 0 for
  // a separator.
  UINT GetMenuItemID(int position) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  // Inserts before the item named by `position` (by position or by
  // command); at the end when that item does not exist.
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL DeleteMenu(UINT item, UINT flags);
  BOOL RemoveMenu(UINT item, UINT flags) { return DeleteMenu(item, flags); }
  // Gives the item a new id, text and check state.
  BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  // The previous check state (MF_CHECKED or MF_UNCHECKED), or
  // MENU_ITEM_NOT_FOUND.
  DWORD CheckMenuItem(UINT item, UINT flags);
  UINT GetMenuState(UINT item, UINT flags) const;

  // Shows the menu at a screen point and runs it in a nested loop. The
  // chosen id is posted to `owner` as WM_COMMAND; with TPM_RETURNCMD it is
  // returned instead and nothing is posted. Without TPM_RETURNCMD: TRUE
  // when an item was chosen and its command posted; FALSE when nothing was
  // chosen or the command could not be posted (the owner is gone, the
  // posted queue is full: GetLastError says which).
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT unusedRect = nullptr);

 private:
  orvo::ui::MenuData* Data() const;
  std::unique_ptr<orvo::ui::MenuData> owned_;
  std::map<orvo::ui::MenuData*, std::unique_ptr<CMenu>> subMenus_;
};
