#include "platform/ui/message_box.h"

#include <QMessageBox>
#include <QWindow>

#include "platform/base/cstring.h"
#include "platform/base/mutex.h"
#include "platform/ui/app.h"
#include "platform/ui/window/internal/nested_loops.h"
#include "platform/ui/window/wnd.h"

namespace {
orvo::platform::Mutex g_mutex;
orvo::ui::MessageBoxAnswerer g_answerer GUARDED_BY(g_mutex);
}  // namespace

namespace orvo::ui {
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  orvo::platform::MutexLock lock(g_mutex);
  g_answerer = std::move(answerer);
}
}  // namespace orvo::ui

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  orvo::ui::MessageBoxAnswerer answerer;
  {
    orvo::platform::MutexLock lock(g_mutex);
    answerer = g_answerer;
  }
  const orvo::ui::MessageBoxCall call{owner, text ? text : L"", caption ? caption : L"", type};
  if (answerer) return answerer(call);

  // The box lives on this stack frame: it gets no Qt parent, so that a
  // message served inside its loop may destroy the owner without taking the
  // box along. The owner is only its transient parent.
  QMessageBox box;
  if (CWnd* parent = CWnd::FromHandle(owner); parent && parent->widget()) {
    box.winId();
    if (QWindow* ownerWindow = parent->widget()->window()->windowHandle()) {
      box.windowHandle()->setTransientParent(ownerWindow);
    }
  }
  box.setWindowTitle(QString::fromStdWString(call.caption));
  // The text shows as given, as a Windows box shows it: left to guess, Qt
  // takes text that looks like markup for HTML, and a text from a peer
  // (an account service's error message) could then load local files.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdWString(call.text));
  switch (type & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  orvo::ui::NestedLoopScope nested;
  switch (type & 0x0F) {
    case MB_YESNO:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
    case MB_OKCANCEL:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
    default:
      box.setStandardButtons(QMessageBox::Ok);
      box.exec();
      return IDOK;
  }
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  CWinApp* app = AfxGetApp();
  const HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
  return MessageBoxW(owner, text, app ? app->m_pszAppName : L"", type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT helpId) {
  CString text;
  text.LoadString(stringId);
  return AfxMessageBox(text, type, helpId);
}
