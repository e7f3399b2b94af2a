// SocketRequestThread and SocketRecordsThread: exchanges over a plain TCP
// connection, without relay framing.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/base/textconv.h"
#include "player/core/http_request_open.h"
#include "player/core/parsers/text_helpers.h"
#include "player/core/request_socket.h"
#include "player/core/request_threads.h"

namespace {

// This is the most one receive takes. Each receive is also capped at the collector's Room().
constexpr int kReceiveChunk = 1024;

// Cuts plain received bytes into records until the expected number arrived
// (0: after the first receive) or the connection ends.
bool ReceivePlainRecords(orvo::net::StreamSocket& socket, RecordCollector& records, const SocketExchange& exchange) {
  for (;;) {
    const int received = socket.Receive(records.Space(), std::min(kReceiveChunk, records.Room()));
    // Zero or a negative return ends the loop with true. The records collected so far are then
    // delivered, and a partial record is dropped.
    if (received <= 0) return true;
    if (!records.Commit(received)) return false;
    // When expectedRecords is 0, the exchange ends after the first receive, even if that left no
    // whole record.
    if (exchange.expectedRecords == 0 || records.Count() >= exchange.expectedRecords) return true;
  }
}

// "host:port/request" of a SocketRecordsThread block.
struct SocketTarget {
  std::string host;
  WORD port = 0;
  std::string request;
};

// For "a.b:80/x y", the host is "a.b", the port is 80 and the request is "x y". Without a "/", the
// request is empty. Without a ":", the whole address is the host and the port stays 0. The last
// colon is the one used.
SocketTarget ParseSocketTarget(const CString& url) {
  const std::string text = orvo::platform::WideToNarrow(url.str());
  SocketTarget target;
  const std::size_t slash = text.find('/');
  const std::string address = text.substr(0, slash);
  if (slash != std::string::npos) target.request = text.substr(slash + 1);
  const std::size_t colon = address.rfind(':');
  target.host = address.substr(0, colon);
  if (colon != std::string::npos) target.port = static_cast<WORD>(LeadingInteger(address.substr(colon + 1)));
  return target;
}

// One record of `recordSize` bytes from `target`, into `result`.
void FetchOneRecord(const SocketTarget& target, int recordSize, RequestResult& result) {
  RecordCollector records(recordSize);
  orvo::net::StreamSocket socket;
  if (!records.Ready() || !ConnectAndSend(socket, target.host, target.port, target.request.data(),
                                          static_cast<int>(target.request.size()))) {
    result.Status = REQUEST_FAILED;
    return;
  }
  // Only one record's worth of bytes is asked for. Anything beyond it is never read.
  const int received = socket.ReceiveAll(records.Space(), recordSize);
  if (!records.Commit(received)) {
    result.Status = REQUEST_FAILED;
    return;
  }
  // Passing 1 makes a reply with no whole record come back as REQUEST_EMPTY.
  records.DeliverTo(result, 1);
}

}  // namespace

UINT SocketRequestThread(LPVOID param) {
  RunSocketExchange(static_cast<CThreadParams*>(param), ReceivePlainRecords);
  return 0;
}

UINT SocketRecordsThread(LPVOID param) {
  HttpRequestCopy request;
  // When the block cannot be taken, the worker ends without a reply.
  if (!TakeHttpRequest(param, request)) return 0;
  const orvo::platform::DiagnosticTagScope subject(RequestDiagnosticTag(L"socket", request.kind));
  RequestResult* result = NewRequestResult(request.tag);
  if (!result) return 0;
  // The URL is parsed only after the diagnostic tag is set, so a failure inside the fetch is
  // logged under this request's kind.
  FetchOneRecord(ParseSocketTarget(request.url), request.recordSize, *result);
  ReplyRequestResult(request.window, request.message, request.kind, result);
  return 0;
}
