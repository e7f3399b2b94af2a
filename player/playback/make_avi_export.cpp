#include "player/playback/make_avi_export.h"

#include "platform/base/diagnostics.h"
#include "player/playback/playback_dlg.h"
#include "player/resources/resource.h"

namespace {

// Places `dialog` over the middle of `page`, keeping its size.
void CentreOver(CWnd& dialog, const CWnd& page) {
  CRect pageRect;
  CRect dialogRect;
  page.GetWindowRect(pageRect);
  dialog.GetWindowRect(dialogRect);
  const int x = pageRect.left + (pageRect.Width() - dialogRect.Width()) / 2;
  const int y = pageRect.top + (pageRect.Height() - dialogRect.Height()) / 2;
  dialog.MoveWindow(x, y, dialogRect.Width(), dialogRect.Height());
}

}  // namespace

MakeAviExport::MakeAviExport() = default;
MakeAviExport::~MakeAviExport() = default;

std::unique_ptr<ExportPreparation> MakeAviExport::PreparationOf(const CPlaybackDlg& page) {
  // On the heap: the day's index is large.
  auto preparation = std::make_unique<ExportPreparation>();
  const CPlaybackSearch& search = page.Search();
  preparation->host = search.HostText();
  preparation->user = search.User();
  preparation->password = search.Password();
  preparation->cgi = search.CgiName();
  preparation->recorderKind = search.RecorderKind();
  preparation->caption = search.Camera().Name;
  preparation->frameRate = search.FrameRate();
  preparation->camera = search.Camera();
  preparation->block = search.Block();
  if (PlaybackView* view = page.View()) view->GetFrameSize(preparation->width, preparation->height);
  return preparation;
}

void MakeAviExport::Open(CPlaybackDlg& page) {
  if (dialog_) {
    if (dialog_->IsWindowVisible()) return;
    // Shown again, it starts from what the page shows now, not from the day
    // it showed when it was closed.
    if (!dialog_->IsRunning()) {
      SYSTEMTIME start;
      page.ExportStart(start);
      dialog_->SetStartTime(start);
    }
    dialog_->ShowWindow(SW_SHOW);
    return;
  }
  auto dialog = std::make_unique<CMakeAviDlg>(&page);
  dialog->SetOwnerWindow(page.GetSafeHwnd());
  if (!dialog->Create(IDD_MAKE_AVI_DIALOG, &page)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Playback page",
                             L"the export window cannot be created");
    return;
  }
  // The camera and the day come when an export starts (Prepare).
  dialog->SetStartTime(page.Selected());
  CentreOver(*dialog, page);
  dialog->ShowWindow(SW_SHOW);
  dialog_ = std::move(dialog);
}

void MakeAviExport::Prepare(CPlaybackDlg& page) {
  if (dialog_) dialog_->Prepare(*PreparationOf(page));
}

bool MakeAviExport::IsIdle() { return dialog_ && !dialog_->IsRunning(); }

void MakeAviExport::SetStartTime(const SYSTEMTIME& start) {
  if (dialog_) dialog_->SetStartTime(start);
}
