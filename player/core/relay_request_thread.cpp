// RelayRequestThread: one framed exchange with the relay server.

#include "player/core/parsers/relay_receive.h"
#include "player/core/request_socket.h"
#include "player/core/request_threads.h"

namespace {

// Receives one relay message after the other and cuts their payloads into
// records, until the expected number arrived (0: after the first message)
// or a receiver reports anything but a complete message. A payload larger
// than the space left in the record buffer is refused by the receiver.
bool ReceiveRelayRecords(orvo::net::StreamSocket& socket, RecordCollector& records, const SocketExchange& exchange) {
  RelayMessage message;
  ClearRelayMessage(message);
  bool stored = true;
  while (ReceiveRelayMessage(socket, message, records.Room()) == RELAY_COMPLETE) {
    stored = records.Append(message.Payload, message.PayloadSize);
    FreeRelayMessage(message);
    if (!stored || exchange.expectedRecords == 0 || records.Count() >= exchange.expectedRecords) break;
  }
  FreeRelayMessage(message);
  return stored;
}

}  // namespace

UINT RelayRequestThread(LPVOID param) {
  RunSocketExchange(static_cast<CThreadParams*>(param), ReceiveRelayRecords);
  return 0;
}
