/*
 * Drives the search for one selected camera's recordings as a chain of requests: the configuration
 * replies, then the recorder's clock, then the selected month, then its day. Each answer starts
 * the next request and tells the host (the page) to build the view, fill the timelines or report a
 * failure. Every answer carries a tag that IsCurrent checks, so answers from an earlier selection,
 * protocol or month are dropped and freed. The refresh timer repeats the clock request until a
 * month has been shown, and the month request after that.
 */
#include "player/playback/record_search.h"

#include <string>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/ui/window/wnd.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/core/request_records.h"
#include "player/playback/parsers/utc_time.h"

namespace {

// The status texts in the order of their ids.
int TextIndex(UINT id) { return static_cast<int>(id - IDS_PLAYBACK_CONNECTION_FAILED); }

// A text reply as wide text: a relay reply is exactly its count of one-byte
// records, an HTTP reply runs to its terminating zero.
CString ReplyText(const RequestResult& result, bool relay) {
  // No data gives empty text. A negative relay count counts as zero, and relay text is cut at its
  // count because it has no terminating zero.
  if (!result.Data) return CString();
  const char* bytes = static_cast<const char*>(result.Data);
  const std::string narrow = relay ? std::string(bytes, static_cast<std::size_t>(result.Count > 0 ? result.Count : 0))
                                   : std::string(bytes);
  return CString(orvo::platform::NarrowToWide(narrow).c_str());
}

}  // namespace

// The block starts cleared, so the timelines read as empty until a day answer arrives.
CPlaybackSearch::CPlaybackSearch(PlaybackSearchHost& host) : host_(host) { ClearSearchBlock(block_); }

void CPlaybackSearch::LoadStatusTexts() {
  // Without the language module texts_ stays empty, and every status then shows empty text.
  LanguageModuleScope language;
  if (!language.module()) return;
  // This depends on the status ids running without gaps from IDS_PLAYBACK_CONNECTION_FAILED to
  // IDS_PLAYBACK_SEARCHING, because texts_ is indexed by each id's offset from the first.
  for (UINT id = IDS_PLAYBACK_CONNECTION_FAILED; id <= IDS_PLAYBACK_SEARCHING; ++id) texts_[TextIndex(id)].LoadString(id);
}

void CPlaybackSearch::SetStatus(UINT id) {
  statusTextId_ = id;
  // Id 0 clears the status text.
  statusText_ = id == 0 ? CString() : texts_[TextIndex(id)];
  host_.RepaintViewArea();
}

// The host hears of every failure, but the connection-failed text appears only once per selection
// until SelectCamera sets firstFailure_ again.
void CPlaybackSearch::ShowFirstFailure() {
  host_.SearchFailed();
  if (!firstFailure_) return;
  firstFailure_ = false;
  SetStatus(IDS_PLAYBACK_CONNECTION_FAILED);
}

void CPlaybackSearch::SelectCamera(const CameraRecord* camera) {
  if (!camera) return;
  // Answers already on their way keep the old selection number in their tag and fail IsCurrent.
  ++selection_;  // answers to the requests of the previous camera are dropped
  monthShown_ = false;
  firstFailure_ = true;
  // Every camera is tried with the second protocol first.
  secondProtocol_ = true;
  recorderKind_ = 0;  // the new recorder reports its own kind
  // The old camera's timer and view are removed before its index is cleared and the empty
  // timelines are drawn.
  KillRefreshTimer();
  host_.DestroyView();
  ClearSearchBlock(block_);
  MarkRecordedDays();
  FillTimelines();
  host_.SetViewCaption(camera->Name);
  SetStatus(IDS_PLAYBACK_CONNECTING);
  hostText_.Format(L"%s:%s", camera->Url.GetString(), camera->Port.GetString());
  SetCredentials(camera->UserId, camera->Password);
  camera_.CopyTextsFrom(*camera);
  // Next is cleared so the copy does not stay linked into the caller's camera list.
  camera_.Next = nullptr;
  config_ = RecordConfig{};
  // configArrived_ holds bit 1 for record.cfg and bit 2 for video.cfg, and the search continues
  // only at 3.
  configArrived_ = 0;
  RequestRecordConfig();
  // A relay camera asks for video.cfg only after record.cfg has arrived (see OnTextResult), so it
  // has one request running at a time.
  if (!IsRelayCamera()) RequestVideoConfig();
}

void CPlaybackSearch::SetCredentials(const CString& user, const CString& password) {
  user_ = user;
  password_ = password;
  host_.GiveCredentials(user, password);
}

LRESULT CPlaybackSearch::OnTextResult(WPARAM wParam, LPARAM lParam) {
  auto* result = reinterpret_cast<RequestResult*>(wParam);
  if (!result) return 0;
  // Configuration answers are checked against the selection alone.
  if (!IsCurrent(result->Tag, false, false)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kInfo, L"Playback search",
                             L"a configuration answer for another camera is dropped");
    FreeRequestResult(result);
    return 0;
  }
  // A status below 1 is a failure.
  if (result->Status < 1) {
    ShowFirstFailure();
    FreeRequestResult(result);
    return 0;
  }
  // The text is copied out before the result is freed.
  const CString text = ReplyText(*result, IsRelayCamera());
  FreeRequestResult(result);
  if (lParam == SEARCH_KIND_RECORD_CFG) {
    ReadRecordCfg(text.GetString(), config_);
    configArrived_ |= 1;
    if (IsRelayCamera()) RequestVideoConfig();
  } else if (lParam == SEARCH_KIND_VIDEO_CFG) {
    ReadVideoCfg(text.GetString(), config_);
    configArrived_ |= 2;
  }
  // For example, record.cfg sets 1 and video.cfg sets 2, which gives 3. The reset means a later
  // pair of answers must arrive in full again.
  if (configArrived_ != 3) return 0;
  configArrived_ = 0;
  // The previous frame rate is kept when the configuration gives none.
  frameRate_ = ChooseRecordFrameRate(config_, frameRate_);
  host_.GiveFrameRate(frameRate_);
  SetStatus(IDS_PLAYBACK_SEARCHING);
  RequestSystemTime();
  StartRefreshTimer();
  return 0;
}

LRESULT CPlaybackSearch::OnRecordsResult(WPARAM wParam, LPARAM lParam) {
  auto* result = reinterpret_cast<RequestResult*>(wParam);
  if (!result) return 0;
  // Clock and day records are laid out by the protocol they were asked
  // with; month and day answers belong to the date of their month request.
  // An answer of another selection, protocol or date is not read.
  const bool protocolMatters = lParam == SEARCH_KIND_SYSTIME || lParam == SEARCH_KIND_DAY;
  const bool monthMatters = lParam == SEARCH_KIND_MONTH || lParam == SEARCH_KIND_DAY;
  if (!IsCurrent(result->Tag, protocolMatters, monthMatters)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kInfo, L"Playback search",
                             L"a recorder answer for another camera, protocol or date is dropped");
    FreeRequestResult(result);
    return 0;
  }
  const int status = result->Status;
  const BYTE* data = static_cast<const BYTE*>(result->Data);
  std::size_t recordSize = 0;
  // Clock and day records change size with the protocol; month records have a fixed size.
  if (lParam == SEARCH_KIND_SYSTIME) recordSize = ClockRecordSize(secondProtocol_);
  if (lParam == SEARCH_KIND_MONTH) recordSize = MONTH_RECORD_SIZE;
  if (lParam == SEARCH_KIND_DAY) recordSize = DayRecordSize(secondProtocol_);
  // The first record of the answer, when it holds one.
  const std::size_t size = data && result->Count >= 1 ? recordSize : 0;
  switch (lParam) {
    case SEARCH_KIND_SYSTIME:
      OnClockAnswer(status, data, size);
      break;
    case SEARCH_KIND_MONTH:
      OnMonthAnswer(status, data, size);
      break;
    case SEARCH_KIND_DAY:
      OnDayAnswer(status, data, size);
      break;
    default:
      break;
  }
  FreeRequestResult(result);
  return 0;
}

void CPlaybackSearch::OnClockAnswer(int status, const BYTE* data, std::size_t size) {
  host_.StopBusyAnimationIfIdle();
  int32_t time = 0;
  int32_t kind = recorderKind_;
  if (status < 1 || !ReadClockRecord(data, size, secondProtocol_, time, kind)) {
    // Only a not-found answer under the second protocol falls back. The clock is asked again with
    // the first protocol, and answers still tagged with the second are then dropped.
    if (secondProtocol_ && status == REQUEST_NOT_FOUND) {
      secondProtocol_ = false;
      RequestSystemTime();
      return;
    }
    ShowFirstFailure();
    return;
  }
  // On success the clock's time and recorder kind are stored, the status is cleared, the view is
  // made for that kind and the date is set from the recorder clock (source 2) before the month is
  // requested.
  recorderTime_ = time;
  recorderKind_ = kind;
  SetStatus(0);
  host_.CreateView(recorderKind_);
  // From now on the refresh timer asks for the month instead of the clock.
  monthShown_ = true;
  host_.SetDateFromClock(2);
  RequestMonth();
}

void CPlaybackSearch::OnMonthAnswer(int status, const BYTE* data, std::size_t size) {
  host_.StopBusyAnimationIfIdle();
  const SYSTEMTIME& selected = host_.SelectedTime();
  if (status < 1 || !ReadMonthRecord(block_, data, size, selected.wYear, selected.wMonth)) {
    // Clearing firstFailure_ means a later clock failure for this camera adds no connection-failed
    // text.
    firstFailure_ = false;
    host_.SearchFailed();
    return;
  }
  MarkRecordedDays();
  RequestDay();
}

void CPlaybackSearch::OnDayAnswer(int status, const BYTE* data, std::size_t size) {
  host_.StopBusyAnimationIfIdle();
  if (status < 1 || !ReadDayRecord(block_, data, size, secondProtocol_)) {
    firstFailure_ = false;
    host_.SearchFailed();
    return;
  }
  FillTimelines();
  PlayNewestSlot();
}

void CPlaybackSearch::StartRefreshTimer() {
  refreshInterval_ = IsRelayCamera() ? REFRESH_INTERVAL_RELAY_MS : REFRESH_INTERVAL_DIRECT_MS;
  // Without a search window no timer is started.
  if (CWnd* window = host_.SearchWindow()) window->SetTimer(TIMER_PLAYBACK_REFRESH, refreshInterval_, nullptr);
}

void CPlaybackSearch::KillRefreshTimer() {
  // A refreshInterval_ of 0 marks that no refresh timer runs.
  refreshInterval_ = 0;
  if (CWnd* window = host_.SearchWindow(); window && window->GetSafeHwnd()) window->KillTimer(TIMER_PLAYBACK_REFRESH);
}

void CPlaybackSearch::OnRefreshTimer() {
  if (!monthShown_) {
    RequestSystemTime();
  } else {
    RequestMonth();
  }
}

// Returns 1 when the picture's UTC date differs from the selected date, else 0.
int CPlaybackSearch::IsOtherDay(int32_t utcSeconds) const {
  return IsSameDate(UtcSystemTime(utcSeconds), host_.SelectedTime()) ? 0 : 1;
}
