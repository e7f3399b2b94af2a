/*
 * Runs one socket request from start to reply. The CThreadParams block is copied into a
 * SocketExchange and deleted, and a RequestResult is created. Exchange then connects, sends the
 * prepared bytes, lets the caller's receiver fill a RecordCollector, and moves its records into
 * the result. The result then goes back by ReplyRequestResult. The receiver is the only part that
 * differs between workers.
 */
#include "player/core/request_socket.h"

#include <memory>

#include "platform/base/textconv.h"

SocketExchange CopyThreadParams(const CThreadParams& params) {
  SocketExchange exchange;
  exchange.window = params.OwnerWindow;
  exchange.message = params.ReplyMessage;
  exchange.kind = params.Kind;
  exchange.server = orvo::platform::WideToNarrow(params.ServerAddress.str());
  exchange.port = params.ServerPort;
  // An out-of-range length leaves the request empty. Exchange treats that as REQUEST_FAILED before
  // it connects.
  if (params.MessageLength > 0 && params.MessageLength <= PREPARED_MESSAGE_SIZE) {
    exchange.request.assign(params.PreparedMessage, params.PreparedMessage + params.MessageLength);
  }
  exchange.recordSize = params.RecordSize;
  exchange.expectedRecords = params.ExpectedRecords;
  exchange.tag = params.Tag;
  return exchange;
}

bool ConnectAndSend(orvo::net::StreamSocket& socket, const std::string& host, WORD port, const void* bytes,
                    int length) {
  if (!socket.Connect(host, port, EXCHANGE_TIMEOUT_MS)) return false;
  socket.SetReceiveTimeout(EXCHANGE_TIMEOUT_MS);
  socket.SetSendTimeout(EXCHANGE_TIMEOUT_MS);
  // A send that writes fewer bytes than asked counts as a failure.
  return socket.Send(bytes, length) == length;
}

namespace {

void Exchange(const SocketExchange& exchange, const ReceiveReplies& receive, RequestResult& result) {
  // No record limit is passed, so the collector keeps as many records as fit RECORD_BUFFER_SIZE.
  // The expected count is applied only at delivery.
  RecordCollector records(exchange.recordSize);
  if (exchange.request.empty() || !records.Ready()) {
    result.Status = REQUEST_FAILED;
    return;
  }
  orvo::net::StreamSocket socket;
  if (!ConnectAndSend(socket, exchange.server, exchange.port, exchange.request.data(),
                      static_cast<int>(exchange.request.size()))) {
    result.Status = REQUEST_FAILED;
    return;
  }
  const bool stored = receive(socket, records, exchange);
  socket.Close();
  if (!stored) {
    result.Status = REQUEST_FAILED;
    return;
  }
  // If fewer records arrived than a non-zero expectedRecords, the result becomes REQUEST_EMPTY.
  records.DeliverTo(result, exchange.expectedRecords);
}

}  // namespace

void RunSocketExchange(CThreadParams* params, const ReceiveReplies& receive) {
  if (!params) return;
  const SocketExchange exchange = CopyThreadParams(*params);
  // The block is deleted as soon as it is copied. Everything after this line uses only the copy.
  delete params;
  const orvo::platform::DiagnosticTagScope subject(RequestDiagnosticTag(L"socket", exchange.kind));
  RequestResult* result = NewRequestResult(exchange.tag);
  // Without a result, no reply is sent at all.
  if (!result) return;
  Exchange(exchange, receive, *result);
  ReplyRequestResult(exchange.window, exchange.message, exchange.kind, result);
}
