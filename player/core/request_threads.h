// The request workers. Each is started with AfxBeginThread and its parameter
// block as the only argument, owns and frees that block, does one request
// and, when it answers, hands a RequestResult back by the reply rule of
// request_results.h. Nobody waits for a request worker: its time-outs bound
// it, and a window destroyed meanwhile simply gets nothing.
#pragma once

#include "platform/base/wintypes.h"
#include "player/core/request_records.h"

// HTTP GET of a text (HttpRequestParams*): replies with a zero-terminated
// text of at most 0x7FFFF bytes.
UINT HttpGetTextThread(LPVOID params);

// HTTP GET of fixed-size records (HttpRequestParams*, RecordSize): replies
// with the whole records of the body in arrival order; a trailing partial
// record is dropped.
UINT HttpGetRecordsThread(LPVOID params);

// HTTP command without reply (ThreadStartBlock*, URL only): opens the URL
// and closes it; no credentials, the session's default time-outs.
UINT HttpSendCommandThread(LPVOID block);

// One framed exchange with the relay server (CThreadParams*): sends the
// prepared message and collects the payloads of the replies as records.
UINT RelayRequestThread(LPVOID params);

// Workers that complete the family; nothing in the player starts them yet.

// Opens and closes a URL given as heap narrow text (std::malloc), no reply.
UINT HttpOpenUrlThread(LPVOID url);

// Opens and closes the URL of an HttpRequestParams* with the 401 retry, no
// reply.
UINT HttpAuthCommandThread(LPVOID params);

// Parameters of HttpPostThread: a request and a heap body (std::malloc),
// both freed by the thread.
struct HttpPostParams {
  HttpRequestParams Request;
  BYTE* Body;
  int BodyLength;
};

// Posts a binary body ("Content-type: application/octet-stream") to the
// request's URL and replies with the answer's text, as HttpGetTextThread.
UINT HttpPostThread(LPVOID params);

// Connects a stream socket to the "host:port" that opens the Url of an
// HttpRequestParams*, sends the rest of the Url after the following "/" (in
// the system code page), and replies with one record of RecordSize bytes.
UINT SocketRecordsThread(LPVOID params);

// The exchange of RelayRequestThread without relay framing (CThreadParams*):
// plain received bytes, read 1024 at a time, are cut into records.
UINT SocketRequestThread(LPVOID params);
