#include "platform/media/rtsp/haldrun_rtsp.h"

#include <map>
#include <memory>

#include "platform/base/mutex.h"
#include "platform/media/rtsp/rtsp_connection.h"

namespace {

struct Shared {
  orvo::platform::Mutex mutex;
  CHaldrunRtsp* instance GUARDED_BY(mutex) = nullptr;
  int users GUARDED_BY(mutex) = 0;
};

Shared& SharedInstance() {
  static Shared shared;
  return shared;
}

struct Connections {
  orvo::platform::Mutex mutex;
  RtspHandle next GUARDED_BY(mutex) = 0;
  std::map<RtspHandle, std::unique_ptr<orvo::rtsp::Connection>> open GUARDED_BY(mutex);
};

Connections& AllConnections() {
  static Connections connections;
  return connections;
}

}  // namespace

CHaldrunRtsp* CHaldrunRtsp::GetInstance() {
  Shared& shared = SharedInstance();
  orvo::platform::MutexLock lock(shared.mutex);
  if (!shared.instance) shared.instance = new CHaldrunRtsp;
  ++shared.users;
  return shared.instance;
}

void CHaldrunRtsp::FreeInstance() {
  Shared& shared = SharedInstance();
  orvo::platform::MutexLock lock(shared.mutex);
  if (shared.users == 0) return;
  if (--shared.users == 0) {
    delete shared.instance;
    shared.instance = nullptr;
  }
}

CHaldrunRtsp::~CHaldrunRtsp() {
  std::map<RtspHandle, std::unique_ptr<orvo::rtsp::Connection>> left;
  {
    Connections& connections = AllConnections();
    orvo::platform::MutexLock lock(connections.mutex);
    left.swap(connections.open);
  }
  left.clear();  // each connection stops and is waited for
}

RtspHandle CHaldrunRtsp::Connect(const char* url, const char*, const char*, int, int, RtspFrameCallback onFrame,
                                 RtspStatusCallback onStatus, RtspAliveCallback onAlive, BYTE*, void* context) {
  if (!url || !*url) return 0;
  auto connection =
      std::make_unique<orvo::rtsp::Connection>(url, orvo::rtsp::Callbacks{onFrame, onStatus, onAlive, context});
  Connections& connections = AllConnections();
  orvo::platform::MutexLock lock(connections.mutex);
  // Started under the lock, so a Disconnect with the new handle cannot come
  // before the connection is in the table.
  if (!connection->Start()) return 0;
  const RtspHandle handle = ++connections.next;
  connections.open.emplace(handle, std::move(connection));
  return handle;
}

void CHaldrunRtsp::Disconnect(RtspHandle handle) {
  std::unique_ptr<orvo::rtsp::Connection> connection;
  {
    Connections& connections = AllConnections();
    orvo::platform::MutexLock lock(connections.mutex);
    auto found = connections.open.find(handle);
    if (found == connections.open.end()) return;
    connection = std::move(found->second);
    connections.open.erase(found);
  }
  connection->Stop();
}
