// A real RTSP server for the tests: GStreamer's RTSP server in a process
// of its own (peers/rtsp_launcher), serving an Annex B H.264 file in
// a loop at "/h264" and "/hsub" on 127.0.0.1, behind a login. The server
// ends with this object (and by itself when the test process dies).
#pragma once

#include <sys/types.h>
#include <string>

namespace orvo::test {

class RtspTestServer {
 public:
  enum class Auth { Basic, Digest };
  // Where the parameter sets travel: before every key frame (and in the
  // session description), or only in the session description.
  enum class ParameterSets { InBand, DescriptionOnly };

  // Starts the server on `h264File` and waits until it listens; throws when
  // it does not start.
  RtspTestServer(const std::string& h264File, const std::string& user, const std::string& password,
                 Auth auth = Auth::Digest, ParameterSets sets = ParameterSets::InBand);
  ~RtspTestServer();
  RtspTestServer(const RtspTestServer&) = delete;
  RtspTestServer& operator=(const RtspTestServer&) = delete;

  int port() const { return port_; }
  // "rtsp://<user>:<password>@127.0.0.1:<port><path>", the texts as given.
  std::string Url(const std::string& user, const std::string& password, const std::string& path) const;

  // Freezes the server (it keeps its connections but answers nothing), and
  // lets it go on.
  void Stall();
  void Resume();
  // Ends the server at once, as a crash would.
  void Kill();

 private:
  pid_t pid_ = -1;
  int input_ = -1;  // the server's standard input: closing it ends the server
  int port_ = 0;
};

// Writes `units` one after another into `path`.
template <class Units>
void WriteAnnexBFile(const std::string& path, const Units& units);

}  // namespace orvo::test

#include <fstream>

template <class Units>
void orvo::test::WriteAnnexBFile(const std::string& path, const Units& units) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto& unit : units)
    out.write(reinterpret_cast<const char*>(unit.data()), static_cast<std::streamsize>(unit.size()));
}
