// The HTTP request workers against the scripted camera, answering a real
// window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "peers/fake_http_camera.h"
#include "player/core/request_threads.h"
#include "tests/player/core/test_request_support.h"

namespace {

using orvo::test::FakeHttpCamera;
using orvo::test::HttpAnswer;
using orvo::test::NewHttpParams;
using orvo::test::ResultWindow;
using orvo::test::WorkerRun;

// An arbitrary kind that the worker must echo back unchanged in the result.
constexpr int kDayIndexKind = 200;

TEST(HttpRecordsRequest, ReassemblesRecordsSplitAcrossReadsAndDropsATrailingPart) {
  FakeHttpCamera camera;
  std::string body;
  for (int i = 0; i < 43; ++i) body += static_cast<char>('A' + i % 26);
  HttpAnswer answer = HttpAnswer::Ok(body);  // five records of 8 bytes and 3 bytes more
  // Delivery splits at these offsets, so records straddle reads. The result keeps 5 records (40
  // bytes) and drops the 3 trailing bytes.
  answer.cutsAt = {3, 13, 20, 35};
  camera.Answer("/cgi-bin/nph-dbcmd.cgi", answer);
  ResultWindow window(8);

  WorkerRun run(HttpGetRecordsThread, NewHttpParams(camera.BaseUrl() + L"/cgi-bin/nph-dbcmd.cgi?cmd=get_day",
                                                    window.hwnd(), WM_RECORDS_RESULT, kDayIndexKind, 8));
  ASSERT_TRUE(window.WaitForResult());
  const orvo::test::CaughtResult& r = window.result();
  EXPECT_EQ(r.message, WM_RECORDS_RESULT);
  EXPECT_EQ(r.kind, kDayIndexKind);
  EXPECT_EQ(r.status, REQUEST_OK);
  EXPECT_EQ(r.count, 5);
  EXPECT_EQ(r.data, body.substr(0, 40));
  EXPECT_EQ(r.reserved, 0);
}

// A reply that never ends is read only as far as the records the request
// can use, then the connection is closed.
TEST(HttpRecordsRequest, AnEndlessReplyIsReadNoFurtherThanTheUsableRecords) {
  FakeHttpCamera camera;
  std::string body;
  // "rec" plus five digits makes each record exactly 8 bytes.
  for (int i = 0; i < 512; ++i) body += "rec" + std::to_string(10000 + i);  // 8-byte records
  HttpAnswer answer = HttpAnswer::Ok(body);
  answer.framing = HttpAnswer::Framing::UntilClose;
  answer.repeatBody = true;
  camera.Answer("/flood", answer);
  struct Case {
    int expected;
    int count;  // records kept
  } cases[] = {{1, 1}, {3, 3}, {0, RECORD_BUFFER_SIZE / 8}};
  int closes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ResultWindow window(8);
    HttpRequestParams* params =
        NewHttpParams(camera.BaseUrl() + L"/flood", window.hwnd(), WM_RECORDS_RESULT, kDayIndexKind, 8);
    params->ExpectedRecords = c.expected;
    WorkerRun run(HttpGetRecordsThread, params);
    ASSERT_TRUE(window.WaitForResult());
    EXPECT_EQ(window.result().status, REQUEST_OK);
    ASSERT_EQ(window.result().count, c.count);
    std::string kept;
    while (kept.size() < window.result().data.size()) kept += body;
    EXPECT_EQ(window.result().data, kept.substr(0, static_cast<std::size_t>(c.count) * 8));
    // One camera serves all cases, so the close count grows by one per case.
    EXPECT_TRUE(camera.WaitForClientCloses(++closes));
  }
}

TEST(HttpRequests, AStalledAnswerFailsAfterTheReceiveTimeOut) {
  FakeHttpCamera camera;
  HttpAnswer answer = HttpAnswer::Ok(std::string(64, 'x'));
  answer.stallAfter = 10;  // headers and a little of the body, then nothing
  camera.Answer("/stall", answer);
  // Time-outs are divided so the stall fails quickly. The bounds below show the failure comes from
  // the scaled receive time-out, before the scaled layer default.
  orvo::test::ScaledTimeouts scaled(orvo::test::kTimeoutDivisor);
  for (const bool records : {false, true}) {
    ResultWindow window(records ? 8 : 0);
    // Built inside the timed lambda and kept alive until the end of the loop pass.
    std::optional<WorkerRun> run;
    const auto took = orvo::test::TimeToResult(window, [&] {
      run.emplace(records ? HttpGetRecordsThread : HttpGetTextThread,
                  NewHttpParams(camera.BaseUrl() + L"/stall", window.hwnd(),
                                records ? WM_RECORDS_RESULT : WM_TEXT_RESULT, 1, records ? 8 : 0));
    });
    ASSERT_FALSE(window.results().empty());
    EXPECT_EQ(window.result().status, REQUEST_FAILED) << records;
    EXPECT_FALSE(window.result().hasData) << records;
    EXPECT_GE(took, orvo::test::kScaledTimeout) << records;
    EXPECT_LT(took, orvo::test::kScaledLayerDefaultTimeout) << records;
  }
}

TEST(HttpTextRequest, DeliversTheTextZeroTerminated) {
  FakeHttpCamera camera;
  HttpAnswer answer = HttpAnswer::Ok("record=1\nchannel=4\n");
  // Chunked framing cut at byte 5 splits the text across reads; text results report a count of 0
  // and echo Tag.
  answer.framing = HttpAnswer::Framing::Chunked;
  answer.cutsAt = {5};
  camera.Answer("/user/nph-loadconfig.cgi", answer);
  ResultWindow window;
  auto* params =
      NewHttpParams(camera.BaseUrl() + L"/user/nph-loadconfig.cgi?file=record.cfg", window.hwnd(), WM_TEXT_RESULT, 1);
  params->Tag = 77;
  WorkerRun run(HttpGetTextThread, params);
  ASSERT_TRUE(window.WaitForResult());
  EXPECT_EQ(window.result().status, REQUEST_OK);
  EXPECT_EQ(window.result().count, 0);
  EXPECT_EQ(window.result().data, "record=1\nchannel=4\n");
  EXPECT_EQ(window.result().tag, 77);
}

struct StatusCase {
  const char* name;
  bool records;
  HttpAnswer answer;
  int status;
  bool hasData;
};

TEST(HttpRequests, MapAnswersToStatusAndData) {
  HttpAnswer cut = HttpAnswer::Ok(std::string(5000, 'z'));
  cut.closeAfter = 2000;
  // Asymmetry: a records 404 with no body is REQUEST_EMPTY, while text 404s and records 404s with
  // a body are REQUEST_NOT_FOUND. An empty 200 text still carries data (an empty string). Records
  // shorter than one 4-byte record carry none. A reply closed at 2000 of 5000 bytes fails for both
  // kinds.
  const StatusCase cases[] = {
      {"text 404 with a body", false, HttpAnswer::Status(404, "not here"), REQUEST_NOT_FOUND, false},
      {"text 404 without a body", false, HttpAnswer::Status(404), REQUEST_NOT_FOUND, false},
      {"records 404 with a body", true, HttpAnswer::Status(404, "not here"), REQUEST_NOT_FOUND, false},
      {"records 404 without a body", true, HttpAnswer::Status(404), REQUEST_EMPTY, false},
      {"text 200 without a body", false, HttpAnswer::Ok(""), REQUEST_EMPTY, true},
      {"records shorter than one record", true, HttpAnswer::Ok("abc"), REQUEST_EMPTY, false},
      {"text 500", false, HttpAnswer::Status(500, "broken"), REQUEST_FAILED, false},
      {"text cut short while reading", false, cut, REQUEST_FAILED, false},
      {"records cut short while reading", true, cut, REQUEST_FAILED, false},
  };
  for (const StatusCase& c : cases) {
    FakeHttpCamera camera;
    camera.Answer("/cgi", c.answer);
    ResultWindow window(c.records ? 4 : 0);
    {
      WorkerRun run(c.records ? HttpGetRecordsThread : HttpGetTextThread,
                    NewHttpParams(camera.BaseUrl() + L"/cgi", window.hwnd(),
                                  c.records ? WM_RECORDS_RESULT : WM_TEXT_RESULT, 0, 4));
      ASSERT_TRUE(window.WaitForResult()) << c.name;
    }
    EXPECT_EQ(window.result().status, c.status) << c.name;
    EXPECT_EQ(window.result().hasData, c.hasData) << c.name;
    EXPECT_EQ(window.result().count, 0) << c.name;
    if (c.hasData) {
      EXPECT_EQ(window.result().data, "") << c.name;
    }
  }
}

TEST(HttpRequests, RetryOnceWithTheCredentials) {
  struct Case {
    const char* scheme;
    const wchar_t* password;
    int status;
  };
  // Each scheme gets one retry with credentials after the challenge. A wrong password fails with
  // no third request, so both cases make exactly two requests.
  for (const Case& c : {Case{"Digest", L"right", REQUEST_OK}, Case{"Basic", L"wrong", REQUEST_FAILED}}) {
    FakeHttpCamera camera;
    camera.Answer("/cgi-bin/ptz.cgi", HttpAnswer::Ok("aux0=Door"));
    camera.RequireAuth("/cgi-bin/ptz.cgi", c.scheme, "admin", "right");
    ResultWindow window;
    {
      WorkerRun run(HttpGetTextThread, NewHttpParams(camera.BaseUrl() + L"/cgi-bin/ptz.cgi?method=inform",
                                                     window.hwnd(), WM_TEXT_RESULT, 0x10007, 0, L"admin", c.password));
      ASSERT_TRUE(window.WaitForResult());
    }
    EXPECT_EQ(window.result().status, c.status) << c.scheme;
    EXPECT_EQ(window.result().hasData, c.status == REQUEST_OK) << c.scheme;
    const auto requests = camera.Requests();
    ASSERT_EQ(requests.size(), 2u) << c.scheme;
    EXPECT_TRUE(requests[0].Header("Authorization").empty());
    EXPECT_FALSE(requests[1].Header("Authorization").empty());
  }
}

TEST(HttpTextRequest, CutsALongTextAtItsLimit) {
  FakeHttpCamera camera;
  // 0x80000 + 100 bytes are sent; the text arrives cut to 0x7FFFF bytes and still reports
  // REQUEST_OK.
  camera.Answer("/big", HttpAnswer::Ok(std::string(0x80000 + 100, 't')));
  ResultWindow window;
  WorkerRun run(HttpGetTextThread, NewHttpParams(camera.BaseUrl() + L"/big", window.hwnd(), WM_TEXT_RESULT, 0));
  ASSERT_TRUE(window.WaitForResult());
  EXPECT_EQ(window.result().status, REQUEST_OK);
  EXPECT_EQ(window.result().data.size(), 0x7FFFFu);
}

TEST(HttpRecordsRequest, RefusesARecordSizeOfZero) {
  FakeHttpCamera camera;
  camera.Answer("/cgi", HttpAnswer::Ok("abcdefgh"));
  ResultWindow window;
  // A record size of 0 must fail without data rather than count records.
  WorkerRun run(HttpGetRecordsThread,
                NewHttpParams(camera.BaseUrl() + L"/cgi", window.hwnd(), WM_RECORDS_RESULT, 0, 0));
  ASSERT_TRUE(window.WaitForResult());
  EXPECT_EQ(window.result().status, REQUEST_FAILED);
  EXPECT_FALSE(window.result().hasData);
}

// The results nobody takes are freed by the worker (the leak check at exit
// would report them otherwise).
TEST(HttpRequests, ResultsWithoutAReceiverAreFreedByTheWorker) {
  FakeHttpCamera camera;
  camera.Answer("/cgi", HttpAnswer::Ok(std::string(64, 'r')));
  ResultWindow gone(8);
  const HWND destroyed = gone.hwnd();
  // The first worker posts to a handle whose window is gone; the second asks for no reply, with
  // message 0.
  gone.Destroy();
  ResultWindow noReplyAsked(8);
  {
    WorkerRun toGone(HttpGetRecordsThread,
                     NewHttpParams(camera.BaseUrl() + L"/cgi", destroyed, WM_RECORDS_RESULT, 0, 8));
    WorkerRun unasked(HttpGetRecordsThread, NewHttpParams(camera.BaseUrl() + L"/cgi", noReplyAsked.hwnd(), 0, 0, 8));
    EXPECT_TRUE(toGone.Finish());
    EXPECT_TRUE(unasked.Finish());
  }
  // Both requests are still sent even though neither result is taken.
  EXPECT_EQ(camera.Requests().size(), 2u);
  EXPECT_TRUE(gone.results().empty());
  EXPECT_TRUE(noReplyAsked.results().empty());
}

TEST(HttpCommandRequests, OpenTheUrlAndAnswerNothing) {
  FakeHttpCamera camera;
  camera.Answer("/cgi-bin/ptz.cgi", HttpAnswer::Ok(""));
  camera.Answer("/cgi-bin/aux.cgi", HttpAnswer::Ok(""));
  camera.RequireAuth("/cgi-bin/aux.cgi", "Basic", "admin", "pw");
  {
    // The test frees none of the allocations it hands to these three workers. The first command
    // starts from a ThreadStartBlock, the open worker from a malloc'd narrow URL, and the
    // authenticating command from params with no window and message 0.
    auto* block = new ThreadStartBlock{};
    orvo::platform::CopyWide(block->Url, START_BLOCK_TEXT_LENGTH,
                             camera.BaseUrl() + L"/cgi-bin/ptz.cgi?camera=1&move=up&movetime=500");
    WorkerRun command(HttpSendCommandThread, block);
    const std::string url = orvo::platform::WideToNarrow(camera.BaseUrl() + L"/cgi-bin/ptz.cgi?open=1");
    char* text = static_cast<char*>(std::malloc(url.size() + 1));
    std::memcpy(text, url.c_str(), url.size() + 1);
    WorkerRun open(HttpOpenUrlThread, text);
    WorkerRun auth(HttpAuthCommandThread,
                   NewHttpParams(camera.BaseUrl() + L"/cgi-bin/aux.cgi?aux=1", nullptr, 0, 0, 0, L"admin", L"pw"));
  }
  // The command and the opened URL both hit this path.
  EXPECT_EQ(camera.RequestCount("/cgi-bin/ptz.cgi"), 2);
  EXPECT_EQ(camera.RequestCount("/cgi-bin/aux.cgi"), 2);  // the 401, then the retry
  int withCredentials = 0;                                // only the retry of the authenticating command
  for (const auto& r : camera.Requests()) {
    if (!r.Header("Authorization").empty()) {
      ++withCredentials;
      EXPECT_EQ(r.path, "/cgi-bin/aux.cgi");
    }
  }
  EXPECT_EQ(withCredentials, 1);
}

TEST(HttpPostRequest, PostsTheBodyAndRepliesWithText) {
  FakeHttpCamera camera;
  camera.Answer("/upload", HttpAnswer::Ok("stored"));
  ResultWindow window;
  auto* params = new HttpPostParams{};
  HttpRequestParams* request = NewHttpParams(camera.BaseUrl() + L"/upload?slot=2", window.hwnd(), WM_TEXT_RESULT, 5);
  // The params are copied by value into the post block, so the original can be deleted here.
  params->Request = *request;
  delete request;
  const std::string body("\x00\x01\x02payload", 10);
  params->Body = static_cast<BYTE*>(std::malloc(body.size()));
  std::memcpy(params->Body, body.data(), body.size());
  // The length is passed explicitly because the body starts with zero bytes.
  params->BodyLength = static_cast<int>(body.size());
  WorkerRun run(HttpPostThread, params);
  ASSERT_TRUE(window.WaitForResult());
  EXPECT_EQ(window.result().status, REQUEST_OK);
  EXPECT_EQ(window.result().data, "stored");
  const orvo::test::HttpExchange seen = camera.Requests().front();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.target, "/upload?slot=2");
  EXPECT_EQ(seen.body, body);
  EXPECT_EQ(seen.Header("Content-type"), "application/octet-stream");
}

}  // namespace
