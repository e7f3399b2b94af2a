// CRegisterDeviceDlg: the device form: one device edited by hand, checked
// before it is saved; the device search tool may fill it while it is open.
#pragma once

#include "common/hover_button.h"
#include "devicemanager/devices/records/device_form.h"
#include "platform/sys/ipc/window_ipc.h"
#include "platform/ui/controls/check_button.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/dialog.h"

constexpr int IDC_DEVICE_PASSWORD = 1019;
constexpr int IDC_DEVICE_STREAM = 1020;
constexpr int IDC_DEVICE_SEARCH = 1026;
constexpr int IDC_CONNECT_DEVICE = 1027;
constexpr int IDC_CONNECT_SERVER = 1028;
constexpr int IDC_WEB_PORT_LABEL = 1030;
constexpr int IDC_RTSP_PORT_LABEL = 1031;
constexpr int IDC_MAC_LABEL = 1032;
constexpr int IDC_PAN_TILT = 1033;
constexpr int IDC_ZOOM = 1034;
constexpr int IDC_PRESET = 1035;
constexpr int IDC_DEVICE_SAVE = 1011;

class CRegisterDeviceDlg : public CDialog {
 public:
  CRegisterDeviceDlg(CWnd* parent, const CString& programFolder);
  BOOL OnInitDialog() override;

  void OnSave();
  void OnSearch();
  void ShowConnectControls();
  // The search tool's report (WM_COPYDATA of the device list window): a
  // well-formed one fills name, address and ports, and the ID field takes
  // the focus. 1 when taken, else 0.
  LRESULT TakeSearchToolReport(const COPYDATASTRUCT* copy, DeviceRecord* const* devices);

  DeviceFormValues m_Values;

 protected:
  void OnConnectChoice();
  LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  void ReadControls();
  void ShowValues();

  CString m_strProgramFolder;
  CBrush m_WhiteBrush;
  CEdit m_Name, m_Address, m_WebPort, m_RtspPort, m_Id, m_Password, m_ServerAddress, m_Mac;
  CComboBox m_Stream;
  CCheckButton m_ConnectDevice, m_ConnectServer, m_PanTilt, m_Zoom, m_Preset;
  CHoverButton m_SearchButton;
  CButton m_SaveButton, m_CancelButton;
  CTextStatic m_Labels[10];
  // Each edit field with the frame drawn around it (client coordinates).
  struct FieldFrame {
    CEdit* edit = nullptr;
    CRect frame;
  };
  FieldFrame m_FieldFrames[8];
};

// Starts the device search tool "Kembrall" of the program folder (no
// arguments, no shell), unless its window is already open.
bool StartSearchTool(const CString& programFolder);
