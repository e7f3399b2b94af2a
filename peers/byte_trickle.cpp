/*
 * Feeds a byte string to a reader one byte at a time over a Unix socket pair, for tests that need
 * input in the smallest pieces. A background thread sends each byte and waits until the reader end
 * has taken it before sending the next. The destructor stops and joins that thread before closing
 * the ends. TakeReaderDescriptor hands the reader end over, after which the trickle no longer
 * closes it.
 */
#include "peers/byte_trickle.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace orvo::test {

ByteTrickle::ByteTrickle(std::string bytes, bool closeAtEnd) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) throw std::runtime_error("socketpair");
  reader_ = fds[0];
  writer_ = fds[1];
  thread_ = std::thread([this, bytes = std::move(bytes), closeAtEnd] {
    for (const char byte : bytes) {
      // MSG_NOSIGNAL turns a closed reader into a failed send instead of SIGPIPE, and the thread
      // then ends.
      if (::send(writer_, &byte, 1, MSG_NOSIGNAL) != 1) return;
      // Wait until the reader took it: the send queue of a socket pair
      // empties only when the other end reads.
      int queued = 1;
      // stop_ is checked every 200 µs, so the destructor never waits on a reader that stops
      // reading. A failing ioctl ends the wait, and the next byte is sent.
      while (!stop_ && ::ioctl(writer_, SIOCOUTQ, &queued) == 0 && queued > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      if (stop_) return;
    }
    // Shutting down the write half lets the reader see end of file after the last byte; the
    // descriptor stays open until the destructor.
    if (closeAtEnd) ::shutdown(writer_, SHUT_WR);
  });
}

ByteTrickle::~ByteTrickle() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(writer_);
  if (reader_ >= 0) ::close(reader_);
}

// Leaves -1 behind, so the destructor skips the reader end and a second call returns -1.
int ByteTrickle::TakeReaderDescriptor() { return std::exchange(reader_, -1); }

}  // namespace orvo::test
