/*
 * Holds one HTTP request spec, the request's own credentials and the libcurl transfer that carries
 * it. It turns the transfer's error codes into CInternetException throws or GetLastError values.
 * Headers given before or at sending are appended to the copied spec, and Send picks the
 * credentials. Read and QueryDataAvailable then drain the bytes the transfer buffers.
 */
#include "platform/net/http_file.h"

#include <algorithm>

#include "platform/base/textconv.h"
#include "platform/net/http_transfer.h"
#include "platform/net/internal/http_text.h"
#include "platform/net/internet_session.h"

using orvo::platform::WideToNarrow;

CHttpFile::CHttpFile(std::shared_ptr<orvo::net::SessionSettings> session, const orvo::net::HttpRequestSpec& request,
                     DWORD_PTR context)
    : session_(std::move(session)),
      request_(std::make_unique<orvo::net::HttpRequestSpec>(request)),
      transfer_(std::make_unique<orvo::net::HttpTransfer>()),
      credentials_(std::make_unique<orvo::net::HttpCredentials>()),
      context_(context) {}

CHttpFile::~CHttpFile() = default;

BOOL CHttpFile::AddRequestHeaders(LPCWSTR headers) {
  for (std::string& line : orvo::net::SplitHeaderLines(headers, -1)) request_->headers.push_back(std::move(line));
  return TRUE;
}

DWORD CHttpFile::Send() {
  // The request's own credentials, else those of its session.
  const bool own = !credentials_->user.empty() || !credentials_->password.empty();
  const orvo::net::HttpCredentials& credentials = own ? *credentials_ : session_->credentials;
  // Set even when the send fails, so later waits go to the transfer, which reports its own state.
  sent_ = true;
  return transfer_->Send(*request_, WideToNarrow(credentials.user), WideToNarrow(credentials.password));
}

BOOL CHttpFile::SendRequest(LPCWSTR headers, DWORD headersLength, LPCVOID optional, DWORD optionalLength) {
  if (headers) {
    for (std::string& line : orvo::net::SplitHeaderLines(headers, static_cast<long>(headersLength))) {
      request_->headers.push_back(std::move(line));
    }
  }
  if (optional) request_->body.assign(static_cast<const char*>(optional), optionalLength);
  if (const DWORD error = Send()) throw CInternetException(error, context_);
  return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& status) const {
  status = transfer_->StatusCode();
  return status != 0 ? TRUE : FALSE;
}

BOOL CHttpFile::SetOption(DWORD option, LPCVOID buffer, DWORD length) {
  return credentials_->Set(option, buffer, length) ? TRUE : FALSE;
}

BOOL CHttpFile::SetOption(DWORD option, DWORD value) { return request_->timeouts.Set(option, value) ? TRUE : FALSE; }

BOOL CHttpFile::QueryDataAvailable(DWORD* available) {
  std::size_t n = 0;
  const DWORD error = sent_ ? transfer_->WaitForData(n) : ERROR_INTERNET_INCORRECT_HANDLE_STATE;
  // Clamped to the 32-bit range of DWORD and written before the error check, so a failure reports
  // 0.
  if (available) *available = static_cast<DWORD>(std::min<std::size_t>(n, 0xFFFFFFFFu));
  if (error) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

UINT CHttpFile::Read(void* buffer, UINT count) {
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    // Buffered bytes are taken first, and only a shortfall waits for more. Asking for 100 with 40
    // buffered takes 40, waits, then takes up to 60 on the next round.
    done += static_cast<UINT>(transfer_->Take(out + done, count - done));
    if (done == count) break;
    std::size_t available = 0;
    const DWORD error = sent_ ? transfer_->WaitForData(available) : ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    if (error) {
      if (done > 0) break;  // hand out what arrived; the next read reports the failure
      throw CInternetException(error, context_);
    }
    if (available == 0) break;  // end of the body
  }
  return done;
}

// Bytes already buffered can still be read. A later wait gets
// ERROR_INTERNET_INCORRECT_HANDLE_STATE unless the transfer had already finished with its own
// result.
void CHttpFile::Close() { transfer_->Abort(ERROR_INTERNET_INCORRECT_HANDLE_STATE); }
