// The reader of a camera's Motion-JPEG stream: walks the stream addresses
// on 404, answers one 401 with the credentials, then feeds every byte to
// the part parser, which stores the complete JPEGs in the view's ring.
#include <cstring>
#include <memory>

#include "platform/base/diagnostics.h"
#include "platform/net/internet_session.h"
#include "player/core/http_request_open.h"
#include "player/liveview/streams/mjpeg_stream.h"

namespace {

constexpr int kEmptyReadsToEnd = 5;

CString FirstAddress(const MjpegReaderStart& start) {
  CString address;
  const int channel = start.block.Flag;
  if (start.motionSetup)
    address.Format(L"http://%s/admin/nph-video.cgi?camera=%d%s", start.block.Url, channel,
                   start.streamQuery.GetString());
  else if (channel != 0)
    address.Format(L"http://%s/axis-cgi/mjpg/nph-video.cgi?camera=%d%s", start.block.Url, channel,
                   start.streamQuery.GetString());
  else
    address.Format(L"http://%s/cgi-bin/nph-update_seq.cgi?NUM=1", start.block.Url);
  return address;
}

enum class Connection { Streaming, Failed, Cancelled };

// Opens the stream: 200 streams; one 401 is answered with the credentials;
// 404 tries the next address.
Connection Connect(CInternetSession& session, const MjpegReaderStart& start, std::unique_ptr<CHttpFile>& file,
                   bool& credentialsSent) {
  CString address = FirstAddress(start);
  for (int attempt = 0;;) {
    if (!start.lease.Alive()) return Connection::Cancelled;
    file.reset(session.OpenURL(address.GetString(), 1,
                               INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_TRANSFER_BINARY));
    DWORD status = 0;
    file->QueryInfoStatusCode(status);
    if (status == HTTP_STATUS_DENIED && !credentialsSent) {
      credentialsSent = true;
      status = StatusAfterAuthRetry(*file, start.userId, start.password);
    }
    if (status == HTTP_STATUS_OK) return Connection::Streaming;
    file->Close();
    file.reset();
    if (status != HTTP_STATUS_NOT_FOUND || !NextMjpegAddress(address, attempt++, start.motionSetup))
      return Connection::Failed;
  }
}

void ReadStream(CHttpFile& file, MjpegReaderStart& start) {
  MjpegStreamState& state = *start.state;
  MjpegPartParser parser([&state](const uint8_t* jpeg, int length, const std::string& timeText) {
    state.StoreJpeg(jpeg, length, timeText);
  });
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kMjpegReadBufferBytes]);
  int emptyReads = 0;
  while (IsWindow(start.view) && start.lease.Alive()) {
    DWORD available = 0;
    if (!file.QueryDataAvailable(&available)) return;  // stopped, timed out or broken
    if (available == 0) {
      if (++emptyReads >= kEmptyReadsToEnd) return;
      continue;
    }
    emptyReads = 0;
    const UINT count = file.Read(buffer.get(), std::min<UINT>(available, kMjpegReadBufferBytes));
    if (count == 0) continue;
    for (UINT i = 0; i < count && start.lease.Alive(); ++i) parser.Feed(buffer[i]);
  }
}

}  // namespace

bool NextMjpegAddress(CString& address, int attempt, bool motionSetup) {
  switch (attempt) {
    case 0:
      if (motionSetup)
        address.Replace(L"admin", L"axis-cgi/mjpg");
      else
        address.Replace(L"axis-cgi/mjpg/nph-video.cgi", L"axis-cgi/mjpg/video.cgi");
      return true;
    case 1:
      address.Replace(L"axis-cgi/mjpg/video.cgi", L"cgi-bin/nph-update_4ch.cgi");
      address.Replace(L"camera=", L"NUM=1&CH=");
      return true;
    case 2:
      address.Replace(L"cgi-bin", motionSetup ? L"admin" : L"user");
      return true;
    default:
      return false;
  }
}

void MjpegStreamState::StoreJpeg(const uint8_t* jpeg, int length, const std::string& timeText) {
  orvo::platform::MutexLock lock(ringLock);
  if (writeIndex < 0 || writeIndex >= kMjpegRingSlots) writeIndex = 0;
  std::memcpy(ring.get() + static_cast<std::size_t>(writeIndex) * kMjpegMaxJpegBytes, jpeg, length);
  lengths[writeIndex] = length;
  headerTime = timeText;
  counters->frames++;
  newJpeg = true;
  counters->bytes += length;
  readIndex = writeIndex;  // the slot just written
  writeIndex = (writeIndex + 1) % kMjpegRingSlots;
}

UINT MjpegReaderThread(LPVOID param) {
  std::unique_ptr<MjpegReaderStart> start(static_cast<MjpegReaderStart*>(param));
  start->lease.Bind();
  {
    orvo::platform::MutexLock lock(start->state->ringLock);
    if (start->state->writeIndex < 0 || start->state->writeIndex >= kMjpegRingSlots) start->state->writeIndex = 0;
  }
  CInternetSession session;
  SetRequestTimeouts(session);
  std::unique_ptr<CHttpFile> file;
  bool credentialsSent = false;
  Connection connection = Connection::Failed;
  try {
    connection = Connect(session, *start, file, credentialsSent);
  } catch (const CInternetException& error) {
    connection = start->lease.Alive() ? Connection::Failed : Connection::Cancelled;
    CString line;
    line.Format(L"Live view: cannot open the Motion-JPEG stream of %s (error %u)\n", start->block.Url,
                static_cast<unsigned>(error.m_dwError));
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, {}, line.GetString());
  }
  if (connection != Connection::Streaming) {
    start->lease.Release();
    if (connection == Connection::Failed) PostMessageW(start->view, WM_MJPEG_READER_FAILED, credentialsSent ? 1 : 0, 0);
    session.Close();
    return static_cast<UINT>(-1);
  }
  try {
    ReadStream(*file, *start);
  } catch (const CInternetException&) {
    // A broken stream ends like a closed one; the restart timer reconnects.
  }
  start->lease.Release();
  file->Close();
  session.Close();
  return 100;
}
