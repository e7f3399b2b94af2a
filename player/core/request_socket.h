// What the socket request workers (RelayRequestThread, SocketRequestThread)
// share: taking their CThreadParams, connecting and sending, collecting
// records and replying.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/net/stream_socket.h"
#include "player/core/request_records.h"
#include "player/core/request_results.h"

// Connect, send and receive time-outs of the socket exchanges.
constexpr DWORD EXCHANGE_TIMEOUT_MS = 10000;

// The fields of a CThreadParams an exchange keeps.
struct SocketExchange {
  HWND window = nullptr;
  UINT message = 0;
  int kind = 0;
  std::string server;  // system code page
  WORD port = 0;
  std::vector<BYTE> request;  // empty when the block's length was out of range
  int recordSize = 0;
  int expectedRecords = 0;
  int tag = 0;
};

SocketExchange CopyThreadParams(const CThreadParams& params);

// Connects to `host`:`port` within EXCHANGE_TIMEOUT_MS, sets that time-out
// for sending and receiving, and sends `length` bytes in one call. False on
// any failure.
bool ConnectAndSend(orvo::net::StreamSocket& socket, const std::string& host, WORD port, const void* bytes,
                    int length);

// Receives the replies of an exchange into `records`, after the request
// was sent. Returns false when a record could not be stored.
using ReceiveReplies =
    std::function<bool(orvo::net::StreamSocket& socket, RecordCollector& records, const SocketExchange& exchange)>;

// The whole worker: copies and destroys `params`, refuses a prepared
// message of 0 or more than PREPARED_MESSAGE_SIZE bytes and an unusable
// record size, connects (10 s), sets 10-s send and receive time-outs, sends
// the request in one call, lets `receive` collect the records, closes the
// socket and replies: REQUEST_FAILED for a refusal or a failure before the
// replies, else the records (REQUEST_EMPTY without them, or with fewer than
// the expected number).
void RunSocketExchange(CThreadParams* params, const ReceiveReplies& receive);
