#include "player/playback/make_avi_dlg.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "common/language_string_ids.h"
#include "platform/base/debug_output.h"
#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "platform/sys/files.h"
#include "platform/ui/controls/control_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/messages.h"
#include "player/controls/save_folders.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/playback/export_request.h"
#include "player/playback/export_stream.h"
#include "player/playback/ff_file_writer.h"
#include "player/playback/parsers/utc_time.h"
#include "player/resources/resource.h"
#include "player/video/snapshot_folder.h"

namespace {

constexpr int kDefaultMinutesEntry = 9;  // "10"
constexpr DWORD kPreviousThreadWaitMs = 2000;

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMakeAviDlg, CDialog)
ON_BN_CLICKED(IDC_EXPORT_START, &CMakeAviDlg::OnStart)
ON_BN_CLICKED(IDC_EXPORT_STOP, &CMakeAviDlg::OnStop)
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_EXPORT_PROGRESS, &CMakeAviDlg::OnExportProgress)
ON_MESSAGE(WM_EXPORT_DONE, &CMakeAviDlg::OnExportDone)
ON_MESSAGE(WM_EXPORT_OPEN_WRITER, &CMakeAviDlg::OnOpenWriter)
ON_MESSAGE(WM_CTLCOLORSTATIC, &CMakeAviDlg::OnCtlColorStatic)
ON_MESSAGE(WM_CTLCOLOREDIT, &CMakeAviDlg::OnCtlColorEdit)
END_MESSAGE_MAP()

CMakeAviDlg::CMakeAviDlg(CWnd* parent) : block_(std::make_unique<PlaybackSearchBlock>()) {
  (void)parent;
  ClearSearchBlock(*block_);
  panelBrush_.CreateSolidBrush(RGB(27, 27, 27));
  editBrush_.CreateSolidBrush(RGB(58, 58, 58));
  LanguageModuleScope language;
  for (UINT id = IDS_LANG_STOP_QUESTION; id <= IDS_LANG_MEASURING_FRAME_RATE; ++id)
    texts_[id - IDS_LANG_STOP_QUESTION].LoadString(id);
}

const CString& CMakeAviDlg::Text(UINT id) const {
  static_assert(sizeof(texts_) / sizeof(texts_[0]) == IDS_LANG_MEASURING_FRAME_RATE - IDS_LANG_STOP_QUESTION + 1);
  return texts_[id - IDS_LANG_STOP_QUESTION];
}

CMakeAviDlg::~CMakeAviDlg() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CMakeAviDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CBitmap background;
  BITMAP size{};
  if (background.LoadBitmap(IDB_EXPORT_BACKGROUND) && background.GetBitmap(&size)) {
    SetWindowPos(nullptr, 0, 0, size.bmWidth, size.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
  }
  startEdit_.Create(ES_READONLY | WS_CHILD | WS_VISIBLE, CRect(140, 80, 264, 93), this, IDC_EXPORT_START_TEXT);
  minutes_.Create(CBS_DROPDOWN | WS_CHILD | WS_VISIBLE, CRect(130, 111, 200, 128), this, IDC_EXPORT_MINUTES);
  for (int m = 1; m <= kExportMaxMinutes; m += m < 10 ? 1 : 5) {
    CString entry;
    entry.Format(L"%02d", m);
    minutes_.AddString(entry);
  }
  percent_.Create(L"0%", SS_LEFT | WS_CHILD | WS_VISIBLE, CRect(21, 158, 61, 172), this, IDC_EXPORT_PERCENT);
  progress_.Create(WS_CHILD | WS_VISIBLE, CRect(21, 173, 278, 197), this, IDC_EXPORT_PROGRESS);
  status_.Create(L"", SS_LEFT | WS_CHILD | WS_VISIBLE, CRect(21, 201, 251, 215), this, IDC_EXPORT_STATUS);
  startButton_.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(52, 237, 145, 275), this, IDC_EXPORT_START);
  startButton_.LoadStateBitmap(IDB_EXPORT_START);
  stopButton_.Create(L"", WS_CHILD | BS_OWNERDRAW, CRect(52, 237, 145, 275), this, IDC_EXPORT_STOP);
  stopButton_.LoadStateBitmap(IDB_EXPORT_STOP);
  closeButton_.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(156, 237, 249, 275), this, IDCANCEL);
  closeButton_.LoadStateBitmap(IDB_EXPORT_CLOSE);
  progress_.SetRange(0, 100);
  ResetControls();
  running_ = false;
  writtenFrames_ = 0;
  ShowRunning(false);
  return TRUE;
}

void CMakeAviDlg::SetStartTime(const SYSTEMTIME& start) {
  start_ = start;
  CString text;
  text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", start.wYear, start.wMonth, start.wDay, start.wHour, start.wMinute,
              start.wSecond);
  if (startEdit_.GetSafeHwnd()) startEdit_.SetWindowText(text);
}

void CMakeAviDlg::Prepare(const ExportPreparation& preparation) {
  prepared_ = preparation;
  *block_ = preparation.block;
}

void CMakeAviDlg::ResetControls() {
  minutes_.SetCurSel(kDefaultMinutesEntry);
  percent_.SetWindowText(L"0%");
  progress_.SetPos(0);
  status_.SetWindowText(L"");
}

void CMakeAviDlg::ShowRunning(bool running) {
  startButton_.ShowWindow(running ? SW_HIDE : SW_SHOW);
  stopButton_.ShowWindow(running ? SW_SHOW : SW_HIDE);
  closeButton_.EnableWindow(!running);
  minutes_.EnableWindow(!running);
}

void CMakeAviDlg::OnCancel() {
  ShowWindow(SW_HIDE);
  ResetControls();
}

CString CMakeAviDlg::RecordsFolder() const {
  if (!recordsFolderForTesting_.IsEmpty()) return recordsFolderForTesting_;
  return EnsureDocumentsSubfolderById(IDS_RECORD_FOLDER);
}

void CMakeAviDlg::OnStart() {
  if (running_) return;
  if (ownerWindow_) {
    // The owner hands over the camera chosen now, and nothing while it shows
    // no recording of it (no view yet): the day's index of an earlier start
    // goes first, so such a start finds no data instead of exporting the
    // camera chosen before.
    ClearSearchBlock(*block_);
    SendMessageW(ownerWindow_, WM_EXPORT_PREPARE, reinterpret_cast<WPARAM>(this), 0);
  }
  CString minutesText;
  minutes_.GetWindowText(minutesText);
  // The box is editable: a typed number counts as it is (none, or an end
  // before the start, finds no data below).
  chosenMinutes_ = TypedMinutes(minutesText);
  writtenFrames_ = 0;
  if (!ComputeStretch(block_->Table, start_, chosenMinutes_, stretch_)) {
    MessageBoxW(GetSafeHwnd(), Text(IDS_LANG_NO_DATA), LoadText(IDS_PRODUCT_NAME), MB_ICONERROR);
    return;
  }
  folder_ = RecordsFolder();
  outputPath_ = ExportFilePath(folder_, ExportFileName(prepared_.caption, start_));
  if (outputPath_.IsEmpty()) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Export", L"no records folder");
    return;
  }
  percent_.SetWindowText(L"0%");
  progress_.SetPos(0);
  status_.SetWindowText(StretchText(Text(IDS_LANG_SAVING_STRETCH), start_, stretch_));
  if (!StartExportThread()) {
    MessageBoxW(GetSafeHwnd(), Text(IDS_LANG_NO_DATA), LoadText(IDS_PRODUCT_NAME), MB_ICONERROR);
    return;
  }
  ShowRunning(true);
}

bool CMakeAviDlg::StartExportThread() {
  const CString request = BuildExportRequest(block_->Table, start_, prepared_.camera, prepared_.host, prepared_.cgi,
                                             prepared_.user, prepared_.password);
  if (request.IsEmpty()) return false;
  if (thread_ && WaitForThread(thread_, kPreviousThreadWaitMs) != WAIT_OBJECT_0) {
    // No thread is ever killed: the previous one was told to stop and is
    // waited for, since it still writes through the shared record.
    if (shared_) shared_->running = 0;
    WaitForStoppedThread(thread_);
  }
  thread_.reset();
  CloseWriter();
  shared_ = std::make_shared<ExportShared>();
  shared_->running = 1;
  auto* start = new ExportThreadStart;
  start->window = GetSafeHwnd();
  start->request = request;
  start->relay = ExportUsesRelay(prepared_.camera);
  start->relayCommands = ExportUsesRelayCommands(prepared_.camera);
  start->relayAddress = prepared_.camera.StreamingServerIP;
  start->relayPort = static_cast<int>(std::wcstol(prepared_.camera.StreamingServerPort.GetString(), nullptr, 10));
  start->user = prepared_.user;
  start->password = prepared_.password;
  start->recorderKind = prepared_.recorderKind;
  start->start = UtcSeconds(start_);
  start->lengthSeconds = StretchSeconds(stretch_);
  start->frameRate = prepared_.frameRate;
  start->folder = orvo::platform::WideToNarrow(folder_.GetString());
  start->minFreeBytes = minFreeBytes_;
  start->shared = shared_;
  running_ = true;
  thread_ = AfxBeginThread(ExportThread, start);
  if (!thread_) {
    delete start;
    running_ = false;
    return false;
  }
  return true;
}

LRESULT CMakeAviDlg::OnOpenWriter(WPARAM wParam, LPARAM) {
  auto* rate = reinterpret_cast<double*>(wParam);
  const double frameRate = rate ? *rate : 0.0;
  delete rate;
  CloseWriter();
  FileWriterOpenParam param;
  param.VideoCodecId = kVideoCodecH264;
  param.Width = prepared_.width;
  param.Height = prepared_.height;
  param.TimeBaseNum = 1;
  param.TimeBaseDen = ExportClipRate(frameRate, prepared_.frameRate);
  // Without a writer the export thread ends with EXPORT_FILE_NOT_CREATED.
  if (OpenNewClip(param) && shared_) shared_->writer = writer_.get();
  return 0;
}

bool CMakeAviDlg::OpenNewClip(const FileWriterOpenParam& param) {
  // An earlier clip of the same camera and start keeps its name: this one
  // takes " (2)", " (3)"... before ".avi".
  for (int number = 1; number <= kMaxClipNumber; ++number) {
    const CString path = ExportFilePath(folder_, ExportFileName(prepared_.caption, start_, number));
    if (path.IsEmpty()) break;
    auto writer = std::make_unique<FFFileWriter>();
    const int result = writer->OpenNew(orvo::platform::WideToNarrow(path.GetString()).c_str(), param);
    if (result == FILE_WRITER_NAME_TAKEN) continue;
    if (result != 0) break;
    writer_ = std::move(writer);
    outputPath_ = path;
    createdFile_ = true;
    return true;
  }
  orvo::platform::DiagLine(orvo::platform::DiagLevel::kError, L"Export", L"the clip file cannot be created");
  return false;
}

LRESULT CMakeAviDlg::OnExportProgress(WPARAM wParam, LPARAM) {
  if (prepared_.recorderKind != 2) return 0;
  ++writtenFrames_;  // every frame written, whatever its codec kind
  const int percent = stretch_.totalFrames > 0 ? std::min(100, writtenFrames_ * 100 / stretch_.totalFrames) : 0;
  (void)wParam;
  progress_.SetPos(percent);
  CString text;
  text.Format(L"%d%%", percent);
  percent_.SetWindowText(text);
  return 0;
}

bool CMakeAviDlg::CloseWriter() {
  if (shared_) shared_->writer = nullptr;
  if (!writer_) return true;
  const bool finished = writer_->Close() == 0;
  writer_.reset();
  return finished;
}

LRESULT CMakeAviDlg::OnExportDone(WPARAM wParam, LPARAM) {
  lastOutcome_ = static_cast<ExportOutcome>(wParam);
  // The thread posts this as its last act: once it ended, nothing writes.
  WaitForStoppedThread(thread_);
  thread_.reset();
  running_ = false;
  if (!CloseWriter() && !ExportClipAbandoned(lastOutcome_)) lastOutcome_ = EXPORT_WRITE_FAILED;
  const bool fileFailed = ExportClipAbandoned(lastOutcome_);
  const bool written = writtenFrames_ > 0 && !fileFailed;
  UINT text = written ? IDS_LANG_DONE : IDS_LANG_FAILED_TRY_AGAIN;
  if (lastOutcome_ == EXPORT_FILE_NOT_CREATED) text = IDS_LANG_CANNOT_CREATE_FILE;
  status_.SetWindowText(Text(text));
  if (fileFailed) {
    // Nothing was saved: no percentage claims otherwise.
    progress_.SetPos(0);
    percent_.SetWindowText(L"0%");
  }
  // A clip this export created without a frame in it, cut short by a failed
  // write, the disk's end or a recorder that kept sending, does not stay
  // behind; files of earlier exports are never touched (the clip was
  // created under a free name).
  if (!written && createdFile_) DeleteFileW(outputPath_);
  createdFile_ = false;
  ShowRunning(false);
  if (written) ShowSnapshotFolder(folder_);
  return 0;
}

void CMakeAviDlg::OnStop() {
  if (MessageBoxW(GetSafeHwnd(), Text(IDS_LANG_STOP_QUESTION), LoadText(IDS_PRODUCT_NAME),
                  MB_YESNO | MB_ICONQUESTION) == IDYES) {
    if (shared_) shared_->running = 0;
  }
}

void CMakeAviDlg::OnDestroy() {
  if (thread_) {
    if (shared_) shared_->running = 0;
    WaitForStoppedThread(thread_);
    thread_.reset();
  }
  // The thread's WM_EXPORT_DONE goes with the window, so a clip this export
  // created and could not finish (a write or the last flush failed: a full
  // disk) is removed here, as OnExportDone removes it; a whole clip stays.
  if (!CloseWriter() && createdFile_) {
    DeleteFileW(outputPath_);
    const CString line =
        L"Export: the clip \"" + outputPath_ + L"\" could not be finished when the export window closed; it is removed";
    OutputDebugStringW(line);
  }
  createdFile_ = false;
  CDialog::OnDestroy();
}
