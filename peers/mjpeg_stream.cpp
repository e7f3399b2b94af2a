/*
 * EncodeMjpegPart turns one MjpegPart into a multipart part with boundary "myboundary".
 * MjpegStreamHandler returns a handler that sends a 200 head naming that boundary, then every part
 * in order. Depending on options.ending, it then ends, waits for the client to close, or repeats.
 */
#include "peers/mjpeg_stream.h"

#include <thread>

namespace orvo::test {

std::string EncodeMjpegPart(const MjpegPart& part) {
  // A negative announcedLength means the body's real size. Any other value is sent as it is, even
  // when it differs from the body, for example 10 for a 4-byte body.
  const long length = part.announcedLength >= 0 ? part.announcedLength : static_cast<long>(part.jpeg.size());
  std::string bytes = "--myboundary\r\nContent-Type: image/jpeg\r\n";
  bytes += part.lowerCaseLengthKey ? "Content-length: " : "Content-Length: ";
  bytes += std::to_string(length) + "\r\n";
  if (!part.contentAuth.empty()) bytes += "Content-auth: " + part.contentAuth + "\r\n";
  if (!part.extraHeader.empty()) bytes += part.extraHeader + "\r\n";
  bytes += "\r\n";
  bytes += part.jpeg;
  bytes += "\r\n";
  return bytes;
}

FakeHttpCamera::Handler MjpegStreamHandler(std::vector<MjpegPart> parts, MjpegStreamOptions options) {
  // The parts are moved into the handler and the options copied, so every connection replays the
  // same stored parts.
  return [parts = std::move(parts), options](const HttpExchange&, PeerConnection& connection) {
    if (!connection.Send("HTTP/1.0 200 OK\r\nContent-Type: multipart/x-mixed-replace;boundary=myboundary\r\n\r\n"))
      return;
    do {
      for (const MjpegPart& part : parts)
        if (!connection.Send(EncodeMjpegPart(part))) return;
      // Close and Hold send the parts once.
      if (options.ending != MjpegStreamOptions::Ending::Repeat) break;
      // Pacing of a live camera, not synchronisation: the client reads at
      // its own speed.
      std::this_thread::sleep_for(options.repeatGap);
    } while (!connection.Stopping());
    if (options.ending == MjpegStreamOptions::Ending::Hold) connection.WaitForClientClose();
  };
}

}  // namespace orvo::test
