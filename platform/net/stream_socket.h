// TCP stream sockets for the relay server and raw camera exchanges, over
// POSIX sockets.
//
// Every blocking call (name resolution, connect, send, receive) waits in
// steps of at most 50 ms and gives up once the calling thread's alive flag
// is cleared (orvo::platform::ThreadAlive), so a stopped thread leaves its
// socket within about 100 ms; only SendAfterStop, bounded by its own
// time-out, outlasts a stop. Time-outs of 0 mean "no time-out", as with
// Winsock's socket options.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

namespace orvo::net {

// Why the last call of a socket failed.
enum class SocketError {
  None,
  NameNotResolved,
  ConnectFailed,  // refused, unreachable or reset while connecting
  TimedOut,
  Cancelled,      // the thread's alive flag was cleared
  Closed,         // the peer closed the connection
  Failed,         // any other failure of the system call
};

class StreamSocket {
 public:
  StreamSocket() = default;
  // Adopts a connected stream descriptor (such as one end of a socket pair).
  explicit StreamSocket(int descriptor);
  ~StreamSocket();
  StreamSocket(StreamSocket&& other) noexcept;
  StreamSocket& operator=(StreamSocket&& other) noexcept;
  StreamSocket(const StreamSocket&) = delete;
  StreamSocket& operator=(const StreamSocket&) = delete;

  // Resolves `host` (a name or a numeric address; names are looked up as
  // IPv4, as gethostbyname did) and connects to the first address at `port`,
  // within `timeoutMs` for resolution and connection together.
  bool Connect(std::string_view host, WORD port, DWORD timeoutMs);

  // Time-outs for each Send and each Receive call (SO_SNDTIMEO/SO_RCVTIMEO).
  void SetSendTimeout(DWORD ms) { sendTimeoutMs_ = ms; }
  void SetReceiveTimeout(DWORD ms) { receiveTimeoutMs_ = ms; }

  // Sends all `length` bytes in one call. Returns `length`, or -1 on failure,
  // time-out or cancellation. A message that a time-out or a cancellation
  // cut short after some of its bytes went out keeps its unsent end: the
  // next Send or SendAfterStop sends that end first, so a peer that reads
  // framed messages never reads the next message as the cut one's rest.
  int Send(const void* data, int length);

  // Sends all `length` bytes as Send does, but a cleared alive flag does
  // not end it: for the last message of an exchange (a stop request),
  // which must still go out while its thread is stopping. It returns once
  // the peer took every byte sent (the caller closes next, and a close with
  // unread bytes resets the connection, dropping what was not yet taken).
  // Waits at most `timeoutMs` in all (scaled as every time-out is). Returns
  // `length`, or -1 on failure or time-out.
  int SendAfterStop(const void* data, int length, DWORD timeoutMs);

  // Receives at most `length` bytes. Returns the number received, 0 when the
  // peer closed the connection, -1 on failure, time-out or cancellation.
  int Receive(void* buffer, int length);

  // Receives until `length` bytes arrived or a Receive returned 0 or -1.
  // Returns the number of bytes received.
  int ReceiveAll(void* buffer, int length);

  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  SocketError LastError() const { return lastError_; }

 private:
  // Waits until the descriptor is ready for `events` (poll flags). Returns
  // false with lastError_ set on time-out or, when `watchAlive`, on
  // cancellation.
  bool WaitReady(short events, DWORD timeoutMs, bool watchAlive = true);
  // Sends all bytes; each wait for room gets what `waitMs` answers (0: the
  // time is up).
  template <typename WaitBound>
  int SendBytes(const void* data, int length, bool watchAlive, WaitBound waitMs);
  // The unsent end of a message cut short first, then the message.
  template <typename WaitBound>
  int SendMessage(const void* data, int length, bool watchAlive, WaitBound waitMs);
  // Waits until the peer took every byte sent; false on time-out.
  template <typename WaitBound>
  bool WaitTaken(WaitBound waitMs);

  int fd_ = -1;
  DWORD sendTimeoutMs_ = 0;
  DWORD receiveTimeoutMs_ = 0;
  SocketError lastError_ = SocketError::None;
  std::string unsent_;  // the end of a message a time-out or a stop cut short
};

}  // namespace orvo::net
