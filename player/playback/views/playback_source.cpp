/*
 * Opens a video request's byte source, either over HTTP or through the relay server, and turns the
 * outcome into a PlaybackSourceOpening: a source when it opened, otherwise a status for the
 * request's end.
 */
#include "player/playback/views/playback_source.h"

#include "platform/base/textconv.h"
#include "player/core/http_stream_source.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/relay_stream_source.h"

PlaybackSourceOpening OpenHttpPlayback(const PlaybackRequest& request) {
  HttpStreamOpening http = OpenHttpStream(request.url, request.user, request.password);
  PlaybackSourceOpening opening;
  opening.source = std::move(http.source);
  // An HTTP status is kept only when the server was reached but gave no source; an unreachable
  // server leaves PLAYBACK_END_NO_CONNECTION.
  if (!opening.source && http.reached) opening.status = static_cast<int>(http.status);
  return opening;
}

PlaybackSourceOpening OpenRelayPlayback(const PlaybackRequest& request) {
  RelayStreamRequest relay;
  relay.address = orvo::platform::WideToNarrow(request.relayAddress.GetString());
  // Only the low 16 bits of the port are kept.
  relay.port = static_cast<WORD>(request.relayPort & 0xFFFF);
  relay.messages = request.relayMessages;
  if (request.relayMessages) {
    relay.start = RelayCommandText{RELAY_CMD_GET_IMAGES, request.url};
    relay.acknowledge = true;
    relay.stop = RelayCommandText{RELAY_CMD_STOP_IMAGES, request.url};
  }
  RelayStreamOpening opened = OpenRelayStream(relay);
  PlaybackSourceOpening opening;
  opening.source = std::move(opened.source);
  if (opened.resultCode) opening.status = *opened.resultCode;
  return opening;
}
