#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/media/rtsp/internal/server_stream_check.h"
#include "platform/media/rtsp/internal/server_url.h"

namespace {

using orvo::rtsp::ServerStreamCheck;

struct StreamCase {
  const char* name;
  std::string bytes;
  // How many bytes go on to the library; all of them unless the check fails.
  std::size_t passed;
};

std::string Frame(std::size_t length) {
  std::string frame = {'$', '\0', static_cast<char>(length >> 8), static_cast<char>(length & 0xff)};
  return frame + std::string(length, 'r');
}

std::string Answer(const std::string& headerLines, std::size_t body) {
  return "RTSP/1.0 200 OK\r\nCSeq: 2\r\n" + headerLines + "\r\n" + std::string(body, 'b');
}

std::vector<StreamCase> Cases() {
  const std::string big = Answer("Content-Length: 65537\r\n", 0);
  const std::string longHeader = "RTSP/1.0 200 OK\r\n" + std::string(16 * 1024, 'h');
  const std::string shortFrame = Answer("", 0) + Frame(7);
  // Read with the first length the frame would be taken for the body.
  const std::string lastLength = Answer("Content-Length: 4\r\nContent-Length: 0\r\n", 0) + Frame(7);
  const std::string redirection = "RTSP/1.0 301 Moved\r\nLocation: rtsp://elsewhere/h264\r\n\r\n";
  return {
      {"an answer, its body and frames pass", Answer("Content-Length: 300\r\n", 300) + Frame(12) + Frame(1400), 0},
      {"a body at the bound passes", Answer("content-length:65536\r\n", 65536) + Frame(8), 0},
      {"frames after carriage returns pass", "\r\r" + Frame(20) + Answer("", 0), 0},
      {"the last length counts", lastLength, lastLength.size() - 8},
      {"a body past the bound ends it at the line's end", big, big.size() - 3},
      {"a length in any case", Answer("CONTENT-LENGTH:  2000000000\r\n", 0),
       Answer("CONTENT-LENGTH:  2000000000\r\n", 0).size() - 3},
      {"a negative length", Answer("Content-Length: -1\r\n", 0), Answer("Content-Length: -1\r\n", 0).size() - 3},
      {"a header past the bound", longHeader, 16 * 1024},
      {"a frame shorter than an RTP packet", shortFrame, shortFrame.size() - 8},
      {"a redirection, which the library would follow past the relay", redirection, std::strlen("RTSP/1.0 301 Moved\r")},
      {"a request of the server passes", "SET_PARAMETER rtsp://x/ RTSP/1.0\r\nCSeq: 3\r\n\r\n", 0},
  };
}

// Each case both in one piece and a byte at a time: where the server's
// bytes are cut changes nothing.
TEST(RtspServerStreamCheck, PassesWhatTheLibraryMayReadAndStopsAtTheFirstByteBeyond) {
  for (StreamCase c : Cases()) {
    SCOPED_TRACE(c.name);
    if (c.passed == 0) c.passed = c.bytes.size();
    const bool fails = c.passed < c.bytes.size();
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
    ServerStreamCheck whole;
    EXPECT_EQ(whole.Take(data, c.bytes.size()), c.passed);
    EXPECT_EQ(whole.Failed(), fails);
    ServerStreamCheck bytewise;
    std::size_t passed = 0;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) passed += bytewise.Take(data + i, 1);
    EXPECT_EQ(passed, c.passed);
    EXPECT_EQ(bytewise.Failed(), fails);
  }
}

TEST(RtspServerUrl, SplitsWhereToConnectFromWhatTheLibraryKeeps) {
  struct Case {
    const char* url;
    bool ok;
    const char* userInfo;
    const char* host;
    const char* port;
    const char* rest;
  };
  const Case cases[] = {
      {"rtsp://admin:p%40w@cam.example:8554/h264?x=1", true, "admin:p%40w@", "cam.example", "8554", "/h264?x=1"},
      {"rtsp://10.0.0.5/hsub", true, "", "10.0.0.5", "554", "/hsub"},
      {"rtsp://a@b:c@[fe80::1]:10554", true, "a@b:c@", "fe80::1", "10554", ""},
      {"rtsp://[::1]/h264", true, "", "::1", "554", "/h264"},
      {"rtsp://user:pw@/h264", false, "", "", "", ""},
      {"rtsp://host:/h264", false, "", "", "", ""},
      {"rtsp://[::1/h264", false, "", "", "", ""},
      {"http://host/h264", false, "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const orvo::rtsp::ServerUrl parts = orvo::rtsp::SplitServerUrl(c.url);
    EXPECT_EQ(parts.ok, c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parts.userInfo, c.userInfo);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.rest, c.rest);
  }
}

}  // namespace
