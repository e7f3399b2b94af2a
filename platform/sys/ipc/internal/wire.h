// The registry's bytes on its sockets (internal to the registry; its tests
// write them to play a process that forges a message).
//
// A connection carries one request: a RequestHeader, then `dataLength`
// bytes of WM_COPYDATA data. A query is answered with one byte (1: the
// window is there) and, when it is, its class and title (each a 32-bit
// length and UTF-8 bytes); a message with one byte (1: delivered) and the
// handler's 64-bit result. A posted close (for a window that did not answer
// its query, a stopped process's, read when that process goes on) carries
// after its header the class and the title it is meant for, texts as above,
// each compared only when its bit is set in `dwData`; it gets no answer.
#pragma once

#include <cstdint>

namespace orvo::ipc::wire {

constexpr std::uint8_t kQuery = 1;
constexpr std::uint8_t kMessage = 2;
constexpr std::uint8_t kPostedClose = 3;
constexpr std::uint64_t kPostedClassGiven = 1;
constexpr std::uint64_t kPostedTitleGiven = 2;
constexpr std::uint32_t kMaxData = 1 << 20;

struct RequestHeader {
  std::uint8_t kind;
  std::uint8_t pad[3];
  std::uint32_t message;
  std::uint64_t wParam;
  std::uint64_t dwData;
  std::uint32_t dataLength;
};

}  // namespace orvo::ipc::wire
