/*
 * Keeps menus as trees of items behind HMENU handles, each handle being a pointer to its MenuData.
 * A CMenu owns the tree it loaded or created and keeps one wrapper per popup node it hands out.
 * Items are found by position at one level or by command anywhere below. TrackPopupMenu shows the
 * tree through the chooser set by SetMenuChooser, or else as a QMenu, and then either returns the
 * chosen command or posts it to the owner as WM_COMMAND.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QWindow>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"
#include "platform/ui/program_resources.h"
#include "platform/ui/window/internal/nested_loops.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/wnd.h"

namespace orvo::ui {

// A popup item owns its sub-menu outright, and its id stays 0.
struct MenuItem {
  UINT id = 0;
  std::wstring text;
  UINT flags = 0;  // MF_CHECKED, MF_SEPARATOR, MF_POPUP
  std::unique_ptr<MenuData> popup;
};

struct MenuData {
  std::vector<MenuItem> items;
};

namespace {

// In the code shown, this guards only the chooser; the menu trees take no lock.
orvo::platform::Mutex g_mutex;
MenuChooser g_chooser GUARDED_BY(g_mutex);

struct Found {
  MenuData* menu = nullptr;
  std::size_t index = 0;
  // Valid only while the item list is unchanged, since an insert or erase moves the items.
  MenuItem* item() const { return menu ? &menu->items[index] : nullptr; }
};

// By position in `menu` itself; by command in `menu` and its sub-menus.
Found FindItem(MenuData* menu, UINT item, UINT flags) {
  if (!menu) return {};
  // By position only the given level is searched. By command, a depth-first walk returns the first
  // match, and popup items and separators never match themselves.
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? Found{menu, item} : Found{};
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& entry = menu->items[i];
    if (entry.popup) {
      if (Found inner = FindItem(entry.popup.get(), item, flags); inner.menu) return inner;
    } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
      return {menu, i};
    }
  }
  return {};
}

MenuItem MakeItem(UINT flags, UINT_PTR id, LPCWSTR text) {
  MenuItem item;
  // Only the checked and separator bits are kept from the flags; a separator gets no id.
  item.flags = flags & (MF_CHECKED | MF_SEPARATOR);
  if (flags & MF_POPUP) {
    item.flags |= MF_POPUP;
    item.popup = std::make_unique<MenuData>();
    // A popup passed as a handle has its tree moved into the new item, which leaves the passed
    // MenuData moved-from; a null handle gives an empty popup.
    if (const HMENU given = reinterpret_cast<HMENU>(id)) *item.popup = std::move(*reinterpret_cast<MenuData*>(given));
  } else if (!(flags & MF_SEPARATOR)) {
    item.id = static_cast<UINT>(id);
  }
  if (text) item.text = text;
  return item;
}

// Builds the items of one level from a table; returns the index after them.
std::size_t BuildFromTemplate(MenuData& menu, const MenuItemTemplate* items, std::size_t count, std::size_t at) {
  // Reads one level until its end marker or the table's end. A popup entry recurses into the
  // entries that follow for its sub-menu, then steps past that sub-menu's marker. For example,
  // popup, A, end, B gives a popup holding A, followed by B at the same level.
  while (at < count && items[at].id != kMenuPopupEnd) {
    const MenuItemTemplate& entry = items[at++];
    MenuItem item = MakeItem(entry.flags & ~MF_POPUP, entry.id, entry.text);
    if (entry.flags & MF_POPUP) {
      item.flags |= MF_POPUP;
      item.id = 0;
      item.popup = std::make_unique<MenuData>();
      at = BuildFromTemplate(*item.popup, items, count, at);
      if (at < count) ++at;  // the popup's end marker
    }
    menu.items.push_back(std::move(item));
  }
  return at;
}

std::vector<MenuChoiceItem> Describe(const MenuData& menu) {
  std::vector<MenuChoiceItem> out;
  for (const MenuItem& item : menu.items) {
    MenuChoiceItem d;
    d.id = item.id;
    d.text = item.text;
    d.separator = (item.flags & MF_SEPARATOR) != 0;
    d.checked = (item.flags & MF_CHECKED) != 0;
    if (item.popup) d.popup = Describe(*item.popup);
    out.push_back(std::move(d));
  }
  return out;
}

void FillQMenu(QMenu& target, const MenuData& menu) {
  for (const MenuItem& item : menu.items) {
    // "&" marks the mnemonic in both worlds.
    const QString text = QString::fromStdWString(item.text);
    if (item.flags & MF_SEPARATOR) {
      target.addSeparator();
    } else if (item.popup) {
      FillQMenu(*target.addMenu(text), *item.popup);
    } else {
      QAction* action = target.addAction(text);
      // The command id rides on the action's data, so the chosen action gives it back after exec.
      action->setData(item.id);
      if (item.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
  }
}

// Runs the real menu; the id chosen or 0.
UINT RunQMenu(const MenuData& data, HWND owner, POINT at) {
  // The menu lives on this frame without a Qt parent, so that a message
  // served inside its loop may destroy the owner without taking the menu
  // along; the owner is only its transient parent.
  QMenu menu;
  FillQMenu(menu, data);
  if (CWnd* parent = CWnd::FromHandle(owner); parent && parent->widget()) {
    // Creating the native window first means windowHandle() is not null when the transient parent
    // is set.
    menu.winId();
    if (QWindow* ownerWindow = parent->widget()->window()->windowHandle())
      menu.windowHandle()->setTransientParent(ownerWindow);
  }
  QAction* chosen = menu.exec(QPoint(at.x, at.y));
  return chosen ? chosen->data().toUInt() : 0;
}

}  // namespace

void SetMenuChooser(MenuChooser chooser) {
  orvo::platform::MutexLock lock(g_mutex);
  g_chooser = std::move(chooser);
}

const MenuTemplate* FindMenuTemplate(UINT id) {
  // Looks up the menu resource in the program of the current instance handle; with no program or
  // no resources the result is null.
  const auto* program = orvo::platform::FromHandle(AfxGetInstanceHandle());
  const auto* resources = program ? program->program : nullptr;
  if (!resources) return nullptr;
  for (std::size_t i = 0; i < resources->menuCount; ++i)
    if (resources->menus[i].id == id) return &resources->menus[i];
  return nullptr;
}

}  // namespace orvo::ui

using orvo::ui::MenuData;

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

MenuData* CMenu::Data() const { return reinterpret_cast<MenuData*>(m_hMenu); }

BOOL CMenu::LoadMenu(UINT resourceId) {
  const orvo::ui::MenuTemplate* menu = orvo::ui::FindMenuTemplate(resourceId);
  // Fails on an unknown id, and on a CMenu that already holds a menu, leaving that menu as it was.
  if (!menu || m_hMenu) return FALSE;
  owned_ = std::make_unique<MenuData>();
  orvo::ui::BuildFromTemplate(*owned_, menu->items, menu->count, 0);
  m_hMenu = reinterpret_cast<HMENU>(owned_.get());
  return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
  if (m_hMenu) return FALSE;
  owned_ = std::make_unique<MenuData>();
  m_hMenu = reinterpret_cast<HMENU>(owned_.get());
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Drops the sub-menu wrappers along with the tree they point into. A wrapper from GetSubMenu has
  // no owned_, so destroying it only forgets its handle.
  subMenus_.clear();
  owned_.reset();
  m_hMenu = nullptr;
  return TRUE;
}

CMenu* CMenu::GetSubMenu(int position) {
  MenuData* menu = Data();
  if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) return nullptr;
  MenuData* popup = menu->items[position].popup.get();
  if (!popup) return nullptr;
  // One wrapper per popup node, so repeated calls return the same CMenu; it lives until this CMenu
  // deletes or modifies that item or is destroyed.
  auto& sub = subMenus_[popup];
  if (!sub) {
    sub = std::make_unique<CMenu>();
    sub->m_hMenu = reinterpret_cast<HMENU>(popup);
  }
  return sub.get();
}

int CMenu::GetMenuItemCount() const { return Data() ? static_cast<int>(Data()->items.size()) : -1; }

UINT CMenu::GetMenuItemID(int position) const {
  const MenuData* menu = Data();
  // Gives (UINT)-1 for a bad position or a popup, and 0 for a separator.
  if (!menu || position < 0 || static_cast<std::size_t>(position) >= menu->items.size()) return static_cast<UINT>(-1);
  const auto& item = menu->items[position];
  if (item.popup) return static_cast<UINT>(-1);
  return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  const orvo::ui::Found found = orvo::ui::FindItem(Data(), item, flags);
  text = found.menu ? found.item()->text.c_str() : L"";
  return text.GetLength();
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCWSTR text) {
  MenuData* menu = Data();
  if (!menu) return FALSE;
  menu->items.push_back(orvo::ui::MakeItem(flags, id, text));
  return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  MenuData* menu = Data();
  if (!menu) return FALSE;
  orvo::ui::Found found = orvo::ui::FindItem(menu, position, flags);
  // A position or command that is not found appends at the end of this menu. A command found in a
  // sub-menu inserts before that item, inside the sub-menu.
  if (!found.menu) found = {menu, menu->items.size()};
  found.menu->items.insert(found.menu->items.begin() + static_cast<std::ptrdiff_t>(found.index),
                           orvo::ui::MakeItem(flags & ~MF_BYPOSITION, id, text));
  return TRUE;
}

BOOL CMenu::DeleteMenu(UINT item, UINT flags) {
  const orvo::ui::Found found = orvo::ui::FindItem(Data(), item, flags);
  if (!found.menu) return FALSE;
  // Drops the wrapper of a deleted popup before the erase frees its tree.
  if (MenuData* popup = found.item()->popup.get()) subMenus_.erase(popup);
  found.menu->items.erase(found.menu->items.begin() + static_cast<std::ptrdiff_t>(found.index));
  return TRUE;
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT_PTR id, LPCWSTR text) {
  const orvo::ui::Found found = orvo::ui::FindItem(Data(), item, flags);
  if (!found.menu) return FALSE;
  orvo::ui::MenuItem& entry = *found.item();
  if (entry.popup) subMenus_.erase(entry.popup.get());
  // The item is replaced whole: a popup's sub-tree is freed, and the check state is lost unless
  // the flags carry it again.
  entry = orvo::ui::MakeItem(flags & ~MF_BYPOSITION, id, text);
  return TRUE;
}

DWORD CMenu::CheckMenuItem(UINT item, UINT flags) {
  const orvo::ui::Found found = orvo::ui::FindItem(Data(), item, flags);
  if (!found.menu) return MENU_ITEM_NOT_FOUND;
  UINT& state = found.item()->flags;
  const DWORD previous = state & MF_CHECKED;
  // Only MF_CHECKED is taken from flags; the previous check bit is returned.
  state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  const orvo::ui::Found found = orvo::ui::FindItem(Data(), item, flags);
  return found.menu ? found.item()->flags : static_cast<UINT>(-1);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) {
  const MenuData* menu = Data();
  if (!menu) return FALSE;
  // Only the handle is kept: the owner may be destroyed while the menu runs.
  const HWND ownerHandle = owner ? owner->GetSafeHwnd() : nullptr;
  orvo::ui::MenuChooser chooser;
  {
    orvo::platform::MutexLock lock(orvo::ui::g_mutex);
    // The chooser is copied under the lock and called outside it, so a slow chooser does not hold
    // the mutex.
    chooser = orvo::ui::g_chooser;
  }
  UINT chosen = 0;
  {
    orvo::ui::NestedLoopScope nested;
    if (chooser) {
      orvo::ui::MenuChoice choice;
      choice.owner = ownerHandle;
      choice.screenPoint = POINT{x, y};
      choice.flags = flags;
      choice.items = orvo::ui::Describe(*menu);
      chosen = chooser(choice);
    } else {
      chosen = orvo::ui::RunQMenu(*menu, ownerHandle, POINT{x, y});
    }
  }
  // With TPM_RETURNCMD the chosen id (0 for none) is the result, and nothing is posted.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen == 0) return FALSE;
  // A choice with no owner succeeds with nothing posted.
  if (!ownerHandle) return TRUE;
  // A command that cannot be posted (the owner is gone, the queue is full)
  // is a failure, the error saying which, never a success that never comes.
  if (PostMessageW(ownerHandle, WM_COMMAND, chosen, 0)) return TRUE;
  // Only a full queue is logged; any other failure to post returns FALSE without a message.
  if (GetLastError() == ERROR_NOT_ENOUGH_QUOTA) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Menu",
                             L"the chosen command " + std::to_wstring(chosen) + L" is lost: the posted queue is full");
  }
  return FALSE;
}
