// The program's export window for the playback page: CMakeAviDlg, made on
// the first press of the page's export button and kept until the page goes
// (closing it only hides it; the next press shows it again). When an export
// starts, the dialog asks the page for its search data and this hook hands
// it over as an ExportPreparation.
//
// Threads: the page calls every operation on its UI thread. The page owns
// the hook (CPlaybackDlg::SetExport) and the hook owns the dialog; the
// dialog's own destruction waits for its export thread.
#pragma once

#include <memory>

#include "player/playback/make_avi_dlg.h"
#include "player/playback/playback_export.h"

class MakeAviExport : public PlaybackExport {
 public:
  MakeAviExport();
  ~MakeAviExport() override;

  void Open(CPlaybackDlg& page) override;
  void Prepare(CPlaybackDlg& page) override;
  bool IsIdle() override;
  void SetStartTime(const SYSTEMTIME& start) override;

  // The dialog once made, else null.
  CMakeAviDlg* Dialog() const { return dialog_.get(); }

  // What an export takes from the page: the chosen camera, how it is
  // reached, its credentials and recorder kind, the day's index, the view's
  // frame size and the configured frame rate.
  static std::unique_ptr<ExportPreparation> PreparationOf(const CPlaybackDlg& page);

 private:
  std::unique_ptr<CMakeAviDlg> dialog_;
};
