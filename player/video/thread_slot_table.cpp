/*
 * Tracks up to 32 worker threads through per-slot atomic tokens, kept in a block shared with each
 * thread's lease. Register claims a clear slot with a fresh token, and Lease hands that token to
 * the new thread, which then checks Alive or releases its own token. Stopping clears the flag,
 * wakes blocked waits, and then waits on the kept thread objects.
 */
#include "player/video/thread_slot_table.h"

#include <utility>

struct SlotLease::Flags {
  std::array<std::atomic<int>, ThreadSlotTable::kSlotCount> alive{};
  std::atomic<int> lastToken{0};

  int NewToken() {
    int token;
    do {
      // Once the counter wraps to zero or negative values, the loop keeps drawing until a positive
      // token comes up.
      token = lastToken.fetch_add(1) + 1;
    } while (token <= 0);  // tokens stay positive; 0 is "stopped"
    return token;
  }
};

void SlotLease::Bind() const {
  if (flags_) orvo::platform::BindAliveFlag(&flags_->alive[slot_], token_);
}

bool SlotLease::Alive() const { return flags_ && flags_->alive[slot_].load() == token_; }

void SlotLease::Release() const {
  if (!flags_) return;
  int expected = token_;
  // The compare-exchange leaves the flag alone when a newer registration holds a different token.
  flags_->alive[slot_].compare_exchange_strong(expected, 0);
}

ThreadSlotTable::ThreadSlotTable() : flags_(std::make_shared<SlotLease::Flags>()) {}

ThreadSlotTable::~ThreadSlotTable() { StopAll(); }

int ThreadSlotTable::Register() {
  int slot = next_;
  for (int tries = 0; tries < kSlotCount; ++tries, slot = (slot + 1) % kSlotCount) {
    int expected = 0;
    // Only a flag at 0 is taken. A new token is drawn on every try, even when the exchange fails.
    if (flags_->alive[slot].compare_exchange_strong(expected, flags_->NewToken())) {
      next_ = (slot + 1) % kSlotCount;
      return slot;
    }
  }
  return -1;
}

SlotLease ThreadSlotTable::Lease(int slot) const {
  if (!Valid(slot)) return {};
  // The token is read at this moment, so the lease must be taken before the slot is registered
  // again.
  return SlotLease(flags_, slot, flags_->alive[slot].load());
}

void ThreadSlotTable::Attach(int slot, CWinThreadPtr thread) {
  if (Valid(slot)) readers_[slot] = std::move(thread);
}

void ThreadSlotTable::Unregister(int slot) {
  if (!Valid(slot) || !readers_[slot]) return;
  // The layer's blocked waits are woken only if the flag was still set.
  if (flags_->alive[slot].exchange(0) != 0) orvo::platform::WakeBlockedWaits();
}

BOOL ThreadSlotTable::Stop(int slot, DWORD waitMs) {
  if (!Valid(slot) || !readers_[slot]) return TRUE;
  if (flags_->alive[slot].exchange(0) != 0) orvo::platform::WakeBlockedWaits();
  CWinThreadPtr thread = std::exchange(readers_[slot], nullptr);
  WaitForStoppedThread(thread, waitMs);
  return TRUE;
}

void ThreadSlotTable::StopAll(DWORD waitMs) {
  // All flags are cleared before any wait, so every thread winds down at the same time instead of
  // one stop after another.
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (readers_[slot]) flags_->alive[slot] = 0;
  orvo::platform::WakeBlockedWaits();
  // Stop's exchange now finds 0 and skips a second wake; it only waits.
  for (int slot = 0; slot < kSlotCount; ++slot) Stop(slot, waitMs);
}

void ThreadSlotTable::WaitForStopped(DWORD waitMs) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // A slot that is still alive keeps both its threads; for a cleared slot, both threads are
    // waited for and dropped.
    if (flags_->alive[slot].load() != 0) continue;
    for (CWinThreadPtr* kept : {&readers_[slot], &analytics_[slot]})
      if (*kept) WaitForStoppedThread(std::exchange(*kept, nullptr), waitMs);
  }
}

bool ThreadSlotTable::AnyRunning() const {
  for (const auto* threads : {&readers_, &analytics_})
    for (const CWinThreadPtr& thread : *threads)
      if (thread && thread->IsRunning()) return true;
  return false;
}

bool ThreadSlotTable::IsAlive(int slot) const { return Valid(slot) && flags_->alive[slot].load() != 0; }

bool ThreadSlotTable::AnyAlive() const {
  for (const auto& flag : flags_->alive)
    if (flag.load() != 0) return true;
  return false;
}

CWinThreadPtr ThreadSlotTable::Thread(int slot) const { return Valid(slot) ? readers_[slot] : nullptr; }

CWinThreadPtr& ThreadSlotTable::AnalyticsThread(int slot) { return analytics_[Valid(slot) ? slot : 0]; }
