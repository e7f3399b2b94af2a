// The requests of the recording search: directly to the recorder's CGI over
// HTTP, or through the relay server for a camera that uses it.

#include <json/json.h>

#include <cstring>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "platform/ui/window/wnd.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/parsers/text_helpers.h"
#include "player/core/request_threads.h"
#include "player/playback/record_search.h"

namespace {

std::string Narrow(const CString& text) { return orvo::platform::WideToNarrow(text.GetString()); }

// Starts `proc` with `params`; a block no thread took is freed here.
template <class Params>
void StartRequest(AFX_THREADPROC proc, Params* params) {
  if (!AfxBeginThread(proc, params)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback search",
                             L"no thread for a recorder request");
    delete params;
  }
}

}  // namespace

const wchar_t* CPlaybackSearch::CgiName() const { return secondProtocol_ ? L"nph-2dbcmd.cgi" : L"nph-dbcmd.cgi"; }

bool CPlaybackSearch::IsRelayCamera() const { return IsYes(camera_.UseStreamingServer); }

namespace {
// A request's tag: bit 0 the protocol, bits 1 to 15 the month request and
// bits 16 to 30 the camera selection it belongs to, both counted modulo
// 2^15 (an answer 32,768 requests late does not come).
constexpr int kTagCounterMask = 0x7FFF;
constexpr int kTagMonthShift = 1;
constexpr int kTagSelectionShift = 16;
}  // namespace

int CPlaybackSearch::CurrentTag() const {
  return ((selection_ & kTagCounterMask) << kTagSelectionShift) |
         ((monthRequest_ & kTagCounterMask) << kTagMonthShift) | (secondProtocol_ ? 1 : 0);
}

bool CPlaybackSearch::IsCurrent(int tag, bool protocolMatters, bool monthMatters) const {
  if (((tag >> kTagSelectionShift) & kTagCounterMask) != (selection_ & kTagCounterMask)) return false;
  if (monthMatters && ((tag >> kTagMonthShift) & kTagCounterMask) != (monthRequest_ & kTagCounterMask)) return false;
  return !protocolMatters || ((tag & 1) != 0) == secondProtocol_;
}

// One request: over HTTP with `url`, or through the relay server with
// `command` and the members of `body` beside the camera's. A relay camera
// whose relay-enabled text is not "true" is asked nothing.
void CPlaybackSearch::Send(const Request& request) {
  const HWND window = host_.SearchWindow() ? host_.SearchWindow()->GetSafeHwnd() : nullptr;
  const bool text = request.message == WM_TEXT_RESULT;
  if (IsRelayCamera()) {
    if (camera_.RelayEnabled != L"true") return;
    Json::Value body(Json::objectValue);
    if (request.month != 0) {
      body["YEAR"] = request.year;
      body["MONTH"] = request.month;
    }
    if (request.dayStart != 0) body["DATETIME"] = static_cast<Json::UInt>(request.dayStart);
    body["CAMID"] = Narrow(camera_.MacAddress);
    body["ID"] = Narrow(user_);
    body["PW"] = Narrow(password_);
    body["APP"] = "orvocms";
    const std::string json = Json::StyledWriter().write(body);
    std::vector<BYTE> message(RELAY_SEND_BUFFER_SIZE);
    const int length = BuildRelayMessage(request.relayCommand, orvo::platform::NarrowToWide(json).c_str(),
                                         message.data(), PREPARED_MESSAGE_SIZE);
    if (length <= 0) {
      orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback search",
                               L"the relay request does not fit its message");
      return;
    }
    host_.StartBusyAnimation();
    auto* params = new CThreadParams;
    params->OwnerWindow = window;
    params->ReplyMessage = request.message;
    params->Kind = request.kind;
    params->ServerAddress = camera_.StreamingServerIP;
    params->ServerPort = static_cast<WORD>(LeadingInteger(std::wstring_view(camera_.StreamingServerPort.GetString())));
    std::memcpy(params->PreparedMessage, message.data(), static_cast<std::size_t>(length));
    params->MessageLength = length;
    params->RecordSize = text ? 1 : request.recordSize;
    params->ExpectedRecords = text ? 0 : 1;
    params->Tag = CurrentTag();
    StartRequest(RelayRequestThread, params);
    return;
  }
  if (!text) host_.StartBusyAnimation();
  auto* params = new HttpRequestParams{};
  orvo::platform::CopyWide(params->Url, REQUEST_URL_LENGTH, request.url.GetString());
  params->ReplyWindow = window;
  params->ReplyMessage = request.message;
  params->Kind = request.kind;
  params->RecordSize = text ? 0 : request.recordSize;
  params->ExpectedRecords = text ? 0 : 1;  // the search reads the first record only
  params->Tag = CurrentTag();
  orvo::platform::CopyWide(params->User, REQUEST_CREDENTIAL_LENGTH, user_.GetString());
  orvo::platform::CopyWide(params->Password, REQUEST_CREDENTIAL_LENGTH, password_.GetString());
  StartRequest(text ? HttpGetTextThread : HttpGetRecordsThread, params);
}

void CPlaybackSearch::RequestRecordConfig() {
  Request request{WM_TEXT_RESULT, SEARCH_KIND_RECORD_CFG, 0, RELAY_CMD_RECORD_CFG};
  request.url.Format(L"http://%s/user/nph-loadconfig.cgi?record.cfg", hostText_.GetString());
  Send(request);
}

void CPlaybackSearch::RequestVideoConfig() {
  Request request{WM_TEXT_RESULT, SEARCH_KIND_VIDEO_CFG, 0, RELAY_CMD_VIDEO_CFG};
  request.url.Format(L"http://%s/user/nph-loadconfig.cgi?video.cfg", hostText_.GetString());
  Send(request);
}

void CPlaybackSearch::RequestSystemTime() {
  Request request{WM_RECORDS_RESULT, SEARCH_KIND_SYSTIME, ClockRecordSize(secondProtocol_), RELAY_CMD_GET_SYSTIME};
  request.url.Format(L"http://%s/user/%s?cmd=get_systime", hostText_.GetString(), CgiName());
  Send(request);
}

void CPlaybackSearch::RequestMonth() {
  // A picked date and a refresh both come through here: the month and day
  // answers of earlier requests may be for another date, and are dropped.
  ++monthRequest_;
  ClearSearchBlock(block_);
  const SYSTEMTIME& selected = host_.SelectedTime();
  Request request{WM_RECORDS_RESULT, SEARCH_KIND_MONTH, MONTH_RECORD_SIZE, RELAY_CMD_GET_MONTH};
  request.url.Format(L"http://%s/user/%s?cmd=get_month&year=%d&month=%d&type=%d", hostText_.GetString(), CgiName(),
                     selected.wYear, selected.wMonth, recorderKind_);
  request.year = selected.wYear;
  request.month = selected.wMonth;
  Send(request);
}

void CPlaybackSearch::RequestDay() {
  const SYSTEMTIME& selected = host_.SelectedTime();
  const int32_t dayStart = selected.wDay >= 1 && selected.wDay <= 31 ? block_.MonthDayStarts[selected.wDay] : 0;
  if (dayStart == 0) {
    ClearDayTable(block_);
    FillTimelines();
    host_.StopBusyAnimationIfIdle();
    return;
  }
  Request request{WM_RECORDS_RESULT, SEARCH_KIND_DAY, DayRecordSize(secondProtocol_), RELAY_CMD_GET_DAY};
  request.url.Format(L"http://%s/user/%s?cmd=get_day&daysec=%d&type=%d", hostText_.GetString(), CgiName(), dayStart,
                     recorderKind_);
  request.dayStart = dayStart;
  Send(request);
}
