// Building relay messages and reading the values of reply bodies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "player/core/parsers/relay_message.h"
#include "player/core/parsers/relay_reply_values.h"

namespace {

// Copies the first `length` bytes so whole messages compare as vectors.
std::vector<BYTE> Bytes(const BYTE* data, int length) { return std::vector<BYTE>(data, data + length); }

TEST(RelayFraming, BuildsThePtzExample) {
  // Filled with 0xAA so the zero checked at index 16 must have been written by the builder.
  std::vector<BYTE> buffer(RELAY_SEND_BUFFER_SIZE, 0xAA);
  const int length = BuildRelayMessage(RELAY_CMD_PTZ, L"{}", buffer.data());
  ASSERT_EQ(length, 16);
  // The body starts at index 12, right after the header, and is the Base64 text of {}.
  const std::vector<BYTE> expected = {'O', 'R', 'V', 'O', 1, 2, 0x00, 0x60, 0x00, 0x10, 0x00, 0x04,
                                      'e', '3', '0', '='};
  EXPECT_EQ(Bytes(buffer.data(), length), expected);
  EXPECT_EQ(buffer[16], 0);  // a terminating zero behind, not counted
}

TEST(RelayFraming, EncodesTheBodyInTheSystemCodePage) {
  std::vector<BYTE> buffer(RELAY_SEND_BUFFER_SIZE);
  const int length = BuildRelayMessage(RELAY_CMD_ACK, L"{\"CAMID\":\"\u00e4\"}", buffer.data());
  // The returned length counts the header, so the body is what follows RELAY_HEADER_SIZE.
  std::string body(reinterpret_cast<const char*>(buffer.data()) + RELAY_HEADER_SIZE, length - RELAY_HEADER_SIZE);
  DecodeRelayBody(RELAY_FLAG_BASE64, body);
  // The expected bytes are UTF-8, so this holds only where the system code page is UTF-8.
  EXPECT_EQ(body, "{\"CAMID\":\"\xc3\xa4\"}");
  EXPECT_EQ(buffer[6], 0x50);
  EXPECT_EQ(buffer[7], 0x44);
}

TEST(RelayFraming, RefusesABodyThatDoesNotFit) {
  std::vector<BYTE> buffer(RELAY_SEND_BUFFER_SIZE);
  // 49150 bytes are 65536 Base64 characters: one more than a body may hold.
  const std::wstring tooLong(49150, L'x');
  // Base64 turns n bytes into 4 * ceil(n / 3) characters: 49150 gives 65536, which is refused,
  // while 49149 gives 65532, which fits.
  EXPECT_EQ(BuildRelayMessage(RELAY_CMD_CAMERA_CGI, tooLong.c_str(), buffer.data()), -1);
  const std::wstring longest(49149, L'x');
  EXPECT_EQ(BuildRelayMessage(RELAY_CMD_CAMERA_CGI, longest.c_str(), buffer.data()), RELAY_HEADER_SIZE + 65532);
  // The last argument caps the buffer: 16 bytes hold the message exactly but not the terminating
  // zero.
  EXPECT_EQ(BuildRelayMessage(RELAY_CMD_PTZ, L"{}", buffer.data(), 16), -1);  // no room for the zero
}

TEST(RelayFraming, EncodeAndDecodeFollowTheFlag) {
  std::string text = "RESULT=ok";
  // Flag 0 leaves the text as it is; the Base64 flag encodes in place, and decoding with the same
  // flag restores it.
  EncodeRelayBody(0, text);
  EXPECT_EQ(text, "RESULT=ok");
  EncodeRelayBody(RELAY_FLAG_BASE64, text);
  EXPECT_EQ(text, "UkVTVUxUPW9r");
  DecodeRelayBody(RELAY_FLAG_BASE64, text);
  EXPECT_EQ(text, "RESULT=ok");
}

// A received message with `body` as its (decoded) text.
struct BodyMessage {
  // The version is split into its bytes: 0x0102 gives major 1 and minor 2. A null body leaves Body
  // as ClearRelayMessage set it. The copy is made in malloc memory, which the destructor passes to
  // FreeRelayMessage.
  explicit BodyMessage(WORD version, const char* body) {
    ClearRelayMessage(message);
    message.Header.MajorVersion = static_cast<BYTE>(version >> 8);
    message.Header.MinorVersion = static_cast<BYTE>(version & 0xFF);
    if (body) {
      message.Body = static_cast<char*>(std::malloc(std::strlen(body) + 1));
      std::strcpy(message.Body, body);
    }
  }
  ~BodyMessage() { FreeRelayMessage(message); }
  RelayMessage message;
};

struct ReplyCase {
  WORD version;
  const char* body;
  int frameSize;
  int resultOk;
  int resultCode;
  const wchar_t* cameraId;
};

TEST(RelayReplyValues, ReadJsonAndKeyValueBodies) {
  // Versions 0x0102 and 0x0103 read JSON and 0x0101 reads key=value text. RESULT is ok regardless
  // of case, but okay is not. RESULT_CODE "404x" yields 404, FRAMESIZE 1024.0 or true yields 0,
  // and 99999999999 saturates at 2147483647. A missing CAMID gives "0" for JSON but "" for
  // key=value text or no body, and a numeric CAMID 12 becomes "12".
  const ReplyCase cases[] = {
      {0x0102, "{\"FRAMESIZE\":\"1024\"}", 1024, 0, 0, L"0"},
      {0x0102, "{\"FRAMESIZE\":1024,\"RESULT\":\"OK\",\"RESULT_CODE\":200,\"CAMID\":\"0011\"}", 1024, 1, 200, L"0011"},
      {0x0102, "{\"FRAMESIZE\":1024.0,\"RESULT\":\"okay\",\"RESULT_CODE\":\"404x\"}", 0, 0, 404, L"0"},
      {0x0102, "{\"FRAMESIZE\":-7,\"RESULT\":\"ok\"}", -7, 1, 0, L"0"},
      {0x0102, "{\"FRAMESIZE\":true,\"RESULT\":[1],\"CAMID\":{}}", 0, 0, 0, L"0"},
      {0x0102, "{\"FRAMESIZE\":99999999999}", 2147483647, 0, 0, L"0"},
      {0x0102, "not json", 0, 0, 0, L"0"},
      {0x0102, "[1,2]", 0, 0, 0, L"0"},
      {0x0103, "{\"CAMID\":12}", 0, 0, 0, L"12"},
      {0x0101, "RESULT=ok&RESULT_CODE=200\n", 0, 1, 200, L""},
      {0x0101, "RESULT=OK&FRAMESIZE=300&CAMID=00:11\n", 300, 1, 0, L"00:11"},
      {0x0101, "RESULT=okay&FRAMESIZE=abc", 0, 0, 0, L""},
      {0x0102, nullptr, 0, 0, 0, L""},
      {0x0101, nullptr, 0, 0, 0, L""},
  };
  const std::string deep(5000, '[');  // deeper than the JSON reader's limit
  std::vector<ReplyCase> all(std::begin(cases), std::end(cases));
  // Added outside the table because the text has to be built at run time; it must fail with the
  // defaults rather than abort.
  all.push_back({0x0102, deep.c_str(), 0, 0, 0, L"0"});
  for (const ReplyCase& c : all) {
    BodyMessage m(c.version, c.body);
    const std::string label = c.body ? c.body : "(no body)";
    // The version is expected back from the header bytes alone, with or without a body.
    EXPECT_EQ(GetRelayVersion(m.message), c.version) << label;
    EXPECT_EQ(GetRelayFrameSize(m.message), c.frameSize) << label;
    EXPECT_EQ(IsRelayResultOk(m.message), c.resultOk) << label;
    EXPECT_EQ(GetRelayResultCode(m.message), c.resultCode) << label;
    EXPECT_EQ(GetRelayCameraId(m.message), CString(c.cameraId)) << label;
  }
}

}  // namespace
