#include "player/liveview/streams/iva_event_thread.h"

#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/ui/window/messages.h"
#include "player/core/http_request_open.h"
#include "player/liveview/parsers/iva_records.h"

namespace {

constexpr int kEmptyReadsLimit = 5;

// The cell hears of a report's first events only. A report of the stream's
// largest size holds about 98,000 events, one notice each would fill the
// program's whole posted queue, and every other window's notices (streams
// ended, cameras alive, replies) would be refused while the camera goes on.
// The store keeps the whole report.
constexpr size_t kEventNoticesPerReport = 64;

void ReadStream(const IvaThreadStart& start, CHttpFile& file) {
  LiveStreamContext& context = *start.context;
  std::vector<uint8_t> buffer(IVA_READ_BUFFER_SIZE);
  IvaRecordCollector collector;
  IvaReportReader reader;
  auto store = [&](std::string_view payload) {
    const IvaReport report = reader.Read(payload);
    context.analytics.ReplaceWithReport(report);
    for (size_t i = 0; i < report.events.size() && i < kEventNoticesPerReport; ++i) {
      const IvaEvent& event = report.events[i];
      const WPARAM code = (static_cast<WPARAM>(event.objectId & 0xFFFF) << 16) | (event.type & 0xFFFF);
      if (start.parent) PostMessageW(start.parent, WM_IVA_EVENT, code, 0);
    }
  };
  int emptyReads = 0;
  while (IsWindow(context.window) && start.lease.Alive()) {
    DWORD available = 0;
    if (!file.QueryDataAvailable(&available)) return;
    if (available == 0) {
      if (++emptyReads >= kEmptyReadsLimit) return;
      continue;
    }
    emptyReads = 0;
    const UINT read = file.Read(buffer.data(), std::min<DWORD>(available, IVA_READ_BUFFER_SIZE));
    if (!collector.Feed(buffer.data(), read, store)) {
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {},
                               L"Analytics stream: a record that is not the camera's ends the stream");
      return;
    }
  }
}

}  // namespace

UINT IvaEventThread(LPVOID param) {
  std::unique_ptr<IvaThreadStart> start(static_cast<IvaThreadStart*>(param));
  if (!start || !start->context) return 0;
  // Its reads end soon after its slot is stopped, as the stream thread's do:
  // a stop waits for this thread too.
  start->lease.Bind();
  CString url;
  url.Format(L"http://%s/user/iva-event.cgi", start->hostPort.GetString());
  CInternetSession session;
  SetRequestTimeouts(session);
  try {
    DWORD status = 0;
    std::unique_ptr<CHttpFile> file = OpenWithAuthRetry(session, url, start->userId, start->password, status);
    if (file && status == HTTP_STATUS_OK) ReadStream(*start, *file);
    if (file) file->Close();
  } catch (const CInternetException&) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {}, L"Analytics stream: the camera's stream failed");
  }
  session.Close();
  return 0;
}
