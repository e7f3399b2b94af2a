// A stream through the relay server. The source connects, sends its start
// request as one framed message and reads the one reply, which must say
// "ok"; then each read is one relay message whose payload is the bytes
// read (acknowledged with RELAY_CMD_ACK when the stream asks for it), or,
// from a server that takes no commands, the raw bytes. The stop request
// goes out when the source goes. The live view, the playback view and the
// export all read the relay through it.
//
// Threads: used by the one worker that opened it; its alive flag ends a
// connect, send or read that waits, except the stop request: that goes out
// even while the worker is stopping, within RELAY_STOP_SEND_MS, so the
// server stops the camera's stream after an operator's stop too. The
// worker owns the source.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "player/core/stream_source.h"

// The most a read takes from a server without commands.
constexpr int RELAY_RAW_PIECE = 4096;

// The most the stop request waits for room to go out.
constexpr DWORD RELAY_STOP_SEND_MS = 500;

// A request as it goes to the relay server: its command and body text.
struct RelayCommandText {
  WORD command = 0;
  CString body;
};

struct RelayStreamRequest {
  std::string address;  // the relay server's name or address, system code page
  WORD port = 0;
  // Relay messages, one payload per read; false: the raw bytes, at most
  // RELAY_RAW_PIECE per read.
  bool messages = true;
  std::optional<RelayCommandText> start;  // sent first; its one reply must say "ok"
  bool acknowledge = false;               // RELAY_CMD_ACK with the start's body after each payload
  std::optional<RelayCommandText> stop;   // sent when the source goes
  bool stopWhenRefused = false;           // sent also after a reply that refused or could not be read
};

enum class RelayStreamFailure {
  None,
  NotReached,  // the address did not resolve or the connection failed
  NotSent,     // the start request could not be sent
  Refused,     // the reply could not be read or did not say "ok"
};

struct RelayStreamOpening {
  std::unique_ptr<StreamSource> source;  // null when it did not open
  RelayStreamFailure failure = RelayStreamFailure::None;
  // Refused by a reply that was read: its "RESULT_CODE". Empty when the
  // reply could not be read.
  std::optional<int> resultCode;
};

// Connects within EXCHANGE_TIMEOUT_MS, sets that time-out for every send
// and receive, and sends the start request.
RelayStreamOpening OpenRelayStream(const RelayStreamRequest& request);
