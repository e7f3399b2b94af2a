// The camera data an H.264 view asks for besides the picture: the
// analytics configuration (which may start the analytics stream), the
// privacy masks and the storage status, and the analytics display toggle.
#include <json/json.h>

#include <cstring>

#include "common/language_string_ids.h"
#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/parsers/text_helpers.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/core/request_threads.h"
#include "player/liveview/streams/iva_event_thread.h"
#include "player/liveview/views/liveview_wnd2.h"

namespace {

// The new thread owns params. When no thread starts they are deleted here, so the caller must not
// use them after this call.
template <typename Params>
void StartRequest(AFX_THREADPROC proc, Params* params) {
  if (!AfxBeginThread(proc, params)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"H.264 view", L"no thread for a camera request");
    delete params;
  }
}

// Reads four bytes least significant first: bytes 4F 56 52 4F give 0x4F52564F, the storage status
// mark.
uint32_t LittleEndianWord(const BYTE* data) {
  return static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 | static_cast<uint32_t>(data[2]) << 16 |
         static_cast<uint32_t>(data[3]) << 24;
}

}  // namespace

void CLiveviewWnd2::RequestText(const wchar_t* path, int kind) {
  auto* params = new HttpRequestParams{};
  CString url;
  url.Format(L"http://%s:%s/user/%s", Host().GetString(), Port().GetString(), path);
  orvo::platform::CopyWide(params->Url, REQUEST_URL_LENGTH, url.GetString());
  params->ReplyWindow = GetSafeHwnd();
  params->ReplyMessage = WM_TEXT_RESULT;
  params->Kind = kind;
  orvo::platform::CopyWide(params->User, REQUEST_CREDENTIAL_LENGTH, UserId().GetString());
  orvo::platform::CopyWide(params->Password, REQUEST_CREDENTIAL_LENGTH, Password().GetString());
  StartRequest(HttpGetTextThread, params);
}

void CLiveviewWnd2::RequestIvaConfig() {
  // A relay camera is never asked for its analytics configuration, so its analytics are not
  // started from here.
  if (!UsesRelay(Camera())) RequestText(L"nph-loadconfig.cgi?iva.cfg", TEXT_KIND_IVA_CONFIG);
}

void CLiveviewWnd2::RequestPrivacyMasks() { RequestText(L"nph-loadconfig.cgi?privacy_mask.cfg", TEXT_KIND_PRIVACY_MASKS); }

// A direct camera is asked over HTTP. A relay camera is asked only when RelayEnabled is exactly
// "true", through a JSON command that BuildRelayMessage wraps for the streaming server.
LRESULT CLiveviewWnd2::OnRequestDeviceStatus(WPARAM, LPARAM) {
  if (!UsesRelay(Camera())) {
    RequestText(L"nph-2dbcmd.cgi?cmd=get_status", TEXT_KIND_STORAGE_STATUS);
    return 0;
  }
  if (Camera().RelayEnabled != L"true") return 0;
  Json::Value body;
  body["CAMID"] = orvo::platform::WideToNarrow(Camera().MacAddress.GetString());
  body["ID"] = orvo::platform::WideToNarrow(UserId().GetString());
  body["PW"] = orvo::platform::WideToNarrow(Password().GetString());
  body["APP"] = "orvocms";
  const std::string json = Json::StyledWriter().write(body);
  // The unique_ptr owns the params until StartRequest takes them, so the early return below frees
  // them.
  auto params = std::make_unique<CThreadParams>();
  const int length = BuildRelayMessage(RELAY_CMD_GET_STATUS, orvo::platform::NarrowToWide(json).c_str(),
                                       params->PreparedMessage, PREPARED_MESSAGE_SIZE);
  // A length of zero or less means the message did not fit PREPARED_MESSAGE_SIZE.
  if (length <= 0) {
    Diagnostic(orvo::platform::DiagLevel::kWarning, L"H.264 view: the storage status request does not fit its message");
    return 0;
  }
  params->OwnerWindow = GetSafeHwnd();
  params->ReplyMessage = WM_TEXT_RESULT;
  params->Kind = TEXT_KIND_STORAGE_STATUS;
  params->ServerAddress = Camera().StreamingServerIP;
  params->ServerPort = static_cast<WORD>(LeadingInteger(std::wstring_view(Camera().StreamingServerPort.GetString())));
  params->MessageLength = length;
  // The relay reply is read as two records of four bytes: the mark word and the status word that
  // ShowStorageStatus reads.
  params->RecordSize = 4;
  params->ExpectedRecords = 2;
  StartRequest(RelayRequestThread, params.release());
  return 0;
}

LRESULT CLiveviewWnd2::OnTextResult(WPARAM wParam, LPARAM kind) {
  // FreeRequestResult runs on every path, including the early return and unknown kinds.
  std::unique_ptr<RequestResult, void (*)(RequestResult*)> result(reinterpret_cast<RequestResult*>(wParam),
                                                                  FreeRequestResult);
  // Failed requests and replies without data are dropped silently.
  if (!result || result->Status != REQUEST_OK || !result->Data) return 0;
  switch (kind) {
    case TEXT_KIND_IVA_CONFIG:
      ReadIvaConfig(static_cast<const char*>(result->Data));
      break;
    case TEXT_KIND_PRIVACY_MASKS:
      ReadPrivacyMasks(static_cast<const char*>(result->Data));
      break;
    case TEXT_KIND_STORAGE_STATUS: {
      // Two words: the mark and the status (a text reply's byte count, or
      // a relay reply's records of four bytes).
      const int bytes = result->Count > 0 ? result->Count * 4 : result->Reserved;
      if (bytes < 8) {
        Diagnostic(orvo::platform::DiagLevel::kWarning, L"H.264 view: a storage status shorter than two words is ignored");
        break;
      }
      ShowStorageStatus(static_cast<const BYTE*>(result->Data));
      break;
    }
    default:
      break;
  }
  return 0;
}

void CLiveviewWnd2::ReadIvaConfig(const char* text) {
  const CString reply = orvo::platform::NarrowToWide(text).c_str();
  const CString enabled = GetReplyValue(L"ivaEnabled_c=", reply.GetString());
  const CString shown = GetReplyValue(L"ivaDisplayInLivePage_c=", reply.GetString());
  // During motion set-up the configuration is read but the analytics stay as they are.
  if (MotionSetup()) return;
  // Mode 0 needs both values to be "ckbx", mode 6 needs only ivaEnabled_c, and other modes never
  // show analytics. Mode 6 with enabled "ckbx" and shown empty turns them on.
  const bool wanted = MouseMode() == 0 ? enabled == L"ckbx" && shown == L"ckbx"
                                       : MouseMode() == 6 && enabled == L"ckbx";
  // An unwanted configuration changes nothing, so m_ivaDisplay keeps its value, -1 included.
  if (!wanted) return;
  m_ivaDisplay = 1;
  ShowAnalytics(true);
  StartIvaEventThread();
}

void CLiveviewWnd2::ShowStorageStatus(const BYTE* data) {
  // The status is ignored without a renderer or when the first word is not the mark.
  if (!Renderer() || LittleEndianWord(data) != kStorageStatusMark) return;
  // Asked once per stream: the slot keeps it for the renderers that later
  // parameter sets make.
  m_context->renderer.SetTextLine(3, StorageStatusText(static_cast<int>(LittleEndianWord(data + 4))).GetString());
}

// Codes 0 and 5 give an empty text and 1 to 4 their own string. Any other code, negatives
// included, falls to IDS_LANG_STORAGE_ERROR_2.
CString CLiveviewWnd2::StorageStatusText(int code) {
  UINT id = IDS_LANG_STORAGE_ERROR_2;
  switch (code) {
    case 0:
    case 5:
      return {};
    case 1:
      id = IDS_LANG_INSERT_SD_CARD;
      break;
    case 2:
      id = IDS_LANG_STORAGE_ERROR;
      break;
    case 3:
      id = IDS_LANG_STORAGE_FULL;
      break;
    case 4:
      id = IDS_LANG_RECORDING_STOPPED;
      break;
    default:
      break;
  }
  LanguageModuleScope language;
  CString text;
  text.LoadString(id);
  return text;
}

void CLiveviewWnd2::StartIvaEventThread() {
  // Only the current slot gets a thread, and only while it is alive. The thread gets a shared
  // reference to the context and a lease on the slot.
  const int slot = Threads().current();
  if (!Threads().IsAlive(slot)) return;
  auto start = std::make_unique<IvaThreadStart>();
  start->context = m_context;
  start->lease = Threads().Lease(slot);
  start->hostPort.Format(L"%s:%s", Host().GetString(), Port().GetString());
  start->userId = UserId();
  start->password = Password();
  if (CWnd* parent = GetParent()) start->parent = parent->GetSafeHwnd();
  // The analytics thread's lines name the view.
  const orvo::platform::DiagnosticTagScope subject(DiagnosticTag().GetString());
  // On success the thread owns the start data; on failure it is deleted here.
  IvaThreadStart* handed = start.release();
  CWinThreadPtr thread = AfxBeginThread(IvaEventThread, handed);
  if (!thread) {
    delete handed;
    Diagnostic(orvo::platform::DiagLevel::kWarning, L"H.264 view: no analytics thread could be started");
    return;
  }
  // Stored in the slot so StopIvaEventThread and IvaEventThreadEnded can wait on it.
  Threads().AnalyticsThread(slot) = thread;
}

void CLiveviewWnd2::StopIvaEventThread(int slot) {
  CWinThreadPtr& thread = Threads().AnalyticsThread(slot);
  // Waits at most kStopWaitMs, then drops the handle whether or not the thread has ended.
  if (thread) WaitForThread(thread, ThreadSlotTable::kStopWaitMs);
  thread.reset();
}

bool CLiveviewWnd2::IvaEventThreadEnded() {
  CWinThreadPtr& thread = Threads().AnalyticsThread(Threads().current());
  // A zero timeout only polls: true with no thread or an ended one, false while it runs.
  return !thread || WaitForThread(thread, 0) == WAIT_OBJECT_0;
}

void CLiveviewWnd2::ToggleIvaDisplay() {
  // -1 counts as shown, so the first toggle before any answer hides the boxes: -1 becomes 0.
  const bool wasOff = m_ivaDisplay == 0;
  m_ivaDisplay = wasOff ? 1 : 0;
  ShowAnalytics(wasOff);
  if (Renderer()) Invalidate();
}

void CLiveviewWnd2::ShowAnalytics(bool shown) {
  // The store goes to the renderer slot, so renderers made later get the same choice; hidden means
  // no store and the flag set to 1.
  m_context->analyticsHidden = shown ? 0 : 1;
  m_context->renderer.SetAnalyticsStore(shown ? &m_context->analytics : nullptr);
}
