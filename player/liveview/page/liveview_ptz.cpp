// The live page's camera control: pan, tilt, zoom, focus, presets and the
// auxiliary outputs of the selected tile's camera, sent directly to its
// control CGI or through the relay server. Every request is fire and
// forget on a worker of its own, except the output names, whose reply comes
// back as WM_TEXT_RESULT and opens a menu of the named outputs.
#include "player/liveview/page/liveview_dlg.h"

#include <cwchar>
#include <string>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/base/thread.h"
#include "player/core/parsers/relay_message.h"
#include "player/core/request_threads.h"
#include "player/liveview/page/ptz_commands.h"
#include "player/resources/resource.h"

namespace {

// The camera CGI paths the relay server forwards.
constexpr char kRelayNamesPath[] = "/user/ptz.cgi?method=inform";
// The output number is appended: output 3 gives "/user/ptz.cgi?aux=3".
constexpr char kRelayAuxPathFormat[] = "/user/ptz.cgi?aux=";

// A half-open range: with count 3, first, first + 1 and first + 2 match and first + 3 does not.
bool InRange(UINT id, UINT first, int count) { return id >= first && id < first + static_cast<UINT>(count); }

}  // namespace

const CameraRecord* CLiveviewDlg::SelectedCamera() const {
  // Null when the layout is not created, no cell is selected or the cell holds no camera record.
  CSiteDlg* cell = m_pLayout ? m_pLayout->SelectedCell() : nullptr;
  return cell ? cell->m_pRecord : nullptr;
}

bool CLiveviewDlg::OnCameraControl(UINT id) {
  // Move, zoom and focus buttons: the query's %d takes the slider's position, so a slider at 50
  // sends "move=up&movetime=50".
  if (const PtzButtonCommand* command = FindPtzButtonCommand(id)) {
    if (const CameraRecord* record = SelectedCamera()) {
      CString query;
      query.Format(command->query, MoveTime());
      SendCameraCommand(*record, query, command->word);
    }
    // Reported as handled even without a selected camera, so the id is consumed here.
    return true;
  }
  if (id == IDC_PRESET_SET || id == IDC_PRESET_GO) {
    ShowPresetMenu(id);
    return true;
  }
  // Items of the preset menus: the first id is preset 1, ID_PRESET_SET_FIRST + 4 is preset 5.
  if (InRange(id, ID_PRESET_SET_FIRST, kPresetCount)) {
    PresetSet(static_cast<int>(id - ID_PRESET_SET_FIRST) + 1);
    return true;
  }
  if (InRange(id, ID_PRESET_GO_FIRST, kPresetCount)) {
    PresetGo(static_cast<int>(id - ID_PRESET_GO_FIRST) + 1);
    return true;
  }
  if (id == IDC_AUX_OUTPUT) {
    RequestAuxNames();
    return true;
  }
  // Items of the output-names menu that OnAuxNames builds, numbered from 1 the same way.
  if (InRange(id, ID_AUX_OUTPUT_FIRST, kAuxOutputCount)) {
    SendAuxCommand(static_cast<int>(id - ID_AUX_OUTPUT_FIRST) + 1);
    return true;
  }
  return false;
}

void CLiveviewDlg::SendCameraCommand(const CameraRecord& record, const CString& query, const std::string& word) {
  // The record's UseStreamingServer picks the relay; otherwise the camera's CGI is called
  // directly.
  if (UsesRelayRoute(record))
    SendPtzCommand(record, query, word);
  else
    SendPtzHttp(record, query);
}

void CLiveviewDlg::SendPtzHttp(const CameraRecord& record, const CString& query, bool namesServer) {
  const CString url = PtzCommandUrl(record, m_nCameraNumber, query, START_BLOCK_TEXT_LENGTH);
  // An empty URL is CameraUrl's sign of a bad host or port, or of a URL that would not fit the
  // block.
  if (url.IsEmpty()) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Camera control",
                             L"the camera's address or port is unusable, or the URL too long; not sent");
    return;
  }
  auto* block = new ThreadStartBlock{};
  block->Owner = this;
  orvo::platform::CopyWide(block->Url, START_BLOCK_TEXT_LENGTH, url.GetString());
  if (namesServer) {
    // The command thread does not read these.
    orvo::platform::CopyWide(block->Credentials, START_BLOCK_TEXT_LENGTH, record.StreamingServerIP.GetString());
    // A port that is not a number parses as 0.
    block->Extra = static_cast<int>(std::wcstol(record.StreamingServerPort.GetString(), nullptr, 10));
  }
  // The block belongs to the worker once it starts; it is freed here only when the thread cannot
  // be created.
  if (!AfxBeginThread(HttpSendCommandThread, block)) delete block;
}

void CLiveviewDlg::SendPtzCommand(const CameraRecord& record, const CString& query, const std::string& word) {
  CThreadParams* params = nullptr;
  // A JSON server gets the button's word and movetime instead of the query; otherwise the URL is
  // bounded by the relay's send buffer rather than the block.
  if (RelayTakesJson(record)) {
    params = NewRelayRequest(record, RELAY_CMD_PTZ, PtzRelayBody(record, word, MoveTime()));
  } else {
    // Servers without JSON take the camera's command URL as it stands.
    const CString url = PtzCommandUrl(record, m_nCameraNumber, query, RELAY_SEND_BUFFER_SIZE);
    if (!url.IsEmpty()) params = NewRawRelayRequest(record, orvo::platform::WideToNarrow(url.GetString()));
  }
  StartRelayRequest(params);
}

void CLiveviewDlg::StartRelayRequest(CThreadParams* params) {
  if (!params) {
    // The message itself is never logged: it carries the camera's password.
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Camera control",
                             L"the relay request cannot be built or does not fit; not sent");
    return;
  }
  params->OwnerWindow = GetSafeHwnd();
  // The worker is given the page's window; the parameters are freed here only when the thread
  // cannot be created.
  if (!AfxBeginThread(RelayRequestThread, params)) delete params;
}

void CLiveviewDlg::ShowPresetMenu(UINT buttonId) {
  CMenu menu;
  // Without the menu resource nothing is shown.
  if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
  // A chosen item is sent to this page as a command, and OnCameraControl maps the
  // ID_PRESET_SET_FIRST and ID_PRESET_GO_FIRST ranges to preset numbers.
  if (CMenu* popup = menu.GetSubMenu(buttonId == IDC_PRESET_SET ? POPUP_PRESET_SET : POPUP_PRESET_GO))
    TrackMenuUnderButton(*popup, buttonId);
  // Freed only after tracking has returned.
  menu.DestroyMenu();
}

void CLiveviewDlg::TrackMenuUnderButton(CMenu& menu, UINT buttonId) {
  CHoverButton* button = Button(buttonId);
  if (!button) return;
  CRect rect;
  button->GetWindowRect(&rect);
  // The menu's top-left corner sits at the button's bottom-left in screen coordinates;
  // TPM_RIGHTBUTTON lets either mouse button pick an item.
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, rect.left, rect.bottom, this);
}

void CLiveviewDlg::PresetSet(int preset) { SendPreset(preset, L"set", "Preset_Set"); }

void CLiveviewDlg::PresetGo(int preset) { SendPreset(preset, L"goto", "Preset_Go"); }

void CLiveviewDlg::SendPreset(int preset, const wchar_t* action, const std::string& word) {
  const CameraRecord* record = SelectedCamera();
  if (!record) return;
  CString query;
  // Preset 3 with "goto" gives the query "presetn=3&preset=goto" and the relay word "Preset_Go3".
  query.Format(L"presetn=%d&preset=%s", preset, action);
  SendCameraCommand(*record, query, word + std::to_string(preset));
}

void CLiveviewDlg::RequestAuxNames() {
  const CameraRecord* record = SelectedCamera();
  if (!record) return;
  if (UsesRelayRoute(*record)) {
    // A relay server without JSON has no way to forward this request.
    if (!RelayTakesJson(*record)) return;
    CThreadParams* params = NewRelayRequest(*record, RELAY_CMD_CAMERA_CGI, CameraCgiRelayBody(*record, kRelayNamesPath));
    if (params) {
      // The kind tells OnAuxNames, through lParam, that the reply is counted rather than
      // zero-terminated.
      params->ReplyMessage = WM_TEXT_RESULT;
      params->Kind = kAuxNamesRelayKind;
    }
    StartRelayRequest(params);
    return;
  }
  const CString url = AuxNamesUrl(*record, m_nCameraNumber);
  if (url.IsEmpty()) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Camera control",
                             L"the camera's address or port is unusable; no output names asked");
    return;
  }
  // The direct request carries the camera's user and password itself and answers the page with
  // WM_TEXT_RESULT; the thread owns the parameters once started.
  auto* params = new HttpRequestParams{};
  orvo::platform::CopyWide(params->Url, REQUEST_URL_LENGTH, url.GetString());
  params->ReplyWindow = GetSafeHwnd();
  params->ReplyMessage = WM_TEXT_RESULT;
  orvo::platform::CopyWide(params->User, REQUEST_CREDENTIAL_LENGTH, record->UserId.GetString());
  orvo::platform::CopyWide(params->Password, REQUEST_CREDENTIAL_LENGTH, record->Password.GetString());
  if (!AfxBeginThread(HttpGetTextThread, params)) delete params;
}

LRESULT CLiveviewDlg::OnAuxNames(WPARAM wParam, LPARAM lParam) {
  auto* result = reinterpret_cast<RequestResult*>(wParam);
  if (!result) return 0;
  // A failed or empty reply is freed and logged, and no menu opens.
  if (result->Status < REQUEST_OK || !result->Data) {
    FreeRequestResult(result);
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Camera control",
                             L"the camera did not answer the output names request");
    return 0;
  }
  // A relay reply is exactly Count bytes without a terminating zero; an
  // HTTP reply ends at its zero.
  const char* data = static_cast<const char*>(result->Data);
  const std::string text = lParam == kAuxNamesRelayKind ? std::string(data, static_cast<size_t>(result->Count))
                                                        : std::string(data);
  // Freed once its text is copied; each path frees the result before returning.
  FreeRequestResult(result);
  // A reply containing "ptz disabled" opens no menu and logs nothing.
  if (SaysPtzDisabled(text)) return 0;
  CMenu menu;
  menu.CreatePopupMenu();
  // Each named output goes in at position output - 1 with the id ID_AUX_OUTPUT_FIRST + output - 1,
  // so choosing output 2 reaches OnCameraControl and becomes SendAuxCommand(2).
  for (const AuxOutputName& name : ParseAuxOutputNames(text))
    menu.InsertMenu(static_cast<UINT>(name.output - 1), MF_BYPOSITION | MF_STRING,
                    ID_AUX_OUTPUT_FIRST + static_cast<UINT>(name.output - 1), name.name.GetString());
  // When no name was parsed the empty menu is still tracked.
  TrackMenuUnderButton(menu, IDC_AUX_OUTPUT);
  menu.DestroyMenu();
  return 0;
}

void CLiveviewDlg::SendAuxCommand(int output) {
  const CameraRecord* record = SelectedCamera();
  if (!record) return;
  // Direct route: output 2 sends the query "aux=2" to the camera's ptz.cgi.
  if (!UsesRelayRoute(*record)) {
    CString query;
    query.Format(L"aux=%d", output);
    SendPtzHttp(*record, query);
    return;
  }
  // As with the names request, a relay server without JSON is sent nothing.
  if (!RelayTakesJson(*record)) return;
  CThreadParams* params = NewRelayRequest(*record, RELAY_CMD_CAMERA_CGI,
                                          CameraCgiRelayBody(*record, kRelayAuxPathFormat + std::to_string(output)));
  if (params) params->ExpectedRecords = 1;
  StartRelayRequest(params);
}

void CLiveviewDlg::IrisOpen() { SendIris(L"iris=open&movetime=%d"); }

void CLiveviewDlg::IrisClose() { SendIris(L"iris=close&movetime=%d"); }

void CLiveviewDlg::SendIris(const wchar_t* queryFormat) {
  // Direct route only, whatever the camera's record says.
  const CameraRecord* record = SelectedCamera();
  if (!record) return;
  CString query;
  query.Format(queryFormat, MoveTime());
  // True also copies the streaming server's address and port into the block.
  SendPtzHttp(*record, query, true);
}
