/*
 * Builds the add/modify device form in code and moves values between its controls and m_Values.
 * ShowValues and ReadControls are the two directions of that copy. ShowConnectControls switches
 * the fields between connecting to the device itself and connecting through a streaming server.
 * The form ends with IDOK only once CheckDeviceForm finds no problem. The search tool is started
 * from here, and its report comes back through TakeSearchToolReport, called by the window that
 * receives it.
 */
#include "devicemanager/windows/register_device_dlg.h"

#include <cerrno>
#include <cstring>

#include "devicemanager/programs/parsers/search_tool_report.h"
#include "devicemanager/resources/resource.h"
#include "devicemanager/settings/device_manager_app_settings.h"
#include "devicemanager/storage/env_settings.h"
#include "platform/base/resources.h"
#include "platform/base/textconv.h"
#include "platform/sys/ipc/window_ipc.h"
#include "platform/sys/spawn.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/message_box.h"

// Both connection radio buttons share one handler, which reads the choice back from the controls;
// static, edit and button colours share one handler too.
BEGIN_MESSAGE_MAP(CRegisterDeviceDlg, CDialog)
ON_BN_CLICKED(IDC_DEVICE_SAVE, &CRegisterDeviceDlg::OnSave)
ON_BN_CLICKED(IDC_DEVICE_SEARCH, &CRegisterDeviceDlg::OnSearch)
ON_BN_CLICKED(IDC_CONNECT_DEVICE, &CRegisterDeviceDlg::OnConnectChoice)
ON_BN_CLICKED(IDC_CONNECT_SERVER, &CRegisterDeviceDlg::OnConnectChoice)
ON_MESSAGE(WM_CTLCOLORSTATIC, &CRegisterDeviceDlg::OnCtlColor)
ON_MESSAGE(WM_CTLCOLOREDIT, &CRegisterDeviceDlg::OnCtlColor)
ON_MESSAGE(WM_CTLCOLORBTN, &CRegisterDeviceDlg::OnCtlColor)
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// The edit control of this layer draws no border of its own, and on the
// form's white face a field would not show where it is: the form draws
// each shown field's frame around it.
constexpr COLORREF kFieldFrame = RGB(122, 122, 122);
}  // namespace

// An open window of the tool counts as success, so a second click starts no second copy.
bool StartSearchTool(const CString& programFolder) {
  if (!orvo::ipc::FindWindows(L"Kembrall", nullptr).empty()) return true;
  // Nothing waits for the tool; the spawner reaps it.
  const std::string path = orvo::platform::WideToNarrow(programFolder.str()) + "Kembrall";
  if (orvo::sys::SpawnDetached({path}) < 0) {
    CString line;
    // The warning names the path and the text of errno.
    line.Format(L"the search tool cannot be started, %s, %s", orvo::platform::NarrowToWide(path).c_str(),
                orvo::platform::NarrowToWide(std::strerror(errno)).c_str());
    orvo::devmgr::DeviceManagerWarning(line);
    return false;
  }
  return true;
}

CRegisterDeviceDlg::CRegisterDeviceDlg(CWnd* parent, const CString& programFolder)
    : CDialog(IDD_REGISTER_DEVICE, parent), m_strProgramFolder(programFolder) {
  // One white brush, made here, is returned for every control and lives as long as the dialog.
  m_WhiteBrush.CreateSolidBrush(RGB(255, 255, 255));
}

void CRegisterDeviceDlg::CreateControls() {
  struct Field {
    CEdit* edit;
    int id;
    DWORD style;
    int limit;
    int y;
    const wchar_t* label;
    int labelId;
  };
  // Per field: edit, id, extra style, text limit (0 for none), top y, label and label id. The rows
  // at y 84 and 114 each hold a device field and a server field, of which ShowConnectControls
  // shows one.
  const Field fields[] = {
      {&m_Name, IDC_DEVICE_NAME, 0, 64, 12, L"Name:", 0xFFFF},
      {&m_Address, IDC_DEVICE_ADDRESS, 0, 64, 84, L"Address:", 0xFFFF},
      {&m_WebPort, IDC_WEB_PORT, ES_NUMBER, 5, 114, L"HTTP Port:", IDC_WEB_PORT_LABEL},
      {&m_RtspPort, IDC_RTSP_PORT, ES_NUMBER, 5, 144, L"RTSP Port:", IDC_RTSP_PORT_LABEL},
      {&m_ServerAddress, IDC_SERVER_ADDRESS, 0, 0, 84, L"Address:", 0xFFFF},
      {&m_Mac, IDC_MAC_ADDRESS, 0, 12, 114, L"MAC Address:", IDC_MAC_LABEL},
      {&m_Id, IDC_DEVICE_ID, 0, 32, 184, L"ID:", 0xFFFF},
      {&m_Password, IDC_DEVICE_PASSWORD, ES_PASSWORD, 32, 214, L"Password:", 0xFFFF},
  };
  int label = 0;
  int field = 0;
  for (const Field& f : fields) {
    // The frame is 180x24 at x 110, and the edit sits one pixel inside it. For y 12, the frame is
    // (110,12)-(290,36) and the edit (111,13)-(289,35), so OnPaint's fill shows as a 1-pixel
    // border.
    CRect frame(110, f.y, 290, f.y + 24);
    m_FieldFrames[field++] = {f.edit, frame};
    frame.DeflateRect(1, 1);
    f.edit->Create(f.style | ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, frame, this,
                   static_cast<UINT>(f.id));
    if (f.limit > 0) f.edit->LimitText(f.limit);
    m_Labels[label++].Create(f.label, SS_LEFT | WS_VISIBLE, CRect(12, f.y + 3, 106, f.y + 24), this,
                             static_cast<UINT>(f.labelId));
  }
  // Eight field labels plus this one and "Stream:" fill the ten label slots exactly.
  m_Labels[label++].Create(L"Connect to:", SS_LEFT | WS_VISIBLE, CRect(12, 45, 106, 66), this);
  m_ConnectDevice.Create(L"Device", BS_AUTORADIOBUTTON | WS_VISIBLE | WS_TABSTOP, CRect(110, 44, 180, 66), this,
                         IDC_CONNECT_DEVICE);
  m_ConnectServer.Create(L"Streaming Server", BS_AUTORADIOBUTTON | WS_VISIBLE | WS_TABSTOP, CRect(184, 44, 320, 66),
                         this, IDC_CONNECT_SERVER);
  m_SearchButton.Create(L"", BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, CRect(296, 84, 320, 108), this, IDC_DEVICE_SEARCH);
  m_Labels[label++].Create(L"Stream:", SS_LEFT | WS_VISIBLE, CRect(12, 249, 106, 270), this);
  m_Stream.Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_TABSTOP, CRect(110, 246, 290, 272), this, IDC_DEVICE_STREAM);
  m_Stream.AddString(L"Primary");
  m_Stream.AddString(L"Secondary");
  m_PanTilt.Create(L"Pan/Tilt", BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP, CRect(12, 284, 100, 306), this,
                   IDC_PAN_TILT);
  m_Zoom.Create(L"Zoom", BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP, CRect(110, 284, 190, 306), this, IDC_ZOOM);
  // Created disabled, so Preset's check comes only from m_Values.
  m_Preset.Create(L"Preset", BS_AUTOCHECKBOX | WS_VISIBLE | WS_DISABLED, CRect(200, 284, 290, 306), this, IDC_PRESET);
  CRect client;
  GetClientRect(&client);
  // Save and Cancel sit at the client area's bottom-right. Cancel has the id IDCANCEL, which the
  // base dialog closes on.
  m_SaveButton.Create(L"Save", WS_VISIBLE | WS_TABSTOP,
                      CRect(client.right - 180, client.bottom - 40, client.right - 96, client.bottom - 12), this,
                      IDC_DEVICE_SAVE);
  m_CancelButton.Create(L"Cancel", WS_VISIBLE | WS_TABSTOP,
                        CRect(client.right - 90, client.bottom - 40, client.right - 12, client.bottom - 12), this,
                        IDCANCEL);
}

BOOL CRegisterDeviceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetBackgroundColor(RGB(255, 255, 255));
  // The controls must exist before ShowValues writes into them.
  CreateControls();
  // An empty name picks "Add Device", so a modify needs m_Values filled before the dialog opens.
  SetWindowText(m_Values.name.IsEmpty() ? L"Add Device" : L"Modify Device");
  ShowValues();
  ShowConnectControls();
  m_SearchButton.LoadStateBitmap(IDB_SEARCH);
  m_SearchButton.SetToolTipText(L"Device Searching...");
  return TRUE;
}

void CRegisterDeviceDlg::ShowValues() {
  m_Name.SetWindowText(m_Values.name);
  m_Address.SetWindowText(m_Values.address);
  m_WebPort.SetWindowText(m_Values.webPort);
  m_RtspPort.SetWindowText(m_Values.rtspPort);
  m_Id.SetWindowText(m_Values.id);
  m_Password.SetWindowText(m_Values.password);
  // A stream text not in the list gives -1, and SetCurSel(-1) leaves nothing chosen.
  m_Stream.SetCurSel(m_Stream.FindStringExact(-1, m_Values.stream));
  // A connectTo other than 0 or 1 checks neither button.
  m_ConnectDevice.SetCheck(m_Values.connectTo == 0);
  m_ConnectServer.SetCheck(m_Values.connectTo == 1);
  m_ServerAddress.SetWindowText(m_Values.serverAddress);
  m_Mac.SetWindowText(m_Values.macAddress);
  m_PanTilt.SetCheck(m_Values.panTilt);
  m_Zoom.SetCheck(m_Values.zoom);
  m_Preset.SetCheck(m_Values.preset);
}

void CRegisterDeviceDlg::ReadControls() {
  m_Name.GetWindowText(m_Values.name);
  m_Address.GetWindowText(m_Values.address);
  m_WebPort.GetWindowText(m_Values.webPort);
  m_RtspPort.GetWindowText(m_Values.rtspPort);
  m_Id.GetWindowText(m_Values.id);
  m_Password.GetWindowText(m_Values.password);
  const int stream = m_Stream.GetCurSel();
  // With nothing chosen, the previous stream text stays in m_Values.
  if (stream >= 0) m_Stream.GetLBText(stream, m_Values.stream);
  // Anything but the server button checked counts as 0, the device.
  m_Values.connectTo = m_ConnectServer.GetCheck() ? 1 : 0;
  m_ServerAddress.GetWindowText(m_Values.serverAddress);
  m_Mac.GetWindowText(m_Values.macAddress);
  m_Values.panTilt = m_PanTilt.GetCheck();
  m_Values.zoom = m_Zoom.GetCheck();
  m_Values.preset = m_Preset.GetCheck();
}

// Server mode shows the server address and the MAC field with its label. Device mode shows the
// address, both ports with their labels and the search button.
void CRegisterDeviceDlg::ShowConnectControls() {
  const bool server = m_Values.connectTo == 1;
  for (int id : {IDC_SERVER_ADDRESS, IDC_MAC_LABEL, IDC_MAC_ADDRESS}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(server ? SW_SHOW : SW_HIDE);
  }
  for (int id :
       {IDC_DEVICE_ADDRESS, IDC_WEB_PORT_LABEL, IDC_WEB_PORT, IDC_RTSP_PORT_LABEL, IDC_RTSP_PORT, IDC_DEVICE_SEARCH}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(server ? SW_HIDE : SW_SHOW);
  }
  // The repaint removes the frames of fields just hidden and draws those of fields just shown.
  Invalidate();
}

void CRegisterDeviceDlg::OnPaint() {
  CPaintDC dc(this);
  for (const FieldFrame& f : m_FieldFrames) {
    // Only visible, created edits get a frame; the edit itself covers all but the outer pixel.
    if (f.edit && f.edit->GetSafeHwnd() && f.edit->IsWindowVisible()) dc.FillSolidRect(&f.frame, kFieldFrame);
  }
}

void CRegisterDeviceDlg::OnConnectChoice() {
  // Reads the controls first, so connectTo reflects the click before the fields are switched.
  ReadControls();
  ShowConnectControls();
}

void CRegisterDeviceDlg::OnSave() {
  ReadControls();
  const auto problem = CheckDeviceForm(m_Values);
  // With no problem the dialog closes with IDOK, and m_Values holds what was read.
  if (!problem) {
    EndDialog(IDOK);
    return;
  }
  const DeviceManagerAppSettings* app = GetDeviceManagerAppSettings();
  // The dialog stays open and shows the problem; the camera name is empty without app settings.
  // The field named by problem->focus then takes the focus.
  AfxMessageBox(DeviceFormProblemText(*problem, app ? app->m_texts.cameraName : CString()));
  if (CWnd* field = GetDlgItem(problem->focus)) field->SetFocus();
}

void CRegisterDeviceDlg::OnSearch() { StartSearchTool(m_strProgramFolder); }

LRESULT CRegisterDeviceDlg::TakeSearchToolReport(const COPYDATASTRUCT* copy, DeviceRecord* const* devices) {
  // What the operator typed so far stays.
  ReadControls();
  // A refused report leaves the controls as they were and returns 0. A taken one has ShowValues
  // redraw every control from m_Values.
  if (!TakeSearchToolDevice(copy, devices, &m_Values)) return 0;
  ShowValues();
  m_Id.SetFocus();
  return 1;
}

LRESULT CRegisterDeviceDlg::OnCtlColor(WPARAM wParam, LPARAM) {
  // Each static, edit and button draws its text transparent over the white brush, so the form's
  // face stays white.
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) dc->SetBkMode(TRANSPARENT);
  return reinterpret_cast<LRESULT>(m_WhiteBrush.GetSafeHandle());
}
