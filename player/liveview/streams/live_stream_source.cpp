#include "player/liveview/streams/live_stream_source.h"

#include <json/json.h>

#include "platform/base/textconv.h"
#include "player/core/http_stream_source.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/relay_stream_source.h"

namespace {

std::string Narrow(const CString& text) { return orvo::platform::WideToNarrow(text.GetString()); }

// The styled JSON text of `body`, as a relay request's body.
CString RelayBody(const Json::Value& body) {
  return CString(orvo::platform::NarrowToWide(Json::StyledWriter().write(body)).c_str());
}

}  // namespace

LiveSourceOpening OpenHttpLiveSource(const LiveThreadStart& start) {
  CString url;
  url.Format(L"http://%s/user/nph-Hstream.cgi?%s", start.hostPort.GetString(), start.streamQuery.GetString());
  HttpStreamOpening http = OpenHttpStream(url, start.userId, start.password);
  LiveSourceOpening opening;
  opening.source = std::move(http.source);
  opening.refused = !opening.source;
  if (opening.refused) opening.code = static_cast<int>(http.status);
  return opening;
}

LiveSourceOpening OpenRelayLiveSource(const LiveThreadStart& start) {
  Json::Value begin;
  begin["CAMID"] = Narrow(start.macAddress);
  begin["ID"] = Narrow(start.userId);
  begin["PW"] = Narrow(start.password);
  begin["STREAM"] = Narrow(start.profile);
  begin["APP"] = "orvocms";
  RelayStreamRequest request;
  request.address = Narrow(start.relayAddress);
  request.port = static_cast<WORD>(start.relayPort & 0xFFFF);
  request.start = RelayCommandText{RELAY_CMD_START_LIVE, RelayBody(begin)};
  if (start.relayMessages) {
    Json::Value end;
    end["CAMID"] = Narrow(start.macAddress);
    end["STREAM"] = Narrow(start.profile);
    end["APP"] = "orvocms";
    request.stop = RelayCommandText{RELAY_CMD_STOP_LIVE, RelayBody(end)};
  }
  RelayStreamOpening relay = OpenRelayStream(request);
  LiveSourceOpening opening;
  opening.source = std::move(relay.source);
  // Not reached: the view's restart timer tries again.
  opening.refused = !opening.source && relay.failure != RelayStreamFailure::NotReached;
  opening.code = relay.resultCode.value_or(0);
  return opening;
}
