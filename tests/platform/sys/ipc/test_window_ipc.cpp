// Windows of another process of the same user: found, sent data, closed;
// the registry folder is private and the peer's uid is checked.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/debug_output.h"
#include "platform/base/textconv.h"
#include "platform/sys/ipc/internal/wire.h"
#include "platform/sys/ipc/window_ipc.h"
#include "peers/wait_bound.h"
#include "platform/ui/window/messages.h"
#include "rigs/test_window.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_environment.h"

using orvo::test::ChildProcess;

namespace {

std::wstring UniqueClass(const char* base) {
  return orvo::platform::NarrowToWide(std::string(base) + std::to_string(getpid()));
}

// A connection to a window's socket, as any process of the user can make.
int ConnectRaw(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int ThreadsOfThisProcess() {
  int count = 0;
  DIR* tasks = opendir("/proc/self/task");
  while (dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.' ? 1 : 0;
  closedir(tasks);
  return count;
}

// Lines the layer wrote while it lives.
class CapturedLines {
 public:
  CapturedLines() {
    orvo::platform::SetDebugOutputSink([this](const std::wstring& line) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(orvo::platform::WideToNarrow(line));
    });
  }
  ~CapturedLines() { orvo::platform::SetDebugOutputSink(nullptr); }
  std::vector<std::string> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(lines_);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Points the registry at another runtime directory (none for nullptr)
// while it lives.
class RuntimeDirectory : public orvo::test::ScopedEnvironment {
 public:
  explicit RuntimeDirectory(const char* path) : ScopedEnvironment("XDG_RUNTIME_DIR", path) {}
};

}  // namespace

TEST(WindowIpc, FindsSendsDataToAndClosesAWindowOfAnotherProcess) {
  const std::wstring cls = UniqueClass("PeerClass");
  ChildProcess peer({ORVO_IPC_HELPER, orvo::platform::WideToNarrow(cls)});
  std::string line;
  ASSERT_TRUE(peer.ReadLine(line));
  ASSERT_EQ(line, "ready");

  const orvo::ipc::RemoteWindow window = orvo::ipc::FindWindowW(cls.c_str(), nullptr);
  ASSERT_TRUE(window);
  EXPECT_EQ(window.title, L"Peer window");
  EXPECT_FALSE(orvo::ipc::FindWindowW(cls.c_str(), L"Other title"));

  char text[] = "device 10.0.0.1";
  COPYDATASTRUCT copy{1, sizeof text - 1, text};
  DWORD_PTR result = 0;
  ASSERT_TRUE(orvo::ipc::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG,
                                             3000, &result));
  EXPECT_EQ(result, 42u);
  ASSERT_TRUE(peer.ReadLine(line));
  EXPECT_EQ(line, "copydata 1 device 10.0.0.1");

  EXPECT_TRUE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 3000, &result));
  EXPECT_EQ(peer.Wait(), 0);
  EXPECT_FALSE(orvo::ipc::FindWindowW(cls.c_str(), nullptr));
  EXPECT_FALSE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 3000, &result));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowIpc, AHungWindowTimesOut) {
  const std::wstring cls = UniqueClass("HungClass");
  ChildProcess peer({ORVO_IPC_HELPER, orvo::platform::WideToNarrow(cls), "hang"});
  std::string line;
  ASSERT_TRUE(peer.ReadLine(line));
  const auto window = orvo::ipc::FindWindowW(cls.c_str(), nullptr);
  ASSERT_TRUE(window);
  DWORD_PTR result = 0;
  EXPECT_FALSE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 200, &result));
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  // Still findable: its listener answers although its handler is stuck.
  EXPECT_TRUE(orvo::ipc::FindWindowW(cls.c_str(), nullptr));
}

TEST(WindowIpc, OnlyThisUsersPrivateFolderAndPeersCount) {
  const std::string folder = orvo::ipc::RegistryFolder();
  ASSERT_FALSE(folder.empty());
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());

  // A folder others may enter is refused.
  chmod(folder.c_str(), 0755);
  EXPECT_TRUE(orvo::ipc::RegistryFolder().empty());
  chmod(folder.c_str(), 0700);

  // A peer of another uid is neither found nor sent to.
  const std::wstring cls = UniqueClass("UidClass");
  auto publication = orvo::ipc::Publish(cls, L"t", [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
  ASSERT_TRUE(publication);
  const auto window = orvo::ipc::FindWindowW(cls.c_str(), nullptr);
  ASSERT_TRUE(window);
  orvo::ipc::ExpectPeerUidForTesting(static_cast<long>(getuid()) + 1);
  EXPECT_FALSE(orvo::ipc::FindWindowW(cls.c_str(), nullptr));
  DWORD_PTR result = 0;
  EXPECT_FALSE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 500, &result));
  orvo::ipc::ExpectPeerUidForTesting(-1);
  EXPECT_TRUE(orvo::ipc::SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 500, &result));
}

TEST(WindowIpc, FromOtherProcessesOnlyCloseAndCopyDataArriveWithCopiedDataAndNoWParam) {
  struct Arrival {
    UINT message;
    WPARAM wParam;
  };
  std::mutex arrivalsMutex;
  std::vector<Arrival> arrivals;
  const auto count = [&](UINT message) {
    std::lock_guard<std::mutex> lock(arrivalsMutex);
    return std::count_if(arrivals.begin(), arrivals.end(), [&](const Arrival& a) { return a.message == message; });
  };
  const std::wstring cls = UniqueClass("ForgedClass");
  auto publication = orvo::ipc::Publish(cls, L"Forged", [&](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    std::lock_guard<std::mutex> lock(arrivalsMutex);
    arrivals.push_back({message, wParam});
    return 1;
  });
  ASSERT_TRUE(publication);
  const std::string endpoint = orvo::ipc::FindWindowW(cls.c_str(), nullptr).endpoint;
  ASSERT_FALSE(endpoint.empty());
  struct Case {
    std::uint32_t message;
    const char* data;
    bool delivered;
  };
  // 2028 is a private message of the device manager whose wParam it takes
  // for a pointer; WM_SETTEXT's lParam would be one too.
  const Case cases[] = {{WM_USER + 1004, "", false}, {WM_SETTEXT, "text", false}, {WM_COPYDATA, "abc", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CapturedLines lines;
    std::atomic<int> answer{-1};
    std::thread forger([&] {
      const int fd = ConnectRaw(endpoint);
      orvo::ipc::wire::RequestHeader header{};
      header.kind = orvo::ipc::wire::kMessage;
      header.message = c.message;
      header.wParam = 0x4141414141;
      header.dwData = 7;
      header.dataLength = static_cast<std::uint32_t>(std::strlen(c.data));
      // One write: a dropped message is answered and its connection closed
      // as soon as the header is read, so a second write could find it gone.
      std::string request(reinterpret_cast<const char*>(&header), sizeof header);
      request += c.data;
      const timeval bound{orvo::test::kConditionWait.count(), 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
      BYTE delivered = 0;
      const bool sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
      answer = sent && recv(fd, &delivered, 1, MSG_WAITALL) == 1 ? delivered : 2;
      close(fd);
    });
    EXPECT_TRUE(orvo::test::PumpUntil([&] { return answer >= 0; }));
    forger.join();
    EXPECT_EQ(answer, c.delivered ? 1 : 0);
    EXPECT_EQ(count(c.message), c.delivered ? 1 : 0);
    EXPECT_EQ(lines.Take().size(), c.delivered ? 0u : 1u);
  }
  ASSERT_EQ(count(WM_COPYDATA), 1);
  for (const Arrival& a : arrivals) EXPECT_EQ(a.wParam, 0u);
}

TEST(WindowIpc, ManyConnectionsAreServedByAFixedSetOfThreads) {
  const std::wstring cls = UniqueClass("FloodClass");
  auto publication = orvo::ipc::Publish(cls, L"t", [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; });
  ASSERT_TRUE(publication);
  const std::string endpoint = orvo::ipc::FindWindowW(cls.c_str(), nullptr).endpoint;
  const int before = ThreadsOfThisProcess();
  // Connections that send nothing keep whoever serves them waiting.
  std::vector<int> idle;
  for (int i = 0; i < 300; ++i) {
    const int fd = ConnectRaw(endpoint);
    if (fd >= 0) idle.push_back(fd);
  }
  EXPECT_GT(idle.size(), 100u);
  EXPECT_LE(ThreadsOfThisProcess(), before + 2);  // slack for threads of the toolkit
  for (const int fd : idle) close(fd);
  // Once they are gone the window answers again.
  EXPECT_TRUE(orvo::test::PumpUntil([&] { return bool(orvo::ipc::FindWindowW(cls.c_str(), nullptr)); }));
}

TEST(WindowIpc, AFolderOfAnotherOwnerWithAWiderModeOrALinkIsRefusedWithALine) {
  char made[] = "/tmp/orvo-ipc-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::string runtime = made;
  const std::string folder = runtime + "/orvo-windows";
  RuntimeDirectory own(runtime.c_str());
  struct Case {
    const char* name;
    std::function<bool()> spoil;  // false when this process cannot make the case
  };
  const Case cases[] = {
      {"wider mode", [&] { return mkdir(folder.c_str(), 0700) == 0 && chmod(folder.c_str(), 0755) == 0; }},
      {"another owner",
       [&] { return mkdir(folder.c_str(), 0700) == 0 && chown(folder.c_str(), getuid() + 1, getgid()) == 0; }},
      {"a link to a private folder",
       [&] {
         const std::string target = runtime + "/elsewhere";
         return mkdir(target.c_str(), 0700) == 0 && symlink(target.c_str(), folder.c_str()) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(runtime + "/elsewhere");
    if (!c.spoil()) {
      // Only root can give a folder away.
      if (geteuid() == 0) ADD_FAILURE() << "cannot make the case (" << std::strerror(errno) << ")";
      continue;
    }
    CapturedLines lines;
    EXPECT_TRUE(orvo::ipc::RegistryFolder().empty());
    EXPECT_FALSE(orvo::ipc::Publish(UniqueClass("Refused"), L"t", [](UINT, WPARAM, LPARAM) -> LRESULT { return 1; }));
    const auto said = lines.Take();
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said[0].find(folder), std::string::npos);
  }
  std::filesystem::remove_all(runtime);

  // Without a runtime directory: a folder of the user's own in the shared
  // temporary directory.
  RuntimeDirectory none(nullptr);
  const std::string shared = orvo::ipc::RegistryFolder();
  EXPECT_EQ(shared, "/tmp/orvo-windows-" + std::to_string(getuid()));
  struct stat st {};
  ASSERT_EQ(lstat(shared.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, getuid());
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A stopped process (suspended, or held in a debugger) accepts nothing, so
// every connection to its window waits in the socket's queue. Once the
// queue is full, finding windows and sending to that one must still end.
TEST(WindowIpc, AWindowWhoseProcessAcceptsNothingHoldsNoFinderOrSender) {
  const std::string path = orvo::ipc::RegistryFolder() + "/stopped" + std::to_string(getpid()) + ".sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  std::vector<int> queued;
  for (int i = 0; i < 64; ++i) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      break;
    }
    queued.push_back(fd);
  }
  ASSERT_FALSE(queued.empty());

  std::promise<void> done;
  std::future<void> ended = done.get_future();
  DWORD sendError = 0;
  LRESULT sent = 1;
  std::thread finder([&] {
    orvo::ipc::FindWindows(nullptr, nullptr);
    orvo::ipc::RemoteWindow stopped;
    stopped.endpoint = path;
    DWORD_PTR result = 0;
    sent = orvo::ipc::SendMessageTimeoutW(stopped, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 500, &result);
    sendError = GetLastError();
    done.set_value();
  });
  const bool inTime = ended.wait_for(orvo::test::kConditionWait) == std::future_status::ready;
  close(listener);  // ends a connect that still waits, so the thread can be joined
  finder.join();
  EXPECT_TRUE(inTime);
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(sendError, ERROR_TIMEOUT);
  EXPECT_TRUE(std::filesystem::exists(path));  // a live process's window stays listed
  for (int fd : queued) close(fd);
  unlink(path.c_str());
}
