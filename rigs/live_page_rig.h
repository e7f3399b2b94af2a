// The live page as the main dialog makes it, under a recording test
// window of the main dialog's size, with a camera list of the test's own.
#pragma once

#include <memory>

#include "platform/ui/controls/window_geometry.h"
#include "player/core/camera_record.h"
#include "player/liveview/page/liveview_dlg.h"
#include "player/resources/resource.h"
#include "rigs/test_window.h"

namespace orvo::test {

struct LivePageRig {
  TestWindow main;
  CameraRecord* head = nullptr;
  std::unique_ptr<CLiveviewDlg> page;

  ~LivePageRig() {
    page.reset();
    FreeCameraList(&head);
  }
  CameraRecord* AddCamera(const wchar_t* name) {
    auto* record = new CameraRecord;
    record->Name = name;
    AppendCameraRecord(&head, record);
    return record;
  }
  // Makes the page `width` by `height` for a design of 1000 by 600.
  void Open(int width = 1000, int height = 600) {
    main.MoveWindow(0, 0, width, height);
    main.ShowWindow(SW_SHOW);
    page = std::make_unique<CLiveviewDlg>(&main);
    page->m_nPageWidth = width;
    page->m_nPageHeight = height;
    page->m_nDesignWidth = 1000;
    page->m_nDesignHeight = 600;
    page->m_ppCameraList = &head;
    page->Create(IDD_LIVEVIEW_DIALOG, &main);
  }
  CLayoutDlg& layout() const { return *page->GetLayout(); }
  CSiteDlg& cell(int i) const { return *page->GetLayout()->Cell(i); }
  CRect CellRect(int i) const { return orvo::ui::RectInParent(&cell(i)); }
  void Click(UINT controlId) { page->SendMessage(WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), 0); }
};

}  // namespace orvo::test
