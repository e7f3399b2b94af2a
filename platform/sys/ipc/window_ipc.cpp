#include "platform/sys/ipc/window_ipc.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/mutex.h"
#include "platform/base/textconv.h"
#include "platform/sys/ipc/internal/wire.h"

namespace orvo::ipc {
namespace {

using Clock = std::chrono::steady_clock;

using wire::kMaxData;
using wire::kMessage;
using wire::kPostedClose;
using wire::kQuery;
using wire::RequestHeader;

// How long a finder waits for a window to say who it is; the listener
// answers this itself, so only a stopped process takes that long.
constexpr int kQueryTimeoutMs = 1000;

void Trace(const std::string& text) {
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"window registry", orvo::platform::NarrowToWide(text));
}

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Reads or writes exactly n bytes before the deadline.
bool Transfer(int fd, void* data, std::size_t n, bool reading, Clock::time_point deadline) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    pollfd pfd{fd, static_cast<short>(reading ? POLLIN : POLLOUT), 0};
    const int ready = poll(&pfd, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t done = reading ? recv(fd, p, n, 0) : send(fd, p, n, MSG_NOSIGNAL);
    if (done < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (done <= 0) return false;
    p += done;
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t n, Clock::time_point deadline) {
  return Transfer(fd, data, n, true, deadline);
}
bool WriteAll(int fd, const void* data, std::size_t n, Clock::time_point deadline) {
  return Transfer(fd, const_cast<void*>(data), n, false, deadline);
}

bool WriteText(int fd, const std::wstring& text, Clock::time_point deadline) {
  const std::string narrow = orvo::platform::WideToNarrow(text);
  const auto n = static_cast<std::uint32_t>(narrow.size());
  return WriteAll(fd, &n, sizeof n, deadline) && WriteAll(fd, narrow.data(), n, deadline);
}

bool ReadText(int fd, std::wstring& text, Clock::time_point deadline) {
  std::uint32_t n = 0;
  if (!ReadAll(fd, &n, sizeof n, deadline) || n > 4096) return false;
  std::string narrow(n, '\0');
  if (!ReadAll(fd, narrow.data(), n, deadline)) return false;
  text = orvo::platform::NarrowToWide(narrow);
  return true;
}

std::atomic<long> g_expectedUid{-1};

// The peer runs as this user.
bool PeerIsUs(int fd) {
  ucred cred{};
  socklen_t n = sizeof cred;
  const long expected = g_expectedUid >= 0 ? g_expectedUid.load() : static_cast<long>(getuid());
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &n) == 0 && static_cast<long>(cred.uid) == expected;
}

// Threads that serve a window's connections. A window whose UI is busy
// ties up only the servers its messages wait on; finders keep being
// answered while one is free.
constexpr int kServers = 4;
// Connections accepted and waiting for a server; more are closed at once.
constexpr std::size_t kMaxPending = 64;
// How long the end of a publication waits for its servers before it leaves
// them (they hold the state) to finish on their own.
constexpr auto kServersStopWait = std::chrono::milliseconds(3000);

// The messages the programs send each other. Any other number from outside
// (a private message whose wParam or lParam would be taken for a pointer
// of this process) is dropped.
bool AcceptedFromOtherProcess(std::uint32_t message) { return message == WM_CLOSE || message == WM_COPYDATA; }

// One published window: its socket, its listener thread, its servers and
// the connections waiting for them. Servers hold the state, so a handler
// still running when the publication ends finishes safely. The listener and
// the servers hand connections over under `queueMutex`, which guards the
// queue, its full mark and the count of running servers.
struct State {
  std::wstring className;
  std::wstring title;
  MessageHandler handler;
  std::function<bool()> alive;  // false once the window is gone
  std::string path;
  int listenFd = -1;
  int wakeFds[2] = {-1, -1};
  std::atomic<bool> stopping{false};

  orvo::platform::Mutex queueMutex;
  std::condition_variable queueChanged;
  std::deque<int> pending GUARDED_BY(queueMutex);
  bool full GUARDED_BY(queueMutex) = false;  // said once until the queue drains
  int runningServers GUARDED_BY(queueMutex) = 0;
};

void Serve(std::shared_ptr<State> state, int fd) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
  RequestHeader header{};
  if (!PeerIsUs(fd) || !ReadAll(fd, &header, sizeof header, deadline)) {
    close(fd);
    return;
  }
  const bool alive = !state->stopping && (!state->alive || state->alive());
  if (header.kind == kQuery) {
    const BYTE present = alive ? 1 : 0;
    if (WriteAll(fd, &present, 1, deadline) && present) {
      WriteText(fd, state->className, deadline) && WriteText(fd, state->title, deadline);
    }
    close(fd);
    return;
  }
  if (header.kind == kPostedClose) {
    // Left while this process did not answer; the sender is gone.
    std::wstring className;
    std::wstring title;
    const bool read = ReadText(fd, className, deadline) && ReadText(fd, title, deadline);
    close(fd);
    const bool meant = (!(header.dwData & wire::kPostedClassGiven) || className == state->className) &&
                       (!(header.dwData & wire::kPostedTitleGiven) || title == state->title);
    if (read && alive && meant) state->handler(WM_CLOSE, 0, 0);
    return;
  }
  if (header.kind != kMessage || header.dataLength > kMaxData) {
    close(fd);
    return;
  }
  const bool accepted = AcceptedFromOtherProcess(header.message);
  if (!accepted) Trace("a message " + std::to_string(header.message) + " from another process was dropped");
  const std::uint32_t length = header.message == WM_COPYDATA ? header.dataLength : 0;
  std::vector<BYTE> data(length);
  if (!ReadAll(fd, data.data(), data.size(), deadline)) {
    close(fd);
    return;
  }
  std::int64_t result = 0;
  BYTE delivered = 0;
  if (alive && accepted) {
    // The window gets its own copy of the data and no wParam: the sender's
    // is a handle of its own process.
    COPYDATASTRUCT copy{static_cast<ULONG_PTR>(header.dwData), length, data.data()};
    const LPARAM lParam = header.message == WM_COPYDATA ? reinterpret_cast<LPARAM>(&copy) : 0;
    result = state->handler(header.message, 0, lParam);
    delivered = 1;
  }
  // The sender may have given up already; the write then fails quietly.
  const auto replyDeadline = Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
  WriteAll(fd, &delivered, 1, replyDeadline) && WriteAll(fd, &result, sizeof result, replyDeadline);
  close(fd);
}

void ServeQueue(std::shared_ptr<State> state) {
  for (;;) {
    int fd = -1;
    {
      orvo::platform::MutexLock lock(state->queueMutex);
      while (!state->stopping && state->pending.empty()) state->queueChanged.wait(lock.native());
      if (state->stopping) break;
      fd = state->pending.front();
      state->pending.pop_front();
      if (state->pending.empty()) state->full = false;
    }
    Serve(state, fd);
  }
  orvo::platform::MutexLock lock(state->queueMutex);
  --state->runningServers;
  state->queueChanged.notify_all();
}

void Listen(std::shared_ptr<State> state) {
  for (;;) {
    pollfd fds[2] = {{state->listenFd, POLLIN, 0}, {state->wakeFds[0], POLLIN, 0}};
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || fds[1].revents || state->stopping) return;
    const int fd = accept4(state->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    orvo::platform::MutexLock lock(state->queueMutex);
    if (state->pending.size() >= kMaxPending) {
      if (!state->full) Trace("too many connections wait for a window; new ones are closed until they drain");
      state->full = true;
      close(fd);
      continue;
    }
    state->pending.push_back(fd);
    state->queueChanged.notify_one();
  }
}

class SocketPublication : public Publication {
 public:
  explicit SocketPublication(std::shared_ptr<State> state) : state_(std::move(state)) {
    {
      orvo::platform::MutexLock lock(state_->queueMutex);
      state_->runningServers = kServers;
    }
    for (int i = 0; i < kServers; ++i) servers_.emplace_back(ServeQueue, state_);
    listener_ = std::thread(Listen, state_);
  }
  ~SocketPublication() override {
    {
      orvo::platform::MutexLock lock(state_->queueMutex);
      state_->stopping = true;
      state_->queueChanged.notify_all();
    }
    const char wake = 1;
    (void)!write(state_->wakeFds[1], &wake, 1);
    listener_.join();
    unlink(state_->path.c_str());
    close(state_->listenFd);
    close(state_->wakeFds[0]);
    close(state_->wakeFds[1]);
    const bool ended = CloseQueueAndWaitForServers();
    if (!ended) Trace("a window's handler is still busy after its publication ended; left to finish");
    for (auto& server : servers_) ended ? server.join() : server.detach();
  }

 private:
  // Closes the connections still waiting and waits (kServersStopWait at
  // most) until every server has ended; false when some still run. A server
  // may still wait on a handler that never returns (a hung UI): it then
  // finishes on its own, holding the state.
  bool CloseQueueAndWaitForServers() {
    const auto deadline = Clock::now() + kServersStopWait;
    orvo::platform::MutexLock lock(state_->queueMutex);
    for (const int fd : state_->pending) close(fd);
    state_->pending.clear();
    while (state_->runningServers != 0) {
      if (state_->queueChanged.wait_until(lock.native(), deadline) == std::cv_status::timeout) {
        return state_->runningServers == 0;
      }
    }
    return true;
  }

  std::shared_ptr<State> state_;
  std::vector<std::thread> servers_;
  std::thread listener_;
};

std::atomic<unsigned> g_sequence{0};

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A connected socket to a published window, checked to run as this user;
// -1 when it refuses (a stale socket is then removed) or, with `busy` set,
// when its queue of waiting connections stayed full for `timeoutMs`. A
// listener that is behind gets that long to make room; a stopped process
// accepts nothing, and without the bound a connect beyond its queue's
// length would wait until that process goes on.
int ConnectTo(const std::string& path, UINT timeoutMs, bool* busy = nullptr) {
  if (busy) *busy = false;
  sockaddr_un address;
  if (!FillAddress(path, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A local connect waits for room in the queue as long as a send may
  // wait; zero would mean for ever.
  const UINT ms = std::max<UINT>(timeoutMs, 1);
  const timeval bound{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (errno == ECONNREFUSED) unlink(path.c_str());  // its process has ended
    if (busy) *busy = errno == EAGAIN;
    close(fd);
    return -1;
  }
  if (!PeerIsUs(fd)) {
    Trace("a window socket of another user was ignored: " + path);
    close(fd);
    return -1;
  }
  return fd;
}

bool Matches(const wchar_t* wanted, const std::wstring& actual) { return !wanted || actual == wanted; }

}  // namespace

void ExpectPeerUidForTesting(long uid) { g_expectedUid = uid; }

std::string RegistryFolder() {
  // Without a runtime directory the folder sits in the shared temporary
  // directory, named for the user; whoever made it first must be this user.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const bool ownRuntime = runtime && runtime[0] == '/';
  const std::string folder =
      ownRuntime ? std::string(runtime) + "/orvo-windows" : "/tmp/orvo-windows-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 0777) != 0700) {
    Trace("the window registry folder is not a private folder of this user: " + folder);
    return std::string();
  }
  return folder;
}

namespace {

std::unique_ptr<Publication> MakePublication(const std::wstring& className, const std::wstring& title,
                                             MessageHandler handler, std::function<bool()> alive) {
  const std::string folder = RegistryFolder();
  if (folder.empty() || !handler) return nullptr;
  auto state = std::make_shared<State>();
  state->className = className;
  state->title = title;
  state->handler = std::move(handler);
  state->alive = std::move(alive);
  state->path = folder + "/" + std::to_string(getpid()) + "-" + std::to_string(g_sequence++) + ".sock";
  // Bound and listening under a name finders skip, then renamed: a finder
  // that reached the socket between bind and listen would be refused and
  // take it for a stale one of an ended process.
  const std::string unlisted = state->path + ".new";
  sockaddr_un address;
  if (!FillAddress(unlisted, address)) return nullptr;
  unlink(unlisted.c_str());
  state->listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (state->listenFd < 0) return nullptr;
  if (bind(state->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      chmod(unlisted.c_str(), 0600) != 0 || listen(state->listenFd, 16) != 0 ||
      pipe2(state->wakeFds, O_CLOEXEC) != 0 || rename(unlisted.c_str(), state->path.c_str()) != 0) {
    Trace(std::string("a window cannot be published: ") + std::strerror(errno));
    close(state->listenFd);
    unlink(unlisted.c_str());
    return nullptr;
  }
  return std::make_unique<SocketPublication>(std::move(state));
}

}  // namespace

std::unique_ptr<Publication> Publish(const std::wstring& className, const std::wstring& title, MessageHandler handler,
                                     std::function<bool()> alive) {
  return MakePublication(className, title, std::move(handler), std::move(alive));
}

std::vector<RemoteWindow> FindWindows(LPCWSTR className, LPCWSTR windowName, std::vector<RemoteWindow>* silent) {
  std::vector<RemoteWindow> found;
  const std::string folder = RegistryFolder();
  if (folder.empty()) return found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  std::vector<std::string> paths;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0) paths.push_back(folder + "/" + name);
  }
  closedir(dir);
  for (const auto& path : paths) {
    const int fd = ConnectTo(path, kQueryTimeoutMs);
    if (fd < 0) continue;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
    RequestHeader header{};
    header.kind = kQuery;
    BYTE present = 0;
    RemoteWindow window;
    window.endpoint = path;
    if (!WriteAll(fd, &header, sizeof header, deadline)) {
      close(fd);
      continue;
    }
    if (!ReadAll(fd, &present, 1, deadline)) {
      // Taken but not answered in time: the process does not run (stopped).
      if (silent && Clock::now() >= deadline) silent->push_back(std::move(window));
    } else if (present && ReadText(fd, window.className, deadline) && ReadText(fd, window.title, deadline) &&
               Matches(className, window.className) && Matches(windowName, window.title)) {
      found.push_back(std::move(window));
    }
    close(fd);
  }
  return found;
}

RemoteWindow FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  auto windows = FindWindows(className, windowName);
  return windows.empty() ? RemoteWindow{} : std::move(windows.front());
}

LRESULT SendMessageTimeoutW(const RemoteWindow& window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeoutMs, DWORD_PTR* result) {
  (void)flags;  // a window that does not answer in time counts as hung in every mode
  if (message != WM_CLOSE && message != WM_COPYDATA) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto* copy = message == WM_COPYDATA ? reinterpret_cast<const COPYDATASTRUCT*>(lParam) : nullptr;
  if (message == WM_COPYDATA && (!copy || copy->cbData > kMaxData || (copy->cbData && !copy->lpData))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool busy = false;
  const int fd = ConnectTo(window.endpoint, timeoutMs, &busy);
  if (fd < 0) {
    SetLastError(busy ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  RequestHeader header{};
  header.kind = kMessage;
  header.message = message;
  header.wParam = wParam;
  header.dwData = copy ? copy->dwData : 0;
  header.dataLength = copy ? copy->cbData : 0;
  BYTE delivered = 0;
  std::int64_t answer = 0;
  bool ok =
      WriteAll(fd, &header, sizeof header, deadline) && (!copy || WriteAll(fd, copy->lpData, copy->cbData, deadline));
  ok = ok && ReadAll(fd, &delivered, 1, deadline) && ReadAll(fd, &answer, sizeof answer, deadline);
  close(fd);
  if (!ok) {
    SetLastError(ERROR_TIMEOUT);
    return 0;
  }
  if (!delivered) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (result) *result = static_cast<DWORD_PTR>(answer);
  return 1;
}

LRESULT PostCloseIfMatches(const RemoteWindow& window, LPCWSTR className, LPCWSTR windowName, UINT timeoutMs) {
  const int fd = ConnectTo(window.endpoint, timeoutMs);
  if (fd < 0) return 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  RequestHeader header{};
  header.kind = kPostedClose;
  header.message = WM_CLOSE;
  header.dwData = (className ? wire::kPostedClassGiven : 0) | (windowName ? wire::kPostedTitleGiven : 0);
  // The socket's buffer keeps the request for the process; it is not read
  // before that process goes on.
  const bool left = WriteAll(fd, &header, sizeof header, deadline) &&
                    WriteText(fd, className ? className : L"", deadline) &&
                    WriteText(fd, windowName ? windowName : L"", deadline);
  close(fd);
  return left ? 1 : 0;
}

}  // namespace orvo::ipc
