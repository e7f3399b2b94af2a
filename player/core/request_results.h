// Handing request results back, and the chain in which records are
// collected while a reply arrives.
#pragma once

#include <cstddef>

#include "platform/base/diagnostics.h"
#include "platform/base/wintypes.h"
#include "player/core/request_records.h"

// The reply rule of every request thread that answers: with a reply message
// and an existing window, SendMessageW(window, message, result, kind) hands
// the result over; without a reply message, without the window, or when the
// message was not delivered, the result is freed here.
// A failed request leaves a line (level info; debug for the others).
void ReplyRequestResult(HWND window, UINT message, int kind, RequestResult* result);

// The subject of a request worker's diagnostic lines: its kind of request
// ("HTTP request kind 7"), held while the worker runs.
std::wstring RequestDiagnosticTag(const wchar_t* worker, int kind);

// Frees a record chain on a short thread of its own (FreeRecordNodesThread),
// so that a reply is not delayed by many small frees; inline when no thread
// can be started. (The collector below keeps its records in one block and
// needs no chain.)
void FreeRecordNodesAsync(RecordNode* chain);
UINT FreeRecordNodesThread(LPVOID chain);

// Record chains handed to FreeRecordNodesAsync and not yet freed (tests
// wait for 0 before their leak check).
int PendingRecordNodeFrees();

// The size of the buffer into which the record threads read.
constexpr int RECORD_BUFFER_SIZE = 0x80000;

// Cuts received bytes into records of a fixed size: bytes are appended
// behind the carried remainder of the previous read, whole records are kept
// in one block in arrival order, the rest is carried to the next read. It
// keeps at most the records the request can use: `maxRecords` when above 0,
// else as many as fit RECORD_BUFFER_SIZE bytes; records beyond are dropped.
class RecordCollector {
 public:
  explicit RecordCollector(int recordSize, int maxRecords = 0);
  ~RecordCollector();  // frees records that were not handed out
  RecordCollector(const RecordCollector&) = delete;
  RecordCollector& operator=(const RecordCollector&) = delete;

  // False when the record size cannot be cut from the buffer (0, negative or
  // larger than it) or the buffer could not be allocated.
  bool Ready() const { return buffer_ != nullptr; }

  // Where the next received bytes go, and how many fit there.
  BYTE* Space() { return buffer_ + carry_; }
  int Room() const { return RECORD_BUFFER_SIZE - carry_; }
  // Cuts the records that `received` more bytes at Space() complete. False
  // when the records could not be allocated.
  bool Commit(int received);
  // Copies `length` bytes (at most Room()) to Space() and commits them.
  bool Append(const BYTE* bytes, int length);

  int Count() const { return count_; }
  // Every record the request can use has arrived.
  bool Full() const { return count_ >= maxRecords_; }
  // Bytes still needed to fill the last usable record (0 when full).
  int BytesWanted() const;

  // Moves the records into `result`: REQUEST_EMPTY without a record or with
  // fewer than `expected` (when above 0), else the count and the records in
  // arrival order.
  void DeliverTo(RequestResult& result, int expected);

 private:
  int recordSize_;
  int maxRecords_ = 0;
  BYTE* buffer_ = nullptr;
  int carry_ = 0;
  int count_ = 0;
  BYTE* records_ = nullptr;  // count_ records, room for capacity_
  int capacity_ = 0;
};
