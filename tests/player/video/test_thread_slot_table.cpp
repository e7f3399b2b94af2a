// The thread slots of a view: registration order, generations and stops
// that never wait on a thread longer than the layer's bound.
#include <gtest/gtest.h>

#include <chrono>

#include "player/video/thread_slot_table.h"

namespace {

TEST(ThreadSlotTable, FullTableRefusesUntilASlotIsReleasedThenReturnsThatSlot) {
  ThreadSlotTable table;
  for (int i = 0; i < ThreadSlotTable::kSlotCount; ++i) EXPECT_EQ(table.Register(), i);
  EXPECT_EQ(table.Register(), -1);
  table.Lease(7).Release();
  EXPECT_FALSE(table.IsAlive(7));
  EXPECT_EQ(table.Register(), 7);
  EXPECT_EQ(table.next(), 8);
}

TEST(ThreadSlotTable, AnEndingOldThreadLeavesTheSlotsNewOwnerAlive) {
  ThreadSlotTable table;
  const int slot = table.Register();
  const SlotLease old = table.Lease(slot);
  table.Attach(slot, AfxBeginThread([](LPVOID) -> UINT { return 0; }, nullptr));
  table.Unregister(slot);
  EXPECT_FALSE(old.Alive());
  for (int i = 1; i < ThreadSlotTable::kSlotCount; ++i) table.Register();
  ASSERT_EQ(table.Register(), slot) << "the slot is taken again";
  const SlotLease owner = table.Lease(slot);
  old.Release();
  EXPECT_TRUE(owner.Alive());
  EXPECT_FALSE(old.Alive());
}

UINT SleepUntilStopped(LPVOID param) {
  auto* lease = static_cast<SlotLease*>(param);
  lease->Bind();
  while (lease->Alive()) Sleep(60000);  // the layer's Sleep ends when the flag is cleared
  lease->Release();
  delete lease;
  return 0;
}

TEST(ThreadSlotTable, StopEndsASleepingThreadWithinTheBound) {
  ThreadSlotTable table;
  const int slot = table.Register();
  table.Attach(slot, AfxBeginThread(SleepUntilStopped, new SlotLease(table.Lease(slot))));
  const CWinThreadPtr thread = table.Thread(slot);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_TRUE(table.Stop(slot));
  // Well under the 2 s a stop waits for a thread that missed it, with room
  // for a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(1500));
  EXPECT_FALSE(thread->IsRunning());
  EXPECT_EQ(table.Thread(slot), nullptr);
  EXPECT_FALSE(table.AnyAlive());
}

// Unregistering asks without waiting; WaitForStopped then waits for every
// thread so asked, the readers and the analytics threads of their slots,
// and leaves a slot still alive with its thread.
TEST(ThreadSlotTable, WaitForStoppedWaitsForTheAskedThreadsOnly) {
  ThreadSlotTable table;
  const auto start = [&](int slot) { return AfxBeginThread(SleepUntilStopped, new SlotLease(table.Lease(slot))); };
  const int asked = table.Register();
  table.Attach(asked, start(asked));
  table.AnalyticsThread(asked) = start(asked);
  const int kept = table.Register();
  table.Attach(kept, start(kept));
  const CWinThreadPtr askedReader = table.Thread(asked), askedAnalytics = table.AnalyticsThread(asked);

  table.Unregister(asked);
  EXPECT_FALSE(table.IsAlive(asked));
  EXPECT_EQ(table.Thread(asked), askedReader) << "kept until waited for";
  table.WaitForStopped();
  EXPECT_FALSE(askedReader->IsRunning());
  EXPECT_FALSE(askedAnalytics->IsRunning());
  EXPECT_EQ(table.Thread(asked), nullptr);
  EXPECT_EQ(table.AnalyticsThread(asked), nullptr);
  EXPECT_TRUE(table.IsAlive(kept));
  EXPECT_TRUE(table.Thread(kept)->IsRunning());
  EXPECT_TRUE(table.AnyRunning());

  table.StopAll();
  EXPECT_FALSE(table.AnyRunning());
}

}  // namespace
