// The worker threads of one view: 32 slots, each with an alive flag and the
// thread started for it. A thread runs while its slot's flag still holds
// the token it was started with; clearing the flag (or registering the slot
// again for a new thread) ends it at its next check, and every blocking
// call of the layer made on that thread returns within about 100 ms (an
// HTTP read at once: a stop here wakes the layer's blocked waits).
//
// Tokens stand for the generations of a slot: a thread that ends clears
// its flag only while the flag still holds its own token, so an old thread
// never clears the flag of the slot's next owner. The flags live in a block
// shared with the threads (SlotLease), so a thread may outlive the table.
#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "platform/base/thread.h"
#include "platform/base/wintypes.h"

// What a thread keeps of its slot.
class SlotLease {
 public:
  SlotLease() = default;

  // Makes the slot's flag the calling thread's alive flag (BindAliveFlag).
  void Bind() const;
  // True while the slot still belongs to this thread and is not stopped.
  bool Alive() const;
  // Clears the slot's flag when it still holds this thread's token.
  void Release() const;
  int slot() const { return slot_; }

 private:
  friend class ThreadSlotTable;
  struct Flags;
  SlotLease(std::shared_ptr<Flags> flags, int slot, int token) : flags_(std::move(flags)), slot_(slot), token_(token) {}

  std::shared_ptr<Flags> flags_;
  int slot_ = -1;
  int token_ = 0;
};

class ThreadSlotTable {
 public:
  static constexpr int kSlotCount = 32;
  static constexpr DWORD kStopWaitMs = 2000;

  ThreadSlotTable();
  // Stops every slot that holds a thread (StopAll).
  ~ThreadSlotTable();
  ThreadSlotTable(const ThreadSlotTable&) = delete;
  ThreadSlotTable& operator=(const ThreadSlotTable&) = delete;

  // Starting at the next index, takes the first slot whose flag is clear
  // (at most 32 tries, wrapping), marks it alive with a new token and moves
  // the next index behind it. -1 when every slot is alive.
  int Register();
  // The lease of a slot registered last (for the thread started on it).
  SlotLease Lease(int slot) const;
  // Keeps the thread started for `slot`.
  void Attach(int slot, CWinThreadPtr thread);

  // Clears the flag of a valid slot that holds a thread; the thread ends on
  // its own at its next check.
  void Unregister(int slot);
  void UnregisterCurrent() { Unregister(current_); }
  // Clears the flag of a valid slot that holds a thread, waits for the
  // thread to end (WaitForStoppedThread: `waitMs`, then on, saying so; no
  // thread is killed) and forgets the thread object. TRUE.
  BOOL Stop(int slot, DWORD waitMs = kStopWaitMs);
  // Clears every flag first, then waits for each thread as Stop does.
  void StopAll(DWORD waitMs = kStopWaitMs);
  // Waits, as Stop does, for each thread kept here (reader or analytics)
  // whose slot was asked to stop (Unregister) or ended, and forgets it;
  // the threads of slots still alive are left alone. After Unregister of
  // several slots (or several tables) the waits overlap: each thread ends
  // on its own once asked.
  void WaitForStopped(DWORD waitMs = kStopWaitMs);
  // True while a thread kept here (reader or analytics) has not ended.
  bool AnyRunning() const;

  bool IsAlive(int slot) const;
  bool AnyAlive() const;
  CWinThreadPtr Thread(int slot) const;
  // The analytics-event thread started for a slot.
  CWinThreadPtr& AnalyticsThread(int slot);

  int current() const { return current_; }
  void SetCurrent(int slot) { current_ = slot; }
  int next() const { return next_; }

 private:
  static bool Valid(int slot) { return slot >= 0 && slot < kSlotCount; }

  std::shared_ptr<SlotLease::Flags> flags_;
  int next_ = 0;
  int current_ = -1;
  std::array<CWinThreadPtr, kSlotCount> readers_;
  std::array<CWinThreadPtr, kSlotCount> analytics_;
};
