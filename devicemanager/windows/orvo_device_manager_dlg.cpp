/*
 * Shows the operator's devices from a linked list reached through m_ppDeviceList, one page of
 * check-box rows at a time, probes the visible devices on a timer and rewrites rows as probe
 * answers arrive. The view buttons store the chosen nodes under a fresh tag in m_Chosen and send a
 * device lookup that carries the tag. OnApiResult takes that tag's nodes back, then starts a
 * player from the current list or from a fresh list merged into it, or closes. Modify and Delete
 * change the list and write the camera sections, and a deletion also removes its nodes from every
 * waiting view. A close asks first, closes the players and sends the sign-out with m_bClosing set,
 * and the WM_CLOSE posted after the answer then ends the dialog.
 */
#include "devicemanager/windows/orvo_device_manager_dlg.h"

#include <algorithm>

#include "devicemanager/account/api_request.h"
#include "devicemanager/account/api_result_actions.h"
#include "devicemanager/account/parsers/device_list_reply.h"
#include "devicemanager/devices/device_pages.h"
#include "devicemanager/devices/device_probe.h"
#include "devicemanager/programs/close_players.h"
#include "devicemanager/programs/parsers/search_tool_report.h"
#include "devicemanager/programs/player_launch.h"
#include "devicemanager/resources/resource.h"
#include "devicemanager/settings/device_manager_app_settings.h"
#include "devicemanager/storage/camera_sections.h"
#include "devicemanager/windows/dialog_font.h"
#include "devicemanager/windows/register_device_dlg.h"
#include "platform/base/diagnostics.h"
#include "platform/base/resources.h"
#include "platform/base/textconv.h"
#include "platform/ui/controls/window_extras.h"
#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/gdi/bitmap_resources.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/icon.h"
#include "platform/ui/message_box.h"
#include "platform/ui/published_window.h"
#include "platform/ui/window/virtual_keys.h"

// WM_NOTIFY is caught whole and only the list's custom draw is used, and all three colour messages
// share one brush.
BEGIN_MESSAGE_MAP(COrvoDeviceManagerDlg, CDialog)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_ENDSESSION()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_API_RESULT, &COrvoDeviceManagerDlg::OnApiResult)
ON_MESSAGE(WM_PROBE_RESULT, &COrvoDeviceManagerDlg::OnProbeResult)
ON_MESSAGE(WM_COPYDATA, &COrvoDeviceManagerDlg::OnCopyData)
ON_MESSAGE(WM_NOTIFY, &COrvoDeviceManagerDlg::OnNotify)
ON_MESSAGE(WM_CTLCOLORSTATIC, &COrvoDeviceManagerDlg::OnCtlColor)
ON_MESSAGE(WM_CTLCOLORBTN, &COrvoDeviceManagerDlg::OnCtlColor)
ON_MESSAGE(WM_CTLCOLORDLG, &COrvoDeviceManagerDlg::OnCtlColor)
ON_MESSAGE(WM_MOVE, &COrvoDeviceManagerDlg::OnMove)
ON_BN_CLICKED(IDC_VIEW_SELECTED, &COrvoDeviceManagerDlg::OnViewSelected)
ON_BN_CLICKED(IDC_VIEW_ALL, &COrvoDeviceManagerDlg::OnViewAll)
ON_BN_CLICKED(IDC_MODIFY_DEVICE, &COrvoDeviceManagerDlg::OnModifyDevice)
ON_BN_CLICKED(IDC_DELETE_DEVICE, &COrvoDeviceManagerDlg::OnDeleteDevice)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kBackground = RGB(40, 138, 186);
// Rows alternate between these colours, starting with white for row 0.
constexpr COLORREF kOddRow = RGB(230, 230, 230);
constexpr COLORREF kEvenRow = RGB(255, 255, 255);

DeviceManagerAppSettings& App() { return *GetDeviceManagerAppSettings(); }

// The text stays empty if the resource cannot be loaded.
CString OwnString(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

// The head cell is allocated holding null, which is an empty list, and the section keys are copied
// from the settings once.
COrvoDeviceManagerDlg::COrvoDeviceManagerDlg(const CString& settingsPath, const CString& programFolder)
    : CDialog(IDD_DEVICE_LIST, nullptr),
      m_hIcon(LoadIconW(AfxGetInstanceHandle(), IDI_PROGRAM)),
      m_ppDeviceList(new DeviceRecord*(nullptr)),
      m_strSettingsPath(settingsPath),
      m_strProgramFolder(programFolder),
      m_strSectionKey1(App().Settings().signInKey1),
      m_strSectionKey2(App().Settings().signInKey2) {
  // This brush matches SetBackgroundColor, so the controls that OnCtlColor serves blend with the
  // dialog.
  m_BackgroundBrush.CreateSolidBrush(kBackground);
  orvo::devmgr::CreateDialogFont(m_Font, App().m_strLanguageCode);
}

COrvoDeviceManagerDlg::~COrvoDeviceManagerDlg() {
  // The popup and the window go first, then every node, then the head cell itself.
  CloseLoading();
  if (m_hWnd) DestroyWindow();
  ClearDeviceList(m_ppDeviceList);
  delete m_ppDeviceList;
}

DeviceRecord* COrvoDeviceManagerDlg::AppendDevice(const DeviceTexts& texts) {
  return AppendDeviceToList(m_ppDeviceList, texts);
}

// The old list is cleared even when the reply does not parse, and the parser's result is returned
// as is.
int COrvoDeviceManagerDlg::LoadDeviceList(const CString& reply) {
  ClearDeviceList(m_ppDeviceList);
  return ParseDeviceList(orvo::platform::WideToNarrow(reply.str()), m_ppDeviceList);
}

void COrvoDeviceManagerDlg::CreateControls() {
  CRect client;
  GetClientRect(&client);
  // Everything hangs from a right margin of 15: with a client width of 600, right is 585, View all
  // spans 425 to 585 and View selected spans 255 to 415, 10 pixels apart.
  const int right = client.right - 15;
  m_Banner.Create(L"", SS_BITMAP | WS_VISIBLE, CRect(15, 12, 215, 52), this, IDC_LIST_BANNER);
  m_ViewSelected.Create(L"View selected cameras", BS_MULTILINE | BS_FLAT | WS_VISIBLE | WS_TABSTOP,
                        CRect(right - 330, 12, right - 170, 52), this, IDC_VIEW_SELECTED);
  m_ViewAll.Create(L"View all cameras", BS_MULTILINE | BS_FLAT | WS_VISIBLE | WS_TABSTOP,
                   CRect(right - 160, 12, right, 52), this, IDC_VIEW_ALL);
  m_List.Create(LVS_REPORT | WS_BORDER | WS_VISIBLE | WS_TABSTOP, CRect(15, 64, right, client.bottom - 56), this,
                IDC_DEVICE_LIST);
  // The ten page buttons take ids IDC_PAGE_FIRST onward, are created without WS_VISIBLE and are
  // shown by LayoutPageButtons only as the page count needs.
  for (int i = 0; i < 10; ++i) {
    CString label;
    label.Format(L"%d", i + 1);
    m_PageButtons[i].Create(label, BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, CRect(0, 0, 32, 28), this,
                            static_cast<UINT>(IDC_PAGE_FIRST + i));
  }
  // Created hidden and never shown.
  m_ArrowButton.Create(L"->", BS_OWNERDRAW, CRect(0, 0, 30, 30), this, IDC_ARROW);
  // These are created without WS_VISIBLE.
  m_AddButton.Create(L"Add", 0, CRect(0, 0, 60, 24), this, IDC_ADD_DEVICE);
  m_ModifyButton.Create(L"Modify", 0, CRect(0, 0, 60, 24), this, IDC_MODIFY_DEVICE);
  m_DeleteButton.Create(L"Delete", 0, CRect(0, 0, 60, 24), this, IDC_DELETE_DEVICE);
  m_DeviceGroup.Create(L"Device", BS_GROUPBOX, CRect(0, 0, 200, 40), this, IDC_DEVICE_GROUP);
}

BOOL COrvoDeviceManagerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The background colour is set before the children are created.
  SetBackgroundColor(kBackground);
  CreateControls();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  orvo::devmgr::SendFontToChildren(this, m_Font);
  m_strCaption = OwnString(IDS_BRAND);
  SetWindowText(m_strCaption);
  // Other programs (the search tool) find this window by its class.
  orvo::ipc::PublishWindow(m_hWnd, L"OrvoDeviceManager", m_strCaption.GetString());
  const LocalizedStrings& texts = App().m_texts;
  m_ViewSelected.SetWindowText(texts.viewSelected);
  m_ViewAll.SetWindowText(texts.viewAll);
  m_ArrowButton.LoadStateBitmap(IDB_ARROW);
  m_Banner.SetBitmap(LoadBitmapW(AfxGetResourceHandle(), IDB_LIST_BANNER));
  // Column 0 is a narrow place for the check box, and column 1 holds the name.
  m_List.InsertColumn(0, L"", LVCFMT_CENTER, 30);
  m_List.InsertColumn(1, texts.cameraName, LVCFMT_CENTER, 497);
  // LVS_EX_CHECKBOXES supplies the state images that ChosenDevices reads.
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_MULTIWORKAREAS);
  m_List.InitHeaderCheckBox();
  // The buttons are laid out from the device count, page 0 is filled and probed at once, and the
  // timer repeats the probe after that.
  LayoutPageButtons();
  FillDeviceList();
  ProbeVisibleDevices();
  SetTimer(PROBE_TIMER_ID, PROBE_PERIOD_MS);
  // The first button is checked to match m_nPage starting at 0.
  m_PageButtons[0].SetCheck(1);
  if (m_bSignOutAtOnce) {
    // The reply kept at start did not parse: say so and sign out.
    ShowMessage(texts.invalidData);
    ShowLoading(texts.signingOut);
    // With m_bClosing set, the sign-out answer's WM_CLOSE ends the dialog without asking.
    m_bClosing = true;
    SendSignOutRequest(m_hWnd, App().m_strSessionId, App().m_strLanguageCode);
  }
  return TRUE;
}

void COrvoDeviceManagerDlg::LayoutPageButtons() {
  // All ten are hidden first, so a shorter list leaves no stale buttons showing.
  for (auto& button : m_PageButtons) button.ShowWindow(SW_HIDE);
  const int pages = PageCount(CountDevices(m_ppDeviceList));
  const CRect first = orvo::ui::RectInParent(&m_PageButtons[0]);
  CRect outer;
  GetWindowRect(&outer);
  const int x0 = PageButtonsLeft(pages, first.Width(), outer.Width());
  const int top = orvo::ui::RectInParent(&m_List).bottom + 10;
  for (int i = 0; i < pages; ++i) {
    // Each step is the button width plus 10: with a width of 32, the buttons sit at x0, x0 + 42,
    // x0 + 84, and so on, 10 pixels below the list.
    m_PageButtons[i].MoveWindow(x0 + i * (first.Width() + 10), top, first.Width(), first.Height(), TRUE);
    m_PageButtons[i].ShowWindow(SW_SHOW);
  }
}

// Rows are rebuilt from scratch, so row i is the page's i-th device.
void COrvoDeviceManagerDlg::FillDeviceList() {
  m_List.DeleteAllItems();
  int row = 0;
  for (const DeviceRecord* device : DevicesOfPage(m_ppDeviceList, m_nPage)) {
    m_List.InsertItem(row, L"");
    // The name is only ever shown as text.
    m_List.SetItemText(row, 1, device->Name);
    ++row;
  }
}

int COrvoDeviceManagerDlg::UpdateDeviceRow(int deviceIndex) {
  const DeviceRecord* device = DeviceAt(m_ppDeviceList, deviceIndex);
  if (!device) return -1;
  // A device of another page has no row now; the page shows it when filled.
  if (deviceIndex / DEVICES_PER_PAGE != m_nPage) return 0;
  // Device d sits on page d / DEVICES_PER_PAGE at row d % DEVICES_PER_PAGE; an unknown index
  // returns -1.
  m_List.SetItemText(deviceIndex % DEVICES_PER_PAGE, 1, device->Name);
  return 0;
}

void COrvoDeviceManagerDlg::ProbeVisibleDevices() { ::ProbeVisibleDevices(m_ppDeviceList, m_nPage, m_hWnd); }

void COrvoDeviceManagerDlg::OnTimer(UINT_PTR id) {
  // Only the probe timer is served.
  if (id == PROBE_TIMER_ID) ProbeVisibleDevices();
}

LRESULT COrvoDeviceManagerDlg::OnProbeResult(WPARAM wParam, LPARAM lParam) {
  const int index = ApplyProbeResult(m_ppDeviceList, m_nPage, wParam, lParam);
  // A negative index from ApplyProbeResult means there is no row to rewrite.
  if (index >= 0) UpdateDeviceRow(index);
  return 0;
}

BOOL COrvoDeviceManagerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The page buttons are matched here by id range and BN_CLICKED, since the message map holds no
  // range entry.
  if (id >= IDC_PAGE_FIRST && id <= IDC_PAGE_LAST && HIWORD(wParam) == BN_CLICKED) {
    OnPageButton(id);
    return TRUE;
  }
  // IDOK, the arrow and Add lead nowhere.
  if (id == IDOK || id == IDC_ARROW || id == IDC_ADD_DEVICE) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

void COrvoDeviceManagerDlg::OnPageButton(UINT id) {
  // The page is the button's offset from IDC_PAGE_FIRST, and clicking the current page does
  // nothing.
  const int page = static_cast<int>(id) - IDC_PAGE_FIRST;
  if (page == m_nPage) return;
  m_nPage = page;
  FillDeviceList();
}

void COrvoDeviceManagerDlg::SelectFirstPage() {
  // The layout is redone because the count may have changed. Then page 0 is selected, only the
  // first button is checked and the rows are refilled.
  LayoutPageButtons();
  m_nPage = 0;
  for (int i = 0; i < 10; ++i) m_PageButtons[i].SetCheck(i == 0 ? 1 : 0);
  FillDeviceList();
}

LRESULT COrvoDeviceManagerDlg::OnNotify(WPARAM, LPARAM lParam) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  // Any other notification gets 0.
  if (header->idFrom != IDC_DEVICE_LIST || header->code != NM_CUSTOMDRAW) return 0;
  return OnCustomDrawList(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
}

LRESULT COrvoDeviceManagerDlg::OnCustomDrawList(NMLVCUSTOMDRAW* draw) {
  switch (draw->nmcd.dwDrawStage) {
    // Asking for item and then subitem notices lets each cell get its row colour.
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      draw->clrText = RGB(0, 0, 0);
      // An odd dwItemSpec gets grey, so row 0 is white, row 1 grey and row 2 white again.
      // CDRF_NEWFONT makes the control use the changed colours.
      draw->clrTextBk = (draw->nmcd.dwItemSpec % 2) ? kOddRow : kEvenRow;
      return CDRF_NEWFONT;
    default:
      return CDRF_DODEFAULT;
  }
}

LRESULT COrvoDeviceManagerDlg::OnCtlColor(WPARAM, LPARAM) {
  // Statics, buttons and the dialog are all painted with the background brush.
  return reinterpret_cast<LRESULT>(m_BackgroundBrush.GetSafeHandle());
}

std::vector<int> COrvoDeviceManagerDlg::ChosenDevices() const {
  std::vector<bool> checked;
  for (int row = 0; row < m_List.GetItemCount(); ++row) {
    // A row counts as checked when its state image is not the unchecked one.
    checked.push_back((m_List.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) != 1);
  }
  // ChosenDeviceIndexes maps the page's rows to list indexes and is also given m_bAllRows.
  return ChosenDeviceIndexes(m_nPage, m_List.GetItemCount(), checked, m_bAllRows);
}

void COrvoDeviceManagerDlg::ShowMessage(const CString& text) { MessageBoxW(m_hWnd, text, m_strCaption, MB_OK); }

void COrvoDeviceManagerDlg::OnViewSelected() {
  // Only the checked rows count here; none checked shows a message and sends nothing.
  m_bAllRows = false;
  const std::vector<int> chosen = ChosenDevices();
  if (chosen.empty()) {
    ShowMessage(App().m_texts.selectCamera);
    return;
  }
  LookUpFor(chosen);
}

void COrvoDeviceManagerDlg::OnViewAll() {
  m_bAllRows = true;
  // An empty page does nothing, without a message.
  if (m_List.GetItemCount() == 0) return;
  LookUpFor(ChosenDevices());
}

void COrvoDeviceManagerDlg::LookUpFor(const std::vector<int>& chosen) {
  // Each request gets its own tag, so an answer finds exactly the nodes chosen for it.
  const int tag = ++m_nLastLookupTag;
  std::vector<const DeviceRecord*>& kept = m_Chosen[tag];
  // Node pointers are kept rather than indexes, because indexes shift when devices are deleted.
  for (const int index : chosen) kept.push_back(DeviceAt(m_ppDeviceList, index));
  ShowLoading(App().m_texts.loading);
  SendDeviceLookupRequest(m_hWnd, App().m_strSessionId, App().m_strLanguageCode, tag);
}

// Each tag is taken once: its nodes move out and the entry is erased, and an unknown tag gives an
// empty list.
std::vector<const DeviceRecord*> COrvoDeviceManagerDlg::TakeChosen(int tag) {
  const auto entry = m_Chosen.find(tag);
  if (entry == m_Chosen.end()) return {};
  std::vector<const DeviceRecord*> chosen = std::move(entry->second);
  m_Chosen.erase(entry);
  return chosen;
}

LRESULT COrvoDeviceManagerDlg::OnApiResult(WPARAM wParam, LPARAM lParam) {
  // Every lookup's answer, whatever it brings, ends its view's choice.
  const auto* result = reinterpret_cast<const ApiResult*>(wParam);
  // The entry is taken before any branch, so it is removed even when the answer is dropped. A null
  // result gives no nodes.
  const std::vector<const DeviceRecord*> chosen =
      lParam == API_DEVICE_LOOKUP && result ? TakeChosen(result->tag) : std::vector<const DeviceRecord*>();
  if ((m_bClosing || m_bAskingSignOut) && lParam == API_DEVICE_LOOKUP) {
    // The sign-out is asked or under way and its players are closed: a
    // lookup that answers now, or fails, must neither start a player for an
    // operator who is leaving nor end the window before the sign-out's
    // answer. Under the question its "Loading info..." goes; an operator
    // who stays asks for the view again.
    FreeApiResult(reinterpret_cast<ApiResult*>(wParam));
    // While only the question is open, the lookup's popup goes; during a sign-out the sign-out's
    // popup stays.
    if (!m_bClosing) CloseLoading();
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kInfo, L"Orvo Device Manager",
                             L"a device lookup that answered during the sign-out is dropped");
    return 0;
  }
  // Every answer that goes on closes the popup first.
  CloseLoading();
  orvo::devmgr::DeviceListAction action =
      orvo::devmgr::TakeDeviceListResult(reinterpret_cast<ApiResult*>(wParam), lParam, App().m_texts);
  using Kind = orvo::devmgr::DeviceListAction::Kind;
  switch (action.kind) {
    case Kind::FailedThenClose:
      ShowMessage(action.message);
      // The posted close goes through OnClose, which asks its question unless a sign-out is under
      // way.
      PostMessage(WM_CLOSE);
      break;
    case Kind::Launch: {
      // Nodes that have left the list since the view was asked are dropped, and the rest become
      // current indexes.
      const std::vector<int> kept = IndexesOfListedDevices(m_ppDeviceList, chosen);
      if (kept.empty()) {
        // The chosen devices left the list since the view was asked (an
        // earlier answer's list was taken, or they were deleted): the
        // operator chooses again.
        orvo::platform::DiagLine(orvo::platform::DiagLevel::kInfo, L"Orvo Device Manager",
                                 L"the devices chosen for a view are no longer listed; no player starts");
      } else if (action.parsed) {
        // A parsed fresh list is merged in; otherwise the player starts from the window's own
        // list.
        MergeAndLaunch(&action.fresh, kept);
      } else {
        LaunchFromCurrentList(kept);
      }
      // MergeAndLaunch sets the head to null when it adopts the list, so the window's nodes are
      // not freed here.
      ClearDeviceList(&action.fresh);
      break;
    }
    case Kind::SignedOut:
      // The flag stops OnEndSession from signing out a second time.
      m_bSignedOut = true;
      if (action.showMessage) ShowMessage(action.message);
      PostMessage(WM_CLOSE);
      break;
    case Kind::Ignore:
      break;
  }
  return 0;
}

void COrvoDeviceManagerDlg::LaunchFromCurrentList(const std::vector<int>& kept) {
  LaunchPlayer(CamerasOfChosenDevices(m_ppDeviceList, kept), App().m_strLanguageCode, m_strProgramFolder);
}

int COrvoDeviceManagerDlg::MergeAndLaunch(DeviceRecord** fresh, const std::vector<int>& kept) {
  const MergeOutcome outcome = MergeChosenDevices(m_ppDeviceList, fresh, kept);
  // Rows are rewritten even when the operator then declines.
  for (const int index : outcome.updatedRows) UpdateDeviceRow(index);
  if (outcome.listChanged) {
    // Answering No returns -1 with nothing launched, and the caller frees the fresh list.
    if (MessageBoxW(m_hWnd, App().m_texts.cameraListChanged, m_strCaption, MB_YESNO) != IDYES) return -1;
    // The fresh list becomes the window's; the operator chooses again.
    ClearDeviceList(m_ppDeviceList);
    *m_ppDeviceList = *fresh;
    *fresh = nullptr;
    // The kept nodes of every view still waiting are freed; a new node may
    // take a freed one's place.
    m_Chosen.clear();
    SelectFirstPage();
    return 0;
  }
  // With the list unchanged, the merged cameras are launched.
  LaunchPlayer(outcome.cameras, App().m_strLanguageCode, m_strProgramFolder);
  return 0;
}

BOOL COrvoDeviceManagerDlg::PreTranslateMessage(MSG* msg) {
  // Enter and Escape belong to the focused control.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return FALSE;
  return CDialog::PreTranslateMessage(msg);
}

// Enter and Escape are swallowed and both handlers are empty, so only WM_CLOSE ends the window.
void COrvoDeviceManagerDlg::OnOK() {}
void COrvoDeviceManagerDlg::OnCancel() {}

void COrvoDeviceManagerDlg::OnClose() {
  // This is the second pass, after the sign-out has answered or at the immediate sign-out.
  if (m_bClosing) {
    EndDialog(IDCANCEL);
    return;
  }
  // The question's loop serves the answers of requests still running.
  m_bAskingSignOut = true;
  const int answer = MessageBoxW(m_hWnd, App().m_texts.signOutQuestion, m_strCaption, MB_YESNO);
  m_bAskingSignOut = false;
  // Answering No leaves everything as it was.
  if (answer != IDYES) return;
  // Players are closed before the request, and m_bClosing is set before sending so that the answer
  // ends the dialog.
  CloseRunningPlayers();
  ShowLoading(App().m_texts.signingOut);
  m_bClosing = true;
  SendSignOutRequest(m_hWnd, App().m_strSessionId, App().m_strLanguageCode);
}

void COrvoDeviceManagerDlg::OnEndSession(BOOL ending) {
  // Only a session that is really ending and not yet signed out is handled.
  if (!ending || m_bSignedOut) return;
  // The same end as a close, without the question: the players this
  // session started go first. A sign-out already under way may be cut off
  // as the program's workers stop, so this one is made here and waited for
  // in any case.
  CloseRunningPlayers();
  m_bClosing = true;
  SignOutNow(App().m_strSessionId, App().m_strLanguageCode);
  m_bSignedOut = true;
}

void COrvoDeviceManagerDlg::OnDestroy() {
  // The timer stops so that no probe runs after the window has gone.
  KillTimer(PROBE_TIMER_ID);
  CloseLoading();
}

void COrvoDeviceManagerDlg::OnLButtonDown(UINT, CPoint) { BeginWindowDrag(m_hWnd); }

LRESULT COrvoDeviceManagerDlg::OnMove(WPARAM, LPARAM) {
  m_Loading.Recentre();
  return 0;
}

void COrvoDeviceManagerDlg::ShowLoading(const CString& text) { m_Loading.Show(this, text); }

void COrvoDeviceManagerDlg::CloseLoading() { m_Loading.Close(); }

LRESULT COrvoDeviceManagerDlg::OnCopyData(WPARAM, LPARAM lParam) {
  const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  // The report reaches the device form only while one is open; otherwise 0 is returned.
  return m_pDeviceForm ? m_pDeviceForm->TakeSearchToolReport(copy, m_ppDeviceList) : 0;
}

void COrvoDeviceManagerDlg::SaveCameraSections(int count, int flags) {
  ::SaveCameraSections(m_strSettingsPath, m_ppDeviceList, count, flags, m_strSectionKey1, m_strSectionKey2);
}

void COrvoDeviceManagerDlg::OnModifyDevice() {
  // Exactly one checked row is needed, and m_bAllRows is cleared so that only checked rows count.
  if (CountDevices(m_ppDeviceList) == 0) return;
  m_bAllRows = false;
  const std::vector<int> chosen = ChosenDevices();
  if (chosen.empty()) {
    AfxMessageBox(IDS_SELECT_DEVICE);
    return;
  }
  if (chosen.size() > 1) {
    AfxMessageBox(IDS_SELECT_ONE_DEVICE);
    return;
  }
  if (DeviceRecord* device = DeviceAt(m_ppDeviceList, chosen.front())) EditDevice(device, chosen.front());
}

void COrvoDeviceManagerDlg::EditDevice(DeviceRecord* device, int deviceIndex) {
  CRegisterDeviceDlg form(this, m_strProgramFolder);
  form.m_Values = DeviceFormFromRecord(*device);
  // The pointer is set only during DoModal, whose message loop lets OnCopyData pass search-tool
  // reports to the form.
  m_pDeviceForm = &form;
  const INT_PTR result = form.DoModal();
  m_pDeviceForm = nullptr;
  if (result != IDOK) return;
  // The device may have gone while the form was open.
  if (DeviceIndexOf(m_ppDeviceList, device) < 0) return;
  ApplyDeviceForm(form.m_Values, *device);
  // The sections are rewritten for the current count, keeping the old ones, and the device's row
  // is refreshed.
  SaveCameraSections(CountDevices(m_ppDeviceList), SECTIONS_KEEP_OLD);
  UpdateDeviceRow(deviceIndex);
}

void COrvoDeviceManagerDlg::OnDeleteDevice() {
  // The count before deletion is what SaveCameraSections gets with SECTIONS_DELETE_OLD.
  const int before = CountDevices(m_ppDeviceList);
  if (before == 0) return;
  m_bAllRows = false;
  const std::vector<int> chosen = ChosenDevices();
  if (chosen.empty()) {
    AfxMessageBox(IDS_SELECT_DEVICE);
    return;
  }
  if (AfxMessageBox(IDS_DELETE_QUESTION, MB_YESNO) != IDYES) return;
  // Last to first, each chosen node itself (not the first of its name).
  std::vector<DeviceRecord*> doomed;
  // All pointers are collected before any removal, because each removal shifts the indexes after
  // it.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) doomed.push_back(DeviceAt(m_ppDeviceList, *it));
  for (DeviceRecord* device : doomed) {
    // A null pointer from DeviceAt is skipped.
    if (!device) continue;
    // A view asked before keeps its other devices, and must not meet a
    // later node in this one's place.
    for (auto& entry : m_Chosen) {
      std::vector<const DeviceRecord*>& kept = entry.second;
      kept.erase(std::remove(kept.begin(), kept.end(), device), kept.end());
    }
    // The node leaves the list only after every waiting view has dropped it.
    RemoveDevice(m_ppDeviceList, device);
  }
  SaveCameraSections(before, SECTIONS_DELETE_OLD);
  // The list is shown again from page 1.
  SelectFirstPage();
}
