// The playback page's export dialog: the operator picks how many minutes to
// save from the selected start, and the export thread fetches that stretch
// of a video recorder's recording and writes it as an H.264 clip into the
// records folder.
//
// Threads: everything here runs on the window thread. The export thread
// (export_thread.h) shares only the ExportShared record: the running flag
// it reads, and the writer this dialog opens in OnOpenWriter and closes in
// OnExportDone after the thread ended. The playback dialog owns this dialog
// and destroys it with itself; closing only hides it.
#pragma once

#include <memory>

#include "common/hover_button.h"
#include "platform/base/thread.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/edit_control.h"
#include "platform/ui/controls/progress_control.h"
#include "platform/ui/controls/text_static.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "player/core/camera_record.h"
#include "player/playback/export_disk.h"
#include "player/playback/export_stretch.h"
#include "player/playback/export_thread.h"
#include "player/playback/ff_file_writer.h"
#include "player/playback/parsers/day_index.h"

// Control ids of the dialog.
constexpr UINT IDC_EXPORT_START_TEXT = 117;
constexpr UINT IDC_EXPORT_MINUTES = 118;
constexpr UINT IDC_EXPORT_STATUS = 116;
constexpr UINT IDC_EXPORT_PROGRESS = 200;
constexpr UINT IDC_EXPORT_START = 201;
constexpr UINT IDC_EXPORT_PERCENT = 202;
constexpr UINT IDC_EXPORT_STOP = 1005;

// What the playback dialog hands over when asked (WM_EXPORT_PREPARE, wParam
// the CMakeAviDlg*): the camera, how to reach it and the day's index.
struct ExportPreparation {
  CString host;  // "URL:Port"
  CString user;
  CString password;
  CString cgi = L"nph-2dbcmd.cgi";
  int32_t recorderKind = 2;
  CString caption;
  int width = 0;
  int height = 0;
  int frameRate = 5;  // the configured rate, used when none is measured
  CameraRecord camera;
  PlaybackSearchBlock block{};
};

class CMakeAviDlg : public CDialog {
 public:
  explicit CMakeAviDlg(CWnd* parent);
  ~CMakeAviDlg() override;

  void SetOwnerWindow(HWND owner) { ownerWindow_ = owner; }
  void SetStartTime(const SYSTEMTIME& start);
  // Called from the owner's WM_EXPORT_PREPARE handler.
  void Prepare(const ExportPreparation& preparation);

  // The state a caller (and the tests) can see.
  bool IsRunning() const { return running_; }
  int WrittenFrames() const { return writtenFrames_; }
  ExportOutcome LastOutcome() const { return lastOutcome_; }
  const CString& OutputPath() const { return outputPath_; }
  CString StatusText() const {
    CString text;
    status_.GetWindowText(text);
    return text;
  }
  // Test seam: the folder the clips go to.
  void SetRecordsFolderForTesting(const CString& folder) { recordsFolderForTesting_ = folder; }
  // Test seam: the room an export leaves on the clip's disk.
  void SetMinFreeBytesForTesting(uint64_t bytes) { minFreeBytes_ = bytes; }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnStart();
  void OnStop();

  // Draws `text` at `point` in a 16-pixel bold "Arial" over a transparent
  // background: black at (x + 3, y + 1), then white at (x + 2, y). The
  // dialog's own painting does not use it at present.
  static void DrawShadowText(CDC* dc, CPoint point, const CString& text);

 protected:
  LRESULT OnExportProgress(WPARAM wParam, LPARAM lParam);
  LRESULT OnExportDone(WPARAM wParam, LPARAM lParam);
  LRESULT OnOpenWriter(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  // Drawing (make_avi_dlg_paint.cpp).
  void OnPaint();
  LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
  LRESULT OnCtlColorEdit(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ResetControls();
  void ShowRunning(bool running);
  bool StartExportThread();
  // Creates the clip under the first free name; false when none is made.
  bool OpenNewClip(const FileWriterOpenParam& param);
  // False when the clip could not be finished.
  bool CloseWriter();
  CString RecordsFolder() const;

  HWND ownerWindow_ = nullptr;
  ExportPreparation prepared_;
  std::unique_ptr<PlaybackSearchBlock> block_;
  SYSTEMTIME start_{};
  ExportStretch stretch_;
  int chosenMinutes_ = 10;
  int writtenFrames_ = 0;
  bool running_ = false;
  ExportOutcome lastOutcome_ = EXPORT_ENDED;
  CString folder_;            // the records folder of the running export
  CString outputPath_;        // its clip: the first name tried, then the one created
  bool createdFile_ = false;  // this export created the clip file
  CString recordsFolderForTesting_;
  uint64_t minFreeBytes_ = EXPORT_MIN_FREE_BYTES;
  std::unique_ptr<FFFileWriter> writer_;
  std::shared_ptr<ExportShared> shared_;
  CWinThreadPtr thread_;
  CEdit startEdit_;
  CComboBox minutes_;
  CTextStatic percent_;
  CProgressCtrl progress_;
  CTextStatic status_;
  CHoverButton startButton_;
  CHoverButton stopButton_;
  CHoverButton closeButton_;
  // The language module's texts of the export (10400 to 10406), loaded
  // with the dialog; Text(id) reads one.
  CString texts_[7];
  const CString& Text(UINT id) const;
  CBrush panelBrush_;  // behind the percentage, the progress and the status
  CBrush editBrush_;   // behind the start time
};
