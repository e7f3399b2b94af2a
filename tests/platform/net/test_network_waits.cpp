// Every blocking call of the layer ends on time-out, and within about
// 100 ms once the calling thread's alive flag is cleared.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "peers/fake_http_camera.h"
#include "peers/fake_relay_server.h"
#include "platform/net/internet_session.h"
#include "platform/net/net_settings.h"
#include "platform/net/stream_socket.h"
#include "tests/platform/net/net_test_support.h"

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

TEST(NetworkWaits, AStoppedThreadLeavesAStalledHttpRead) {
  FakeHttpCamera camera;
  camera.Answer("/stall", StallAfter(10));
  std::atomic<bool> answered{true};
  std::atomic<std::size_t> received{0};
  StoppableWorker worker([&] {
    CInternetSession session;
    std::unique_ptr<CHttpFile> file(session.OpenURL((camera.BaseUrl() + L"/stall").c_str()));
    DWORD available = 0;
    while ((answered = file->QueryDataAvailable(&available)) && available > 0) {
      std::string chunk(available, '\0');
      received += file->Read(chunk.data(), available);
    }
  });
  // The ten bytes arrive; then the read waits on the stall.
  ASSERT_TRUE(orvo::test::WaitUntil([&] { return received == 10; }));
  EXPECT_LT(worker.StopAndTime(), kStopAllowance);
  EXPECT_FALSE(answered);
  EXPECT_TRUE(camera.WaitForClientCloses(1));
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
