// HttpGetRecordsThread: an HTTP request answered with fixed-size records.

#include <algorithm>

#include "player/core/http_request_open.h"
#include "player/core/request_results.h"
#include "player/core/request_threads.h"

namespace {

// Reads the body of a 200 or 404 and cuts it into records. A 404 that
// brings a body is "not found"; a 404 without one ends up empty like a 200
// without records. Reads no further than the records the request can use
// (`expectedRecords`, or the record buffer's worth), so a body that never
// ends costs no more than those; the connection is closed after them.
// Throws CInternetException when the connection fails.
void ReadRecords(CHttpFile& file, DWORD status, int recordSize, int expectedRecords, RequestResult& result) {
  if (status != HTTP_STATUS_OK && status != HTTP_STATUS_NOT_FOUND) {
    result.Status = REQUEST_FAILED;
    return;
  }
  RecordCollector records(recordSize, expectedRecords);
  if (!records.Ready()) {
    result.Status = REQUEST_FAILED;  // a record size of 0, or larger than the buffer
    return;
  }
  bool firstData = true;
  while (!records.Full()) {
    DWORD available = 0;
    if (!file.QueryDataAvailable(&available)) throw CInternetException(GetLastError());
    const UINT received =
        available == 0
            ? 0
            : file.Read(records.Space(), std::min<DWORD>(available, static_cast<DWORD>(records.BytesWanted())));
    if (received > 0 && firstData) {
      firstData = false;
      if (status == HTTP_STATUS_NOT_FOUND) {
        result.Status = REQUEST_NOT_FOUND;
        return;
      }
    }
    if (!records.Commit(static_cast<int>(received))) {
      result.Status = REQUEST_FAILED;
      return;
    }
    if (received == 0) break;  // a trailing partial record is dropped
  }
  records.DeliverTo(result, 0);
}

}  // namespace

UINT HttpGetRecordsThread(LPVOID param) {
  HttpRequestCopy request;
  if (!TakeHttpRequest(param, request)) return 0;
  RunHttpRequest(request, OpenRequestUrl(request), [&](CHttpFile& file, DWORD status, RequestResult& result) {
    ReadRecords(file, status, request.recordSize, request.expectedRecords, result);
  });
  return 0;
}
