// What the request-thread tests share: a real window that receives and
// frees results as a receiving window must, and the parameter blocks.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "platform/net/net_settings.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/request_records.h"
#include "player/core/request_results.h"
#include "rigs/test_window.h"

namespace orvo::test {

// A result as the window saw it, copied before it was freed.
struct CaughtResult {
  UINT message = 0;
  LPARAM kind = 0;
  int count = 0;
  int status = 0;
  bool hasData = false;
  std::string data;  // count x record size bytes, or the text up to its zero
  int reserved = 0;
  int tag = 0;
};

class ResultWindow {
 public:
  // `recordSize` says how many bytes of records data to copy (0: a text).
  explicit ResultWindow(int recordSize = 0) : recordSize_(recordSize) {
    window_.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message != WM_TEXT_RESULT && message != WM_RECORDS_RESULT) return 0;
      auto* result = reinterpret_cast<RequestResult*>(wParam);
      CaughtResult caught{message, lParam,           result->Count, result->Status, result->Data != nullptr,
                          {},      result->Reserved, result->Tag};
      if (result->Data) {
        const char* bytes = static_cast<const char*>(result->Data);
        caught.data = recordSize_ > 0 ? std::string(bytes, static_cast<std::size_t>(result->Count) * recordSize_)
                                      : std::string(bytes);
      }
      results_.push_back(caught);
      FreeRequestResult(result);  // the receiver owns it
      return 0;
    };
  }

  HWND hwnd() const { return window_.GetSafeHwnd(); }
  void Destroy() { window_.DestroyWindow(); }

  // Runs the UI loop until a result arrived.
  bool WaitForResult(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    return PumpUntil([&] { return !results_.empty(); }, timeout);
  }
  const std::vector<CaughtResult>& results() const { return results_; }
  const CaughtResult& result() const { return results_.front(); }

 private:
  TestWindow window_;
  int recordSize_;
  std::vector<CaughtResult> results_;
};

inline HttpRequestParams* NewHttpParams(const std::wstring& url, HWND window, UINT message, int kind,
                                        int recordSize = 0, const wchar_t* user = L"", const wchar_t* password = L"") {
  auto* params = new HttpRequestParams{};
  orvo::platform::CopyWide(params->Url, REQUEST_URL_LENGTH, url);
  params->ReplyWindow = window;
  params->ReplyMessage = message;
  params->Kind = kind;
  params->RecordSize = recordSize;
  params->Tag = 0;
  orvo::platform::CopyWide(params->User, REQUEST_CREDENTIAL_LENGTH, user);
  orvo::platform::CopyWide(params->Password, REQUEST_CREDENTIAL_LENGTH, password);
  return params;
}

// A relay exchange of `command` with a JSON `body`.
inline CThreadParams* NewRelayParams(HWND owner, UINT message, int kind, const wchar_t* server, WORD port, WORD command,
                                     const wchar_t* body, int recordSize, int expectedRecords) {
  auto* params = new CThreadParams;
  params->OwnerWindow = owner;
  params->ReplyMessage = message;
  params->Kind = kind;
  params->ServerAddress = server;
  params->ServerPort = port;
  std::vector<BYTE> buffer(RELAY_SEND_BUFFER_SIZE);
  const int length = BuildRelayMessage(command, body, buffer.data());
  std::memcpy(params->PreparedMessage, buffer.data(), static_cast<std::size_t>(length));
  params->MessageLength = length;
  params->RecordSize = recordSize;
  params->ExpectedRecords = expectedRecords;
  return params;
}

// Starts a worker and, at the end of the test, waits for it and for the
// record chains it handed to their freeing thread, so the leak check at exit
// sees everything released.
class WorkerRun {
 public:
  WorkerRun(AFX_THREADPROC proc, LPVOID params) : thread_(AfxBeginThread(proc, params)) {}
  ~WorkerRun() {
    EXPECT_EQ(WaitForThread(thread_, 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(PumpUntil([] { return PendingRecordNodeFrees() == 0; }, std::chrono::seconds(10)));
  }
  // Waits for the worker to end (serving what it sends meanwhile).
  bool Finish() { return WaitForThread(thread_, 20000) == WAIT_OBJECT_0; }

 private:
  CWinThreadPtr thread_;
};

// For its life, every network time-out the workers set runs at
// 1/`divisor` of its length, so their stalls end quickly.
class ScaledTimeouts {
 public:
  explicit ScaledTimeouts(DWORD divisor) { orvo::net::ScaleTimeoutsForTests(divisor); }
  ~ScaledTimeouts() { orvo::net::ScaleTimeoutsForTests(1); }
  ScaledTimeouts(const ScaledTimeouts&) = delete;
  ScaledTimeouts& operator=(const ScaledTimeouts&) = delete;
};

// The workers' 10-second time-outs at a tenth: a stall ends the request
// after one second. The layer's 30-second defaults, scaled alike, would take
// three: a request that fell back to them is told apart from one that did
// not even on a loaded machine, where a second of slack is needed.
constexpr DWORD kTimeoutDivisor = 10;
constexpr std::chrono::milliseconds kScaledTimeout{10000 / kTimeoutDivisor};
constexpr std::chrono::milliseconds kScaledLayerDefaultTimeout{30000 / kTimeoutDivisor};

// Runs `start` and the UI loop until `window` has its result; the time that
// took.
template <class Start>
std::chrono::milliseconds TimeToResult(ResultWindow& window, Start start) {
  const auto begin = std::chrono::steady_clock::now();
  start();
  EXPECT_TRUE(window.WaitForResult());
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
}

}  // namespace orvo::test
