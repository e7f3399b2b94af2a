// Every blocking call of the layer ends on time-out, and within about
// 100 ms once the calling thread's alive flag is cleared (a stop request's
// send within its own bound).
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "peers/fake_http_camera.h"
#include "peers/fake_relay_server.h"
#include "platform/base/thread.h"
#include "platform/net/internet_session.h"
#include "platform/net/net_settings.h"
#include "platform/net/stream_socket.h"
#include "tests/platform/net/net_test_support.h"
#include "tests/support/stalled_name_lookup.h"

namespace {

using namespace std::chrono_literals;
using orvo::test::FakeHttpCamera;
using orvo::test::HttpAnswer;
using orvo::test::StoppableWorker;

// A stop takes effect within about 100 ms. A machine under heavy load can
// take a good part of a second more to run the ending thread; a wait that
// missed the stop would still be waiting at StopAndTime's 5-second cap.
constexpr auto kStopAllowance = 2s;

HttpAnswer StallAfter(std::size_t bytes) {
  HttpAnswer answer = HttpAnswer::Ok(std::string(1000, 'a'));
  answer.stallAfter = bytes;
  return answer;
}

// Reads the body of `url` to its end, counting the bytes as they come;
// false once "data available" failed.
bool ReadBody(const std::wstring& url, std::atomic<std::size_t>& received) {
  CInternetSession session;
  std::unique_ptr<CHttpFile> file(session.OpenURL(url.c_str()));
  DWORD available = 0;
  while (file->QueryDataAvailable(&available)) {
    if (available == 0) return true;
    std::string chunk(available, '\0');
    received += file->Read(chunk.data(), available);
  }
  return false;
}

TEST(NetworkWaits, AStoppedThreadLeavesAStalledHttpRead) {
  FakeHttpCamera camera;
  camera.Answer("/stall", StallAfter(10));
  std::atomic<bool> answered{true};
  std::atomic<std::size_t> received{0};
  StoppableWorker worker([&] { answered = ReadBody(camera.BaseUrl() + L"/stall", received); });
  // The ten bytes arrive; then the read waits on the stall.
  ASSERT_TRUE(orvo::test::WaitUntil([&] { return received == 10; }));
  EXPECT_LT(worker.StopAndTime(), kStopAllowance);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(camera.WaitForClientCloses(1));
}

// A stop that wakes the blocked waits ends an HTTP read at once, not at
// its wait's next step (a minute here, so a missed wake cannot pass).
TEST(NetworkWaits, AStopThatWakesBlockedWaitsEndsAStalledHttpReadAtOnce) {
  struct LongStep {
    LongStep() { orvo::net::SetHttpWaitStepForTesting(60000); }
    ~LongStep() { orvo::net::SetHttpWaitStepForTesting(100); }
  } longStep;
  FakeHttpCamera camera;
  // The second piece comes after libcurl's own timer of a new connection
  // (its first 200 ms) has run out, so the stalled wait is the long step.
  HttpAnswer answer = StallAfter(20);
  answer.cutsAt = {10};
  answer.pieceGap = 400ms;
  camera.Answer("/stall", answer);
  std::atomic<std::size_t> received{0};
  StoppableWorker worker([&] { ReadBody(camera.BaseUrl() + L"/stall", received); });
  ASSERT_TRUE(orvo::test::WaitUntil([&] { return received == 20; }));
  EXPECT_LT(worker.StopAndTime(5s, true), kStopAllowance);
}

TEST(NetworkWaits, AStoppedThreadLeavesAnUnansweredOpen) {
  FakeHttpCamera camera;
  camera.Serve("/silent", [](const orvo::test::HttpExchange&, orvo::test::PeerConnection& c) { c.WaitForClientClose(); });
  DWORD error = 0;
  StoppableWorker worker([&] {
    try {
      CInternetSession session;
      std::unique_ptr<CHttpFile> file(session.OpenURL((camera.BaseUrl() + L"/silent").c_str()));
    } catch (const CInternetException& e) {
      error = e.m_dwError;
    }
  });
  ASSERT_TRUE(camera.WaitForRequests(1));
  EXPECT_LT(worker.StopAndTime(), kStopAllowance);
  EXPECT_EQ(error, ERROR_INTERNET_OPERATION_CANCELLED);
}

// A host name whose lookup never answers (the name server out of reach)
// holds neither an HTTP open nor a socket's connect past a stop: the
// lookup is left to end on its own.
TEST(NetworkWaits, AStopEndsAWaitForAHostNameLookup) {
  struct Case {
    const char* what;
    std::function<bool()> open;  // false once it failed
  };
  const Case cases[] = {
      {"HTTP open",
       [] {
         try {
           CInternetSession session;
           std::unique_ptr<CHttpFile> file(session.OpenURL(L"http://camera.stalled.invalid/stream"));
           return true;
         } catch (const CInternetException& e) {
           return e.m_dwError != ERROR_INTERNET_OPERATION_CANCELLED;
         }
       }},
      {"socket connect",
       [] {
         orvo::net::StreamSocket socket;
         return socket.Connect("camera.stalled.invalid", 80, 0) ||
                socket.LastError() != orvo::net::SocketError::Cancelled;
       }},
  };
  for (const Case& c : cases) {
    orvo::test::StalledNameLookups lookups;
    std::atomic<bool> opened{true};
    StoppableWorker worker([&] { opened = c.open(); });
    ASSERT_TRUE(lookups.WaitForHeld(1)) << c.what;
    EXPECT_LT(worker.StopAndTime(5s, true), kStopAllowance) << c.what;
    EXPECT_FALSE(opened) << c.what << " did not end as cancelled";
  }
}

TEST(NetworkWaits, AStalledHttpReadTimesOut) {
  orvo::net::LimitTimeoutsForTests(300);
  FakeHttpCamera camera;
  camera.Answer("/stall", StallAfter(0));
  CInternetSession session;
  session.SetOption(INTERNET_OPTION_RECEIVE_TIMEOUT, 10000);
  std::unique_ptr<CHttpFile> file(session.OpenURL((camera.BaseUrl() + L"/stall").c_str()));
  DWORD available = 99;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(file->QueryDataAvailable(&available));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_EQ(available, 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  orvo::net::LimitTimeoutsForTests(0);
}

TEST(NetworkWaits, SocketReceiveEndsOnStopAndOnTimeOut) {
  orvo::test::FakeRelayServer relay;  // reads a request and answers nothing
  orvo::net::StreamSocket socket;
  ASSERT_TRUE(socket.Connect("localhost", relay.port(), 10000));
  int received = 0;
  {
    StoppableWorker worker([&] {
      char byte;
      received = socket.Receive(&byte, 1);
    });
    EXPECT_LT(worker.StopAndTime(), kStopAllowance);
  }
  EXPECT_EQ(received, -1);
  EXPECT_EQ(socket.LastError(), orvo::net::SocketError::Cancelled);

  socket.SetReceiveTimeout(200);
  char byte;
  EXPECT_EQ(socket.Receive(&byte, 1), -1);
  EXPECT_EQ(socket.LastError(), orvo::net::SocketError::TimedOut);
}

// A stop request must go out while its thread is stopping. A plain send
// that has to wait for room gives up at the stop; SendAfterStop waits for
// room within its own bound: with the peer reading nothing it times out,
// with the peer reading the message arrives whole after what was queued.
TEST(NetworkWaits, AStopRequestWaitsForRoomAfterTheStopWithinItsBound) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  const int small = 4096;
  ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  orvo::net::StreamSocket socket(fds[0]);  // non-blocking from here
  std::size_t queued = 0;
  const std::string filler(1024, 'f');
  for (ssize_t n; (n = ::send(fds[0], filler.data(), filler.size(), MSG_NOSIGNAL)) > 0;)
    queued += static_cast<std::size_t>(n);
  const std::string stop = "STOP";

  int plain = 0, unread = 0, read = 0;
  orvo::net::SocketError plainError{}, unreadError{};
  std::string received;
  {
    StoppableWorker worker([&] {
      ASSERT_TRUE(orvo::test::WaitUntil([] { return !orvo::platform::ThreadAlive(); }));
      plain = socket.Send(stop.data(), static_cast<int>(stop.size()));
      plainError = socket.LastError();
      unread = socket.SendAfterStop(stop.data(), static_cast<int>(stop.size()), 200);
      unreadError = socket.LastError();
      std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; received.size() < queued + stop.size() && (n = ::recv(fds[1], buffer, sizeof buffer, 0)) > 0;)
          received.append(buffer, static_cast<std::size_t>(n));
      });
      read = socket.SendAfterStop(stop.data(), static_cast<int>(stop.size()), 10000);
      if (read != static_cast<int>(stop.size())) ::shutdown(fds[1], SHUT_RDWR);  // the reader waits no more
      reader.join();
    });
    EXPECT_LT(worker.StopAndTime(), kStopAllowance);
  }
  ::close(fds[1]);
  EXPECT_EQ(plain, -1);
  EXPECT_EQ(plainError, orvo::net::SocketError::Cancelled);
  EXPECT_EQ(unread, -1);
  EXPECT_EQ(unreadError, orvo::net::SocketError::TimedOut);
  EXPECT_EQ(read, static_cast<int>(stop.size()));
  ASSERT_EQ(received.size(), queued + stop.size());
  EXPECT_EQ(received.substr(queued), stop);
}

// A message that the stop cuts short after its first bytes went out keeps
// its end: the stop request finishes it first, so a peer reading framed
// messages reads the message whole and then the stop request.
TEST(NetworkWaits, AMessageCutShortByTheStopIsFinishedBeforeTheStopRequest) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  const int small = 4096;
  ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  orvo::net::StreamSocket socket(fds[0]);
  std::size_t queued = 0;
  const std::string filler(1024, 'f');
  for (ssize_t n; (n = ::send(fds[0], filler.data(), filler.size(), MSG_NOSIGNAL)) > 0;)
    queued += static_cast<std::size_t>(n);
  // Some room, less than the message needs.
  char drained[2048];
  ASSERT_EQ(::recv(fds[1], drained, sizeof drained, 0), static_cast<ssize_t>(sizeof drained));
  queued -= sizeof drained;
  const std::string message(64 * 1024, 'm');
  const std::string stop = "STOP";
  int cut = 0, sent = 0;
  std::string received;
  {
    StoppableWorker worker([&] {
      ASSERT_TRUE(orvo::test::WaitUntil([] { return !orvo::platform::ThreadAlive(); }));
      cut = socket.Send(message.data(), static_cast<int>(message.size()));
      std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fds[1], buffer, sizeof buffer, 0)) > 0;)
          received.append(buffer, static_cast<std::size_t>(n));
      });
      sent = socket.SendAfterStop(stop.data(), static_cast<int>(stop.size()), 10000);
      ::shutdown(fds[0], SHUT_WR);  // the reader reads to the end of what was sent
      reader.join();
    });
    EXPECT_LT(worker.StopAndTime(), kStopAllowance);
  }
  ::close(fds[1]);
  EXPECT_EQ(cut, -1);
  EXPECT_EQ(sent, static_cast<int>(stop.size()));
  ASSERT_EQ(received.size(), queued + message.size() + stop.size());
  EXPECT_EQ(received.substr(queued), message + stop);
}

TEST(NetworkWaits, SocketConnectToAClosedPortFails) {
  WORD closedPort = 0;
  {
    orvo::test::FakeRelayServer gone;
    closedPort = gone.port();
  }
  orvo::net::StreamSocket socket;
  EXPECT_FALSE(socket.Connect("127.0.0.1", closedPort, 10000));
  EXPECT_EQ(socket.LastError(), orvo::net::SocketError::ConnectFailed);
  EXPECT_FALSE(socket.IsOpen());
}

}  // namespace
