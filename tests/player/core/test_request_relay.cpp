// The relay request worker (and its unframed twin) against the relay fake,
// answering a real window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "peers/fake_http_camera.h"
#include "peers/fake_relay_server.h"
#include "player/core/request_threads.h"
#include "tests/player/core/test_request_support.h"

namespace {

using orvo::test::FakeRelayServer;
using orvo::test::NewRelayParams;
using orvo::test::RelayFrame;
using orvo::test::ResultWindow;
using orvo::test::WorkerRun;

constexpr wchar_t kRecordCfgBody[] = L"{\"CAMID\":\"00:11:22:33:44:55\",\"APP\":\"orvocms\"}";

// The wide JSON body that BuildRelayMessage packs into the prepared message; the relay fake
// reports it back as the same text in narrow characters.
TEST(RelayRequest, DeliversATextAsOneByteRecordsWithoutATerminatingZero) {
  FakeRelayServer relay;
  std::string config;
  for (int i = 0; i < 300; ++i) config += static_cast<char>('a' + i % 26);
  relay.Script({RelayFrame::Json(config)});
  ResultWindow window(1);
  CThreadParams* params = NewRelayParams(window.hwnd(), WM_TEXT_RESULT, 1, L"localhost", relay.port(),
                                         RELAY_CMD_RECORD_CFG, kRecordCfgBody, 1, 0);
  // Read before the block goes to the worker; the relay must count exactly these bytes on the
  // closed connection.
  const int sent = params->MessageLength;
  WorkerRun run(RelayRequestThread, params);
  ASSERT_TRUE(window.WaitForResult());
  // The Kind given to NewRelayParams comes back as the result message's lParam.
  EXPECT_EQ(window.result().kind, 1);
  EXPECT_EQ(window.result().status, REQUEST_OK);
  EXPECT_EQ(window.result().count, 300);
  EXPECT_EQ(window.result().data, config);
  EXPECT_EQ(window.result().tag, 0);

  // Waiting for the close first means the relay has seen the whole exchange before its messages
  // are read.
  ASSERT_TRUE(relay.WaitForClientCloses(1));
  const auto seen = relay.Messages();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].magicOk);
  EXPECT_EQ(seen[0].version, RELAY_VERSION);
  EXPECT_EQ(seen[0].command, RELAY_CMD_RECORD_CFG);
  EXPECT_EQ(seen[0].flags, RELAY_FLAG_BASE64);
  EXPECT_EQ(seen[0].body, "{\"CAMID\":\"00:11:22:33:44:55\",\"APP\":\"orvocms\"}");
  // Header and body went out; the terminating zero did not.
  EXPECT_EQ(relay.BytesPerClosedConnection(), std::vector<std::size_t>{static_cast<std::size_t>(sent)});
}

// Three 4-byte records are scripted but two are expected, so the worker stops after the second and
// closes; the third never reaches the window, and the data is the first two records back to back
// (8 bytes).
TEST(RelayRequest, EndsAfterTheExpectedRecordsAndCloses) {
  FakeRelayServer relay;
  // word(1) is the 4-byte record 01 00 00 00.
  const auto word = [](char first) { return std::string(1, first) + std::string(3, '\0'); };
  // The middle frame is KeyValue, not Json; it is still counted as a record.
  relay.Script({RelayFrame::Json(word(1)), RelayFrame::KeyValue(word(2)), RelayFrame::Json(word(3))});
  ResultWindow window(4);
  WorkerRun run(RelayRequestThread, NewRelayParams(window.hwnd(), WM_TEXT_RESULT, 0x80, L"127.0.0.1", relay.port(),
                                                   RELAY_CMD_GET_STATUS, L"{}", 4, 2));
  ASSERT_TRUE(window.WaitForResult());
  EXPECT_EQ(window.result().status, REQUEST_OK);
  EXPECT_EQ(window.result().count, 2);
  EXPECT_EQ(window.result().data, std::string("\x01\x00\x00\x00\x02\x00\x00\x00", 8));
  EXPECT_TRUE(relay.WaitForClientCloses(1));  // the player closed after the second message
}

// With reply message 0, the exchange is sent, but no result is posted to the window.
TEST(RelayRequest, APtzCommandSendsNothingBack) {
  FakeRelayServer relay;
  relay.Script({RelayFrame::Json("")});
  ResultWindow window;
  {
    WorkerRun run(RelayRequestThread,
                  NewRelayParams(window.hwnd(), 0, 0, L"127.0.0.1", relay.port(), RELAY_CMD_PTZ,
                                 L"{\"CAMID\":\"x\",\"CMD\":\"up\",\"MOVETIME\":\"500\",\"APP\":\"orvocms\"}", 1, 0));
    // Finish waits for the worker inside the scope; the destructor then also waits for pending
    // record frees.
    EXPECT_TRUE(run.Finish());
  }
  ASSERT_EQ(relay.Messages().size(), 1u);
  EXPECT_EQ(relay.Messages()[0].command, RELAY_CMD_PTZ);
  EXPECT_TRUE(window.results().empty());
}

struct OutcomeCase {
  const char* name;
  std::vector<RelayFrame> replies;
  FakeRelayServer::Ending ending;
  int expectedRecords;
  int status;
};

// A copy of `frame` with a replaced magic (when not null), a body-length override and a cap on the
// bytes sent; the short-header case sends 7 bytes.
RelayFrame Broken(RelayFrame frame, const char* magic, int bodyLength, std::size_t sendOnly) {
  if (magic) frame.magic = magic;
  frame.bodyLengthOverride = bodyLength;
  frame.sendOnly = sendOnly;
  return frame;
}

// Every broken or short exchange ends REQUEST_EMPTY without Data, even with ExpectedRecords 0: for
// example, one 4-byte record against 2 expected, or a 0x80001-byte payload. Only two whole records
// against 2 expected give REQUEST_OK.
TEST(RelayRequest, ExchangesWithoutTheirRecordsAreEmpty) {
  const auto close = FakeRelayServer::Ending::Close;
  const RelayFrame record = RelayFrame::Json("abcd");
  const OutcomeCase cases[] = {
      {"fewer records than expected", {record}, close, 2, REQUEST_EMPTY},
      {"a reply without payload", {RelayFrame::Json("")}, close, 0, REQUEST_EMPTY},
      {"bad magic", {Broken(record, "OVRO", -1, static_cast<std::size_t>(-1))}, close, 0, REQUEST_EMPTY},
      {"short header", {Broken(record, nullptr, -1, 7)}, close, 0, REQUEST_EMPTY},
      {"zero body length", {Broken(record, nullptr, 0, static_cast<std::size_t>(-1))}, close, 0, REQUEST_EMPTY},
      {"early close", {}, close, 0, REQUEST_EMPTY},
      {"payload beyond the record buffer", {RelayFrame::Json(std::string(0x80001, 'p'))}, close, 0, REQUEST_EMPTY},
      {"enough records", {record, record}, close, 2, REQUEST_OK},
  };
  // Each case gets its own relay and window; leaving the inner scope joins the worker before the
  // result is checked.
  for (const OutcomeCase& c : cases) {
    FakeRelayServer relay;
    relay.Script(c.replies, c.ending);
    ResultWindow window(4);
    {
      WorkerRun run(RelayRequestThread, NewRelayParams(window.hwnd(), WM_RECORDS_RESULT, 0, L"127.0.0.1", relay.port(),
                                                       RELAY_CMD_GET_MONTH, L"{}", 4, c.expectedRecords));
      ASSERT_TRUE(window.WaitForResult()) << c.name;
    }
    EXPECT_EQ(window.result().status, c.status) << c.name;
    // Data is present exactly when the status is REQUEST_OK.
    EXPECT_EQ(window.result().hasData, c.status == REQUEST_OK) << c.name;
  }
}

// Problems found before anything is sent end REQUEST_FAILED, not REQUEST_EMPTY.
TEST(RelayRequest, RefusesUnusableBlocksAndUnreachableServers) {
  // The port of a fake that is already destroyed, so nothing listens there.
  WORD closedPort = 0;
  {
    FakeRelayServer gone;
    closedPort = gone.port();
  }
  FakeRelayServer relay;
  relay.Script({RelayFrame::Json("abcd")});
  struct Case {
    const char* name;
    WORD port;
    int messageLength;  // -1: as built
    int recordSize;
  };
  const Case cases[] = {
      {"connection refused", closedPort, -1, 4},
      {"no prepared message", relay.port(), 0, 4},
      {"prepared message longer than its field", relay.port(), PREPARED_MESSAGE_SIZE + 1, 4},
      {"record size 0", relay.port(), -1, 0},
  };
  for (const Case& c : cases) {
    ResultWindow window;
    CThreadParams* params = NewRelayParams(window.hwnd(), WM_RECORDS_RESULT, 0, L"127.0.0.1", c.port,
                                           RELAY_CMD_GET_SYSTIME, L"{}", c.recordSize, 1);
    // MessageLength is overridden after building: 0 and PREPARED_MESSAGE_SIZE + 1 must both be
    // refused.
    if (c.messageLength >= 0) params->MessageLength = c.messageLength;
    {
      WorkerRun run(RelayRequestThread, params);
      ASSERT_TRUE(window.WaitForResult()) << c.name;
    }
    EXPECT_EQ(window.result().status, REQUEST_FAILED) << c.name;
    EXPECT_FALSE(window.result().hasData) << c.name;
  }
  EXPECT_TRUE(relay.Messages().empty());  // nothing refused was sent
}

// At a tenth, the worker's receive time-out ends the stall after about 1 s. That falls below the 3
// s that the scaled layer default would take, for both workers.
TEST(RelayRequest, AServerThatNeverAnswersEndsEmptyAfterTheReceiveTimeOut) {
  FakeRelayServer relay;
  relay.Script({});  // reads the request and holds the connection
  orvo::test::ScaledTimeouts scaled(orvo::test::kTimeoutDivisor);
  for (const AFX_THREADPROC worker : {&RelayRequestThread, &SocketRequestThread}) {
    ResultWindow window(4);
    // Optional, so the WorkerRun is built inside the timed start and still joined at the end of
    // each pass.
    std::optional<WorkerRun> run;
    const auto took = orvo::test::TimeToResult(window, [&] {
      run.emplace(worker, NewRelayParams(window.hwnd(), WM_RECORDS_RESULT, 0, L"127.0.0.1", relay.port(),
                                         RELAY_CMD_GET_SYSTIME, L"{}", 4, 1));
    });
    ASSERT_FALSE(window.results().empty());
    EXPECT_EQ(window.result().status, REQUEST_EMPTY) << "the time-out ends the exchange without records";
    EXPECT_FALSE(window.result().hasData);
    EXPECT_GE(took, orvo::test::kScaledTimeout);
    EXPECT_LT(took, orvo::test::kScaledLayerDefaultTimeout);
  }
}

// Ten plain bytes are cut into 4-byte records; with 2 expected, "ABCDEFGH" is kept and "IJ" is
// dropped.
TEST(SocketRequests, CutPlainBytesIntoRecords) {
  FakeRelayServer relay;
  relay.Serve([](const orvo::test::RelayMessageSeen&, orvo::test::PeerConnection& connection) {
    connection.Send("ABCDEFGHIJ");
    connection.WaitForClientClose();
  });
  ResultWindow window(4);
  WorkerRun run(SocketRequestThread, NewRelayParams(window.hwnd(), WM_RECORDS_RESULT, 3, L"127.0.0.1", relay.port(),
                                                    RELAY_CMD_GET_DAY, L"{}", 4, 2));
  ASSERT_TRUE(window.WaitForResult());
  EXPECT_EQ(window.result().status, REQUEST_OK);
  EXPECT_EQ(window.result().count, 2);
  EXPECT_EQ(window.result().data, "ABCDEFGH");

  orvo::test::FakeHttpCamera camera;
  camera.Answer("/sys", orvo::test::HttpAnswer::Ok("time"));
  ResultWindow recordWindow(12);
  // The text after "host:port/" is sent as the raw request. With a record size of 12, the one
  // record is the first 12 bytes of the answer.
  WorkerRun fetch(SocketRecordsThread, orvo::test::NewHttpParams(L"127.0.0.1:" + std::to_wstring(camera.port()) +
                                                                     L"/GET /sys HTTP/1.0\r\n\r\n",
                                                                 recordWindow.hwnd(), WM_RECORDS_RESULT, 0, 12));
  ASSERT_TRUE(recordWindow.WaitForResult());
  EXPECT_EQ(recordWindow.result().status, REQUEST_OK);
  EXPECT_EQ(recordWindow.result().count, 1);
  EXPECT_EQ(recordWindow.result().data, "HTTP/1.1 200");
}

}  // namespace
