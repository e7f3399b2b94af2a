// Popup menus: tables, editing, the chosen command as WM_COMMAND, and a
// real menu whose owner is destroyed while it runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <memory>

#include "platform/base/resources.h"
#include "platform/ui/menu.h"
#include "platform/ui/program_resources.h"
#include "rigs/test_window.h"
#include "tests/support/full_posted_queue.h"
#include "tests/support/menu_chooser.h"

using orvo::test::TestWindow;
using orvo::ui::MenuChoice;
using orvo::ui::MenuItemTemplate;

namespace {

constexpr UINT kMenuId = 77;
constexpr UINT WM_MARKER = WM_USER + 9;
constexpr UINT kEnd = orvo::ui::kMenuPopupEnd;

const MenuItemTemplate kItems[] = {
    {0, L"FIRST", MF_POPUP},  {1, L"One", 0},           {kEnd, nullptr, 0},
    {0, L"SECOND", MF_POPUP}, {10, L"Ten", MF_CHECKED}, {0, nullptr, MF_SEPARATOR},
    {11, L"Eleven", 0},       {0, L"Inner", MF_POPUP},  {12, L"Twelve", 0},
    {kEnd, nullptr, 0},       {kEnd, nullptr, 0},
};
const orvo::ui::MenuTemplate kMenus[] = {{kMenuId, kItems, std::size(kItems)}};
const orvo::platform::ProgramResources kResources{nullptr, 0, nullptr, 0, nullptr, 0, kMenus, std::size(kMenus)};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = orvo::platform::FromHandle(AfxGetInstanceHandle());
    orvo::platform::RegisterProgramModule(previous_->strings, &kResources);
  }
  void TearDown() override {
    orvo::test::InstallDefaultMenuChooser();
    orvo::platform::RegisterProgramModule(previous_->strings, previous_->program);
  }
  // Posts a marker behind whatever the menu posted and waits for it, so
  // everything the menu posted has arrived.
  static void Drain(TestWindow& window) {
    PostMessageW(window.GetSafeHwnd(), WM_MARKER, 0, 0);
    ASSERT_TRUE(window.WaitFor(WM_MARKER));
  }
  static std::vector<UINT> Commands(const TestWindow& window) {
    std::vector<UINT> ids;
    for (const auto& m : window.received())
      if (m.message == WM_COMMAND) ids.push_back(static_cast<UINT>(m.wParam));
    return ids;
  }

 private:
  const orvo::platform::ResourceModule* previous_ = nullptr;
};

TEST_F(MenuTest, LoadedPopupIsEditedAndItsChoiceArrivesAsCommand) {
  TestWindow owner;
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kMenuId));
  EXPECT_FALSE(CMenu().LoadMenu(kMenuId + 1));
  CMenu* popup = menu.GetSubMenu(1);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(menu.GetSubMenu(1), popup);
  EXPECT_EQ(popup->GetMenuItemCount(), 4);
  EXPECT_EQ(popup->GetMenuItemID(1), 0u);  // the separator

  EXPECT_TRUE(popup->ModifyMenu(11, MF_BYCOMMAND | MF_STRING, 11, L"Renamed"));
  EXPECT_EQ(popup->CheckMenuItem(10, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(popup->CheckMenuItem(12, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);  // inside "Inner"
  EXPECT_EQ(popup->CheckMenuItem(99, MF_BYCOMMAND | MF_CHECKED), MENU_ITEM_NOT_FOUND);
  EXPECT_TRUE(popup->DeleteMenu(1, MF_BYPOSITION));
  EXPECT_TRUE(popup->InsertMenu(0, MF_BYPOSITION | MF_STRING, 20, L"Inserted"));
  EXPECT_FALSE(popup->DeleteMenu(99, MF_BYCOMMAND));

  MenuChoice seen;
  orvo::ui::SetMenuChooser([&](const MenuChoice& choice) {
    seen = choice;
    return 11u;
  });
  EXPECT_TRUE(popup->TrackPopupMenu(TPM_RIGHTBUTTON, 40, 50, &owner));
  EXPECT_EQ(seen.owner, owner.GetSafeHwnd());
  EXPECT_EQ(seen.screenPoint.x, 40);
  EXPECT_EQ(seen.flags, TPM_RIGHTBUTTON);
  ASSERT_EQ(seen.items.size(), 4u);
  EXPECT_EQ(seen.items[0].text, L"Inserted");
  EXPECT_FALSE(seen.items[1].checked);
  EXPECT_EQ(seen.items[2].text, L"Renamed");
  ASSERT_EQ(seen.items[3].popup.size(), 1u);
  EXPECT_TRUE(seen.items[3].popup[0].checked);
  Drain(owner);
  EXPECT_EQ(Commands(owner), std::vector<UINT>{11});

  // With TPM_RETURNCMD the id is the answer and nothing is posted.
  EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 11);
  // Deleting by command removes the item, also from a sub-menu.
  EXPECT_TRUE(popup->DeleteMenu(12, MF_BYCOMMAND));
  EXPECT_EQ(popup->GetSubMenu(3)->GetMenuItemCount(), 0);
  Drain(owner);
  EXPECT_EQ(Commands(owner), std::vector<UINT>{11});
}

TEST_F(MenuTest, NothingChosenSendsNothing) {
  TestWindow owner;
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 5, L"Five");
  orvo::ui::SetMenuChooser([](const MenuChoice&) { return 0u; });
  EXPECT_FALSE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, &owner));
  Drain(owner);
  EXPECT_TRUE(Commands(owner).empty());
}

// A choice whose command cannot be posted (the queue is full) is answered
// as a failure, with the reason, rather than as a success that never
// arrives; with TPM_RETURNCMD nothing is posted, so the choice is answered.
TEST_F(MenuTest, AChoiceThatCannotBePostedIsAFailure) {
  TestWindow owner;
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 5, L"Five");
  orvo::ui::SetMenuChooser([](const MenuChoice&) { return 5u; });
  orvo::test::FullPostedQueue full(/*keepFull=*/false);
  SetLastError(0);
  EXPECT_FALSE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, &owner));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 0, 0, &owner), 5);
  ASSERT_TRUE(full.WaitUntilTaken());
  EXPECT_TRUE(Commands(owner).empty());
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 0, 0, &owner));
  Drain(owner);
  EXPECT_EQ(Commands(owner), std::vector<UINT>{5});
}

// The real menu: its loop serves a message that destroys the owner, then
// an item is chosen. Nothing reaches the dead owner (AddressSanitizer
// watches the rest); a live owner gets the item.
TEST_F(MenuTest, RealMenuOutlivesItsOwnerAndDeliversToALiveOne) {
  orvo::ui::SetMenuChooser(nullptr);  // the real menu and its loop
  for (bool destroyOwner : {true, false}) {
    SCOPED_TRACE(destroyOwner);
    auto owner = std::make_unique<TestWindow>();
    owner->ShowWindow(SW_SHOW);
    int commands = 0;
    owner->onMessage = [&](UINT m, WPARAM, LPARAM) -> LRESULT {
      if (m == WM_MARKER) owner.reset();  // served inside the menu's loop
      if (m == WM_COMMAND) ++commands;
      return 0;
    };
    if (destroyOwner) PostMessageW(owner->GetSafeHwnd(), WM_MARKER, 0, 0);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!open || (destroyOwner && owner)) return;
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      open->setActiveAction(open->actions().value(1));
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(open, &enter);
    });
    poll.start(1);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 5, L"Five");
    menu.AppendMenu(MF_STRING, 6, L"Six");
    const HWND ownerHandle = owner->GetSafeHwnd();
    // A command with no owner left to take it is not delivered.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, owner.get()) != FALSE, !destroyOwner);
    poll.stop();
    if (destroyOwner) {
      EXPECT_FALSE(owner);
      EXPECT_FALSE(IsWindow(ownerHandle));
    } else {
      ASSERT_TRUE(owner->WaitFor(WM_COMMAND));
      EXPECT_EQ(owner->received().back().wParam, 6u);
    }
    EXPECT_EQ(commands, destroyOwner ? 0 : 1);
  }
}

}  // namespace
