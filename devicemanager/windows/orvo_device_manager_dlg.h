// COrvoDeviceManagerDlg: the device manager's main window after the
// sign-in: the operator's devices sixteen to a page with check boxes, the
// reachability probe every ten seconds, the two view commands that look
// the devices up again and start the player, and the closing that closes
// the players and signs out.
#pragma once

#include <map>
#include <vector>

#include "common/hover_button.h"
#include "devicemanager/devices/records/device_form.h"
#include "devicemanager/devices/records/device_record.h"
#include "devicemanager/windows/check_list_ctrl.h"
#include "devicemanager/windows/loading_bar_dlg.h"
#include "platform/ui/controls/check_button.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/dialog.h"

class CRegisterDeviceDlg;

constexpr int IDC_DEVICE_LIST = 1002;
constexpr int IDC_VIEW_SELECTED = 1003;
constexpr int IDC_VIEW_ALL = 1004;
constexpr int IDC_ARROW = 1010;
constexpr int IDC_ADD_DEVICE = 1012;
constexpr int IDC_MODIFY_DEVICE = 1013;
constexpr int IDC_DELETE_DEVICE = 1014;
constexpr int IDC_LIST_BANNER = 1038;
constexpr int IDC_PAGE_FIRST = 1039;
constexpr int IDC_PAGE_LAST = 1048;
constexpr int IDC_DEVICE_GROUP = 1060;

class COrvoDeviceManagerDlg : public CDialog {
 public:
  COrvoDeviceManagerDlg(const CString& settingsPath, const CString& programFolder);
  ~COrvoDeviceManagerDlg() override;

  BOOL OnInitDialog() override;
  // Fills the list from the lookup reply the sign-in dialog kept; -1 when
  // it is not JSON.
  int LoadDeviceList(const CString& reply);
  // Builds a node from the 21 texts (AppendDeviceToList) and appends it to
  // the window's list.
  DeviceRecord* AppendDevice(const DeviceTexts& texts);
  // When the reply kept at start does not parse, the window opens only to
  // say so and sign out.
  void SignOutAtOnce() { m_bSignOutAtOnce = true; }

  void FillDeviceList();
  int UpdateDeviceRow(int deviceIndex);
  void LayoutPageButtons();
  void ProbeVisibleDevices();
  void ShowLoading(const CString& text);
  void CloseLoading();
  void OnViewSelected();
  void OnViewAll();
  void OnModifyDevice();
  void OnDeleteDevice();
  void OnPageButton(UINT id);
  // Both start the devices at `kept` (indexes into the list).
  void LaunchFromCurrentList(const std::vector<int>& kept);
  int MergeAndLaunch(DeviceRecord** fresh, const std::vector<int>& kept);

  // For the window's tests and pictures.
  DeviceRecord** Devices() const { return m_ppDeviceList; }
  int Page() const { return m_nPage; }
  CCheckListCtrl& List() { return m_List; }
  CCheckButton& PageButton(int index) { return m_PageButtons[index]; }
  CLoadingBarDlg* Loading() const { return m_Loading.get(); }
  CRegisterDeviceDlg* OpenDeviceForm() const { return m_pDeviceForm; }
  bool Closing() const { return m_bClosing; }

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnApiResult(WPARAM wParam, LPARAM lParam);
  LRESULT OnProbeResult(WPARAM wParam, LPARAM lParam);
  LRESULT OnCopyData(WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(WPARAM wParam, LPARAM lParam);
  // Row colours of the device list: black text, odd rows grey, even rows
  // white.
  LRESULT OnCustomDrawList(NMLVCUSTOMDRAW* draw);
  LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
  LRESULT OnMove(WPARAM, LPARAM);
  void OnTimer(UINT_PTR id);
  void OnClose();
  // The program ends now (a signal, the end of the session or display):
  // signs out without asking, unless the sign-out's answer already came.
  void OnEndSession(BOOL ending);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateControls();
  std::vector<int> ChosenDevices() const;
  // Keeps the chosen devices under a new tag and asks the service for the
  // fresh list with that tag.
  void LookUpFor(const std::vector<int>& chosen);
  // Takes the devices kept for the lookup of `tag` out of the window.
  std::vector<const DeviceRecord*> TakeChosen(int tag);
  void ShowMessage(const CString& text);
  void SelectFirstPage();
  void SaveCameraSections(int count, int flags);
  void EditDevice(DeviceRecord* device, int deviceIndex);

  HICON m_hIcon;
  DeviceRecord** m_ppDeviceList;
  CBrush m_BackgroundBrush;
  int m_nPage = 0;
  CCheckListCtrl m_List;
  CHoverButton m_ArrowButton;
  CString m_strSettingsPath;
  CString m_strProgramFolder;
  // The device sections' key texts: the sign-in key texts of the settings.
  CString m_strSectionKey1;
  CString m_strSectionKey2;
  CRegisterDeviceDlg* m_pDeviceForm = nullptr;
  LoadingPopup m_Loading;
  CString m_strCaption;
  bool m_bClosing = false;
  bool m_bAskingSignOut = false;  // the sign-out question is open
  bool m_bSignedOut = false;      // the sign-out request's answer arrived
  CFont m_Font;
  bool m_bAllRows = false;
  // The devices chosen when a view was asked, by the tag of its lookup. The
  // answer comes at least 1.5 s later and the window stays usable
  // meanwhile, so the page and the check marks may have changed and more
  // views may be asked: each answer starts its own view's devices. Answers
  // come from separate threads and may cross, hence a tag, not an order.
  std::map<int, std::vector<const DeviceRecord*>> m_Chosen;
  int m_nLastLookupTag = 0;
  bool m_bSignOutAtOnce = false;

  CButton m_ViewSelected;
  CButton m_ViewAll;
  CTextStatic m_Banner;
  CCheckButton m_PageButtons[10];
  CButton m_AddButton;
  CButton m_ModifyButton;
  CButton m_DeleteButton;
  CCheckButton m_DeviceGroup;
};
