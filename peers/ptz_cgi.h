// The camera control of a pan/tilt/zoom camera on the fakes: the control
// CGI of the camera (every command answered "OK", the output names request
// "method=inform" answered with the names text), and the relay server's
// forwarding of those commands (FakeRelayServer::ServeCameraControl). Both
// record every request, so a test reads back what a button sent.
#pragma once

#include <string>
#include <vector>

#include "peers/fake_http_camera.h"

namespace orvo::test {

inline constexpr const char* kPtzCgiPath = "/cgi-bin/ptz.cgi";
// What the camera answers to a command.
inline constexpr const char* kPtzCommandReply = "OK\n";

// The camera's names reply: one line aux_name_<n>="<name>" per output, in
// output order; an empty name leaves that output out.
std::string AuxNamesReply(const std::vector<std::string>& names);

// Serves the control CGI of camera 1 on `camera`: "OK" to every command,
// `namesReply` to "?method=inform&camera=1".
void ServePtzCgi(FakeHttpCamera& camera, const std::string& namesReply);

}  // namespace orvo::test
