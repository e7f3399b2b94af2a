// The Motion-JPEG stream of a camera: a multipart answer whose parts each
// carry one JPEG with its length ("Content-Length", or "Content-length" as
// some cameras write it) and, optionally, the picture's time in
// "Content-auth". Served by FakeHttpCamera on any of the CGI paths; the
// paths not served answer 404, so a client walks its chain of paths.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "peers/fake_http_camera.h"

namespace orvo::test {

// The stream paths a camera may offer, in the order clients try them.
inline constexpr const char* kMjpegPathAxis = "/axis-cgi/mjpg/nph-video.cgi";
inline constexpr const char* kMjpegPathAxisPlain = "/axis-cgi/mjpg/video.cgi";
inline constexpr const char* kMjpegPathFourChannel = "/cgi-bin/nph-update_4ch.cgi";
inline constexpr const char* kMjpegPathUser = "/user/nph-update_4ch.cgi";

struct MjpegPart {
  std::string jpeg;                 // the part's body as sent
  std::string contentAuth;          // "Content-auth" value; no such header when empty
  long announcedLength = -1;        // the length header's value; -1: the body's size
  bool lowerCaseLengthKey = false;  // "Content-length"
  std::string extraHeader;          // a further header line (without CR LF), or empty
};

struct MjpegStreamOptions {
  // After the last part: close the connection, hold it silently until the
  // client closes (a stalled camera), or send the parts again and again,
  // `repeatGap` apart, until the client closes.
  enum class Ending { Close, Hold, Repeat };
  Ending ending = Ending::Close;
  std::chrono::milliseconds repeatGap{40};
};

// The bytes of one part (boundary, headers, blank line, body, CR LF).
std::string EncodeMjpegPart(const MjpegPart& part);

// A handler for FakeHttpCamera::Serve that answers 200 with the multipart
// stream. The handler ends when the client closes (Hold, Repeat) or the
// fake stops.
FakeHttpCamera::Handler MjpegStreamHandler(std::vector<MjpegPart> parts, MjpegStreamOptions options = {});

}  // namespace orvo::test
