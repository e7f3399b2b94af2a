/*
 * Drives the JPEG recorder's view on the window thread. The page's set-up fills the view record.
 * Each play or step builds a PlaybackRequest with a CGI URL and starts it on a thread slot, after
 * stopping the running request. The thread's posts come back to the handlers here. Each request
 * gets a new id, and only posts with the current id change the view or tell the page. Every
 * picture announcement is still counted as taken, so its thread can go on. Fields shared with the
 * threads are read under m_shared's mutex.
 */
#include "player/playback/views/playback_wnd.h"

#include <algorithm>

#include "platform/ui/window/messages.h"
#include "player/controls/dib.h"
#include "player/core/player_messages.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/views/playback_view_host.h"
#include "player/resources/resource.h"

BEGIN_MESSAGE_MAP(CPlaybackWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_MESSAGE(WM_PLAYBACK_PICTURE, &CPlaybackWnd::OnPicture)
ON_MESSAGE(WM_PLAYBACK_REQUEST_END, &CPlaybackWnd::OnRequestEnd)
ON_MESSAGE(WM_PLAYBACK_STEP_AGAIN, &CPlaybackWnd::OnStepAgain)
END_MESSAGE_MAP()

CPlaybackWnd::CPlaybackWnd(CWnd* parent) : m_parent(parent) {
  m_thermometer = LoadViewIcon(IDB_TEMPERATURE);
  m_lamp = LoadViewIcon(IDB_INPUT);
  m_motion = LoadViewIcon(IDB_MOTION);
}

CPlaybackWnd::~CPlaybackWnd() {
  // Every request thread ends before the view goes; what they still use is
  // shared with them.
  m_threads.StopAll();
  if (GetSafeHwnd()) DestroyWindow();
  FreeViewIcon(m_thermometer);
  FreeViewIcon(m_lamp);
  FreeViewIcon(m_motion);
}

void CPlaybackWnd::SetCamera(const CString& address, const CString& cgiName, int overlay, UINT options,
                             const CameraRecord& camera, int useKind) {
  m_address = address;
  m_cgiName = cgiName;
  m_overlay = overlay;
  m_shared->options = options;
  // Kept by the slot for the renderers to come, as the operator's toggle is.
  m_shared->renderer.SetOverlayFlag(PLAYBACK_OPTION_FRAME_RATE, IsOption(PLAYBACK_OPTION_FRAME_RATE) ? 1 : 0);
  m_camera = camera;
  m_useKind = useKind;
}

void CPlaybackWnd::SetCredentials(const CString& user, const CString& password) {
  m_user = user;
  m_password = password;
}

void CPlaybackWnd::SetOverlayOption(int n, int on) {
  // Option n is bit n-1: SetOverlayOption(3, 1) sets bit 2 (value 4), and SetOverlayOption(3, 0)
  // clears it.
  const UINT bit = 1u << (n - 1);
  m_shared->options = on ? (m_shared->options | bit) : (m_shared->options & ~bit);
}

BlockHeader CPlaybackWnd::LastHeader() const {
  orvo::platform::MutexLock lock(m_shared->mutex);
  return m_shared->lastHeader;
}

CString CPlaybackWnd::TimeText() const {
  orvo::platform::MutexLock lock(m_shared->mutex);
  return m_shared->timeText;
}

int CPlaybackWnd::GetCurrentFrameTime() const { return LastHeader().time; }

int CPlaybackWnd::GetLastJpegSize() const {
  orvo::platform::MutexLock lock(m_shared->mutex);
  return static_cast<int>(m_shared->lastData.size());
}

void CPlaybackWnd::GetFrameSize(int out[2]) const {
  orvo::platform::MutexLock lock(m_shared->mutex);
  out[0] = m_shared->width;
  out[1] = m_shared->height;
}

void CPlaybackWnd::Stop() {
  // The thread sees the stop through its lease in Alive(); nothing here waits for the thread to
  // end.
  m_threads.UnregisterCurrent();
  // Taking the lock orders the cleared flag before a pausing thread's next
  // look at it, so the wake-up is not lost.
  { orvo::platform::MutexLock lock(m_shared->mutex); }
  m_shared->requestStopped.notify_all();
}

void CPlaybackWnd::StopRequest() {
  Stop();
  orvo::platform::MutexLock lock(m_shared->mutex);
  // A picture decoded for the stopped request but not yet painted is dropped, so the next paint
  // does not swap in its rows.
  m_shared->newFrame = false;
}

int CPlaybackWnd::FindSlot(SYSTEMTIME& time, bool byKind) const {
  // No host, or an hour past the day table, gives -1 before any index into hours.
  if (!m_host || time.wHour >= DAY_HOURS) return -1;
  const DayIndexHour& hour = m_host->DayTable().hours[time.wHour];
  const int found = FindRecordedSlot(byKind ? hour.kind : hour.position, (time.wMinute * 60 + time.wSecond) / SLOT_SECONDS);
  if (found < 0) return -1;
  // The time is rewritten only when another slot was found, and then to that slot's start; a hit
  // on the requested slot keeps the exact second.
  if (found != (time.wMinute * 60 + time.wSecond) / SLOT_SECONDS) {
    time.wMinute = static_cast<WORD>(found * SLOT_SECONDS / 60);
    time.wSecond = static_cast<WORD>(found * SLOT_SECONDS % 60);
  }
  return found;
}

void CPlaybackWnd::StartBusyAnimation() {
  if (m_host) m_host->StartBusyAnimation();
}

std::unique_ptr<PlaybackRequest> CPlaybackWnd::NewRequest(int mode, const SYSTEMTIME& date) const {
  auto request = std::make_unique<PlaybackRequest>();
  request->shared = m_shared;
  request->mode = mode;
  request->user = m_user;
  request->password = m_password;
  request->date = date;
  return request;
}

bool CPlaybackWnd::StartRequest(AFX_THREADPROC proc, std::unique_ptr<PlaybackRequest> request) {
  const int slot = m_threads.Register();
  if (slot < 0) return false;
  // The slot becomes current before the thread starts, so a Stop from then on reaches this
  // request.
  m_threads.SetCurrent(slot);
  request->lease = m_threads.Lease(slot);
  // Ids only grow, so a late post from an earlier request does not match m_currentId.
  request->id = ++m_nextId;
  m_currentId = request->id;
  m_currentMode = request->mode;
  // Post and Alive read this handle; with no window yet, the thread posts nothing and counts as
  // not alive.
  m_shared->window = GetSafeHwnd();
  CWinThreadPtr thread = AfxBeginThread(proc, request.get());
  // On failure the request is still owned here and is freed on return, and the slot is given back.
  if (!thread) {
    m_threads.Unregister(slot);
    return false;
  }
  request.release();  // the thread frees it
  m_threads.Attach(slot, std::move(thread));
  return true;
}

// Flag 1 always starts at the slot's recorded block, never at the last shown picture.
void CPlaybackWnd::PlayFromTime(const SYSTEMTIME& time) { Play(time, PLAYBACK_MODE_ONE_FRAME, 1); }

int CPlaybackWnd::Play(const SYSTEMTIME& requested, int mode, int flag) {
  StopRequest();
  SYSTEMTIME time = requested;
  const int slot = FindSlot(time, false);
  if (slot < 0) return 0;
  // m_host is not null here, because FindSlot returns -1 without one.
  const int32_t position = m_host->DayTable().hours[time.wHour].position[slot];
  int32_t block = position;
  const BlockHeader last = LastHeader();
  // Within the ten seconds of the last shown picture, go on from it.
  if (!flag && last.blockNumber != 0 && UtcSeconds(time) / SLOT_SECONDS == last.time / SLOT_SECONDS)
    block = static_cast<int32_t>(last.blockNumber);
  auto request = NewRequest(mode, time);
  request->url.Format(L"http://%s/admin/%s?cmd=get_images&blocknum=%d", m_address.GetString(),
                      m_cgiName.GetString(), block);
  StartBusyAnimation();
  {
    orvo::platform::MutexLock lock(m_shared->mutex);
    // With hasFrame cleared, the view paints black until the new request's first picture arrives.
    m_shared->hasFrame = false;
  }
  return StartRequest(&JpegPlaybackThread, std::move(request)) ? 1 : 0;
}

int CPlaybackWnd::PlayFromBlock(const SYSTEMTIME& time, int value) {
  StopRequest();
  auto request = NewRequest(PLAYBACK_MODE_ONE_FRAME, time);
  request->url.Format(L"http://%s/admin/%s?cmd=get_a_image&blocknum=%d&datasize=0", m_address.GetString(),
                      m_cgiName.GetString(), value);
  // Unlike Play, this starts no busy animation and does not clear hasFrame, so the last picture
  // stays on screen until the new one.
  return StartRequest(&JpegPlaybackThread, std::move(request)) ? 1 : 0;
}

int CPlaybackWnd::StepBackward(const SYSTEMTIME& time) {
  const BlockHeader last = LastHeader();
  // A length of 0 means no picture has been shown, so there is nothing to step from; the running
  // request is left untouched.
  if (last.length == 0) return 0;
  StopRequest();
  auto request = NewRequest(PLAYBACK_MODE_STEP_BACKWARD, time);
  request->url.Format(L"http://%s/admin/%s?cmd=get_a_image&blocknum=%u&datasize=%d", m_address.GetString(),
                      m_cgiName.GetString(), last.previousBlock, 0);
  StartBusyAnimation();
  return StartRequest(&JpegPlaybackThread, std::move(request)) ? 1 : 0;
}

int CPlaybackWnd::StepForward(const SYSTEMTIME& time) {
  const BlockHeader last = LastHeader();
  if (last.length == 0) return 0;
  StopRequest();
  auto request = NewRequest(PLAYBACK_MODE_STEP_FORWARD, time);
  request->url.Format(L"http://%s/admin/%s?cmd=get_a_image&blocknum=%u&datasize=%u", m_address.GetString(),
                      m_cgiName.GetString(), last.blockNumber, last.length);
  StartBusyAnimation();
  return StartRequest(&JpegPlaybackThread, std::move(request)) ? 1 : 0;
}

void CPlaybackWnd::RepaintForPicture() { Invalidate(FALSE); }

LRESULT CPlaybackWnd::OnPicture(WPARAM id, LPARAM number) {
  // A post from an earlier request neither repaints nor tells the page. Its number is still taken
  // below, so that thread's AnnouncePicture returns.
  if (static_cast<int>(id) == m_currentId) {
    m_frameShown = 1;
    RepaintForPicture();
    // SendMessageW returns only after the page has handled it, so the page reads this picture's
    // time before the thread is released below.
    if (m_host && m_host->HostWindow()) SendMessageW(m_host->HostWindow(), WM_PLAYBACK_FRAME_SHOWN, 0, 0);
  }
  orvo::platform::MutexLock lock(m_shared->mutex);
  // max keeps the count from going back when a lower number from an earlier request arrives after
  // a higher one.
  m_shared->picturesTaken = std::max<uint64_t>(m_shared->picturesTaken, static_cast<uint64_t>(number));
  m_shared->pictureTaken.notify_all();
  return 0;
}

LRESULT CPlaybackWnd::OnRequestEnd(WPARAM id, LPARAM status) {
  // Only the end of the current request changes the page's state.
  if (static_cast<int>(id) != m_currentId) return 0;
  m_lastStatus = static_cast<int>(status);
  if (m_host && m_host->HostWindow())
    SendMessageW(m_host->HostWindow(), WM_PLAYBACK_REQUEST_ENDED, static_cast<WPARAM>(m_currentMode), status);
  return 0;
}

LRESULT CPlaybackWnd::OnStepAgain(WPARAM id, LPARAM mode) {
  if (static_cast<int>(id) != m_currentId) return 0;
  // The new step starts from the last shown header's time; StepBackward or StepForward stops this
  // request before starting the next.
  SYSTEMTIME time = UtcSystemTime(LastHeader().time);
  if (mode == PLAYBACK_MODE_STEP_BACKWARD)
    StepBackward(time);
  else
    StepForward(time);
  return 0;
}

void CPlaybackWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Kept for ClientRect(), the view record the video view reads.
  m_clientRect = RECT{0, 0, cx, cy};
}
