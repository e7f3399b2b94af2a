// What a fake saw, for the test to read and wait on: the messages it
// received and the connections the client closed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace orvo::test {

template <class Item>
class PeerLog {
 public:
  void Add(Item item) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      items_.push_back(std::move(item));
    }
    changed_.notify_all();
  }
  std::vector<Item> Items() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_;
  }
  bool WaitForItems(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return items_.size() >= count; });
  }

  // A connection the client closed, with the bytes it brought.
  void AddClientClose(std::size_t bytesReceived) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closedConnectionBytes_.push_back(bytesReceived);
    }
    changed_.notify_all();
  }
  int ClientCloses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(closedConnectionBytes_.size());
  }
  bool WaitForClientCloses(int count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return static_cast<int>(closedConnectionBytes_.size()) >= count; });
  }
  std::vector<std::size_t> ClosedConnectionBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closedConnectionBytes_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Item> items_;
  std::vector<std::size_t> closedConnectionBytes_;
};

}  // namespace orvo::test
