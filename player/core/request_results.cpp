#include "player/core/request_results.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/base/thread.h"
#include "platform/ui/window/messages.h"

namespace {

std::atomic<int> g_pendingFrees{0};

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

std::wstring RequestDiagnosticTag(const wchar_t* worker, int kind) {
  return std::wstring(worker) + L" request kind " + std::to_wstring(kind);
}

void ReplyRequestResult(HWND window, UINT message, int kind, RequestResult* result) {
  if (!result) return;
  using orvo::platform::DiagLevel;
  orvo::platform::DiagLine(result->Status == REQUEST_FAILED ? DiagLevel::kInfo : DiagLevel::kDebug, {},
                           L"request ended with status " + std::to_wstring(result->Status));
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
  g_pendingFrees.fetch_add(1);
  CWinThreadPtr thread;
  try {
    thread = AfxBeginThread(&FreeRecordNodesThread, chain);
  } catch (const std::exception&) {
    // No thread to be had: free the chain here.
  }
  if (!thread) FreeRecordNodesThread(chain);
}

int PendingRecordNodeFrees() { return g_pendingFrees.load(); }

RecordCollector::RecordCollector(int recordSize) : recordSize_(recordSize) {
  if (recordSize_ > 0 && recordSize_ <= RECORD_BUFFER_SIZE) {
    buffer_ = static_cast<BYTE*>(std::calloc(RECORD_BUFFER_SIZE, 1));
  }
}

RecordCollector::~RecordCollector() {
  FreeRecordNodesAsync(chain_);
  std::free(buffer_);
}

bool RecordCollector::Commit(int received) {
  const int total = carry_ + received;
  int offset = 0;
  for (; total - offset >= recordSize_; offset += recordSize_) {
    auto* node = static_cast<RecordNode*>(std::calloc(1, sizeof(RecordNode)));
    BYTE* data = static_cast<BYTE*>(std::calloc(static_cast<std::size_t>(recordSize_), 1));
    if (!node || !data) {
      std::free(node);
      std::free(data);
      return false;
    }
    std::memcpy(data, buffer_ + offset, static_cast<std::size_t>(recordSize_));
    node->Data = data;
    node->Next = chain_;
    chain_ = node;
    ++count_;
  }
  carry_ = total - offset;
  if (offset > 0 && carry_ > 0) std::memmove(buffer_, buffer_ + offset, static_cast<std::size_t>(carry_));
  return true;
}

bool RecordCollector::Append(const BYTE* bytes, int length) {
  if (length < 0 || length > Room()) return false;
  if (length > 0) std::memcpy(Space(), bytes, static_cast<std::size_t>(length));
  return Commit(length);
}

BYTE* RecordCollector::TakeRecords() {
  const std::size_t size = static_cast<std::size_t>(count_) * static_cast<std::size_t>(recordSize_);
  BYTE* records = count_ > 0 ? static_cast<BYTE*>(std::malloc(size)) : nullptr;
  if (records) {
    // The chain holds the newest record first.
    int index = count_ - 1;
    for (RecordNode* node = chain_; node; node = node->Next, --index) {
      std::memcpy(records + static_cast<std::size_t>(index) * recordSize_, node->Data,
                  static_cast<std::size_t>(recordSize_));
    }
  }
  FreeRecordNodesAsync(chain_);
  chain_ = nullptr;
  return records;
}

void RecordCollector::DeliverTo(RequestResult& result, int expected) {
  if (count_ == 0 || (expected > 0 && count_ < expected)) {
    result.Status = REQUEST_EMPTY;
    return;
  }
  const int count = count_;
  result.Data = TakeRecords();
  result.Status = result.Data ? REQUEST_OK : REQUEST_FAILED;
  result.Count = result.Data ? count : 0;
}
