#include "player/core/request_results.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/base/thread.h"
#include "platform/ui/window/messages.h"

namespace {

// Counts chains handed to FreeRecordNodesAsync and not yet freed. It is raised before a thread is
// started and lowered only after the chain is freed, on either path, so a reader that sees 0 knows
// every chain is gone.
std::atomic<int> g_pendingFrees{0};

// Reads Next before freeing the node. It walks a null-terminated chain whose nodes and data blocks
// are released with std::free.
void FreeChain(RecordNode* node) {
  while (node) {
    RecordNode* next = node->Next;
    std::free(node->Data);
    std::free(node);
    node = next;
  }
}

}  // namespace

RequestResult* NewRequestResult(int tag) {
  // calloc zeroes every field, so Count and Reserved start at 0 and Data starts null. Only Status
  // and Tag are set here.
  auto* result = static_cast<RequestResult*>(std::calloc(1, sizeof(RequestResult)));
  if (result) {
    result->Status = REQUEST_OK;
    result->Tag = tag;
  }
  return result;
}

void FreeRequestResult(RequestResult* result) {
  if (!result) return;
  std::free(result->Data);
  std::free(result);
}

// For example, RequestDiagnosticTag(L"socket", 7) gives "socket request kind 7".
std::wstring RequestDiagnosticTag(const wchar_t* worker, int kind) {
  return std::wstring(worker) + L" request kind " + std::to_wstring(kind);
}

void ReplyRequestResult(HWND window, UINT message, int kind, RequestResult* result) {
  if (!result) return;
  using orvo::platform::DiagLevel;
  // A REQUEST_FAILED status is logged at warning level. Every other status is logged at debug
  // level.
  orvo::platform::DiagLine(result->Status == REQUEST_FAILED ? DiagLevel::kWarning : DiagLevel::kDebug, {},
                           L"request ended with status " + std::to_wstring(result->Status));
  // Ownership passes to the window only when the message was actually delivered to a window that
  // still exists. In every other case, the result is freed on the next line.
  if (message != 0 && IsWindow(window) &&
      orvo::ui::SendMessageDelivered(window, message, reinterpret_cast<WPARAM>(result), kind)) {
    return;  // the window owns the result now
  }
  FreeRequestResult(result);
}

UINT FreeRecordNodesThread(LPVOID chain) {
  FreeChain(static_cast<RecordNode*>(chain));
  g_pendingFrees.fetch_sub(1);
  return 0;
}

void FreeRecordNodesAsync(RecordNode* chain) {
  if (!chain) return;
  // The counter is raised before the thread exists. This keeps a waiter from seeing 0 while the
  // chain is still pending.
  g_pendingFrees.fetch_add(1);
  CWinThreadPtr thread;
  try {
    thread = AfxBeginThread(&FreeRecordNodesThread, chain);
  } catch (const std::exception&) {
    // No thread to be had: free the chain here.
  }
  // With no thread, either because the start failed or because it threw, the thread body runs
  // inline. That frees the chain here and lowers the counter.
  if (!thread) FreeRecordNodesThread(chain);
}

int PendingRecordNodeFrees() { return g_pendingFrees.load(); }

// Only a record size from 1 to RECORD_BUFFER_SIZE gets a buffer. Otherwise maxRecords_ stays 0 and
// Ready() is false. With a record size of 100 and maxRecords 0, the limit becomes 524288 / 100 =
// 5242 records.
RecordCollector::RecordCollector(int recordSize, int maxRecords) : recordSize_(recordSize) {
  if (recordSize_ > 0 && recordSize_ <= RECORD_BUFFER_SIZE) {
    buffer_ = static_cast<BYTE*>(std::calloc(RECORD_BUFFER_SIZE, 1));
    maxRecords_ = maxRecords > 0 ? maxRecords : RECORD_BUFFER_SIZE / recordSize_;
  }
}

RecordCollector::~RecordCollector() {
  std::free(records_);
  std::free(buffer_);
}

// With a record size of 100, a limit of 3, a count of 1 and a carry of 40, this gives
// min(2*100-40, 524288-40) = 160. The product is taken in long long so it cannot overflow int.
int RecordCollector::BytesWanted() const {
  if (Full()) return 0;
  return static_cast<int>(std::min<long long>(static_cast<long long>(maxRecords_ - count_) * recordSize_ - carry_,
                                              RECORD_BUFFER_SIZE - carry_));
}

// With a record size of 100, a carry of 30 and 250 bytes received: total is 280, whole is 2,
// offset is 200, and the 80-byte remainder becomes the new carry. Records beyond maxRecords_ count
// as cut but are dropped.
bool RecordCollector::Commit(int received) {
  const int total = carry_ + received;
  const int whole = total / recordSize_;
  const int kept = std::min(whole, maxRecords_ - count_);
  if (kept > 0 && count_ + kept > capacity_) {
    // Grows by doubling, never past the records the request can use.
    const int capacity = std::min(std::max(capacity_ * 2, count_ + kept), maxRecords_);
    auto* grown = static_cast<BYTE*>(
        std::realloc(records_, static_cast<std::size_t>(capacity) * static_cast<std::size_t>(recordSize_)));
    // When realloc fails, records_, count_ and carry_ are left as they were.
    if (!grown) return false;
    records_ = grown;
    capacity_ = capacity;
  }
  if (kept > 0) {
    std::memcpy(records_ + static_cast<std::size_t>(count_) * recordSize_, buffer_,
                static_cast<std::size_t>(kept) * recordSize_);
    count_ += kept;
  }
  const int offset = whole * recordSize_;
  carry_ = total - offset;
  // The source and the destination can overlap inside the buffer, so memmove is required here
  // rather than memcpy.
  if (offset > 0 && carry_ > 0) std::memmove(buffer_, buffer_ + offset, static_cast<std::size_t>(carry_));
  return true;
}

bool RecordCollector::Append(const BYTE* bytes, int length) {
  // Negative lengths and lengths above Room() are refused. A zero length still commits and changes
  // nothing.
  if (length < 0 || length > Room()) return false;
  if (length > 0) std::memcpy(Space(), bytes, static_cast<std::size_t>(length));
  return Commit(length);
}

void RecordCollector::DeliverTo(RequestResult& result, int expected) {
  // Here the records stay with the collector, and its destructor frees them.
  if (count_ == 0 || (expected > 0 && count_ < expected)) {
    result.Status = REQUEST_EMPTY;
    return;
  }
  // After this, records_ is null, so the destructor leaves the block alone. The result's owner
  // frees it with std::free through FreeRequestResult, which matches this block's realloc.
  result.Data = records_;
  result.Status = REQUEST_OK;
  result.Count = count_;
  records_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}
