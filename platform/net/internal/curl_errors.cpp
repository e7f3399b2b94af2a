/*
 * Translates a finished libcurl transfer's result into the ERROR_INTERNET_* and ERROR_HTTP_* codes
 * that the Internet classes report. A failed peer verification is split further by reading the
 * easy handle's TLS verification result. Any result without a case of its own becomes
 * ERROR_INTERNET_INTERNAL_ERROR.
 */
#include "platform/net/internal/curl_errors.h"

#include "platform/net/wininet.h"

namespace orvo::net {

namespace {

// Verification results of the TLS library that have their own code.
constexpr long kCertificateNotYetValid = 9;
constexpr long kCertificateExpired = 10;
// libcurl checks the host name itself after the chain verified and then
// leaves "unspecified" (1) as the result; the TLS library's own host checks
// report 62 and 64.
constexpr long kUnspecified = 1;
constexpr long kHostNameMismatch = 62;
constexpr long kAddressMismatch = 64;

// Date failures map to the date error. Host mismatches, and the "unspecified" result that
// libcurl's own host-name check leaves, map to the name error. Every other verification result
// counts as an untrusted authority.
DWORD MapCertificateFailure(CURL* easy) {
  // Stays 0 when getinfo fails, and 0 then reads as a host-name failure.
  long verify = 0;
  curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
  if (verify == kCertificateNotYetValid || verify == kCertificateExpired) return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
  if (verify == 0 || verify == kUnspecified || verify == kHostNameMismatch || verify == kAddressMismatch) {
    return ERROR_INTERNET_SEC_CERT_CN_INVALID;
  }
  return ERROR_INTERNET_INVALID_CA;
}

}  // namespace

DWORD MapCurlResult(CURLcode result, CURL* easy) {
  switch (result) {
    case CURLE_OK:
      return 0;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_TOO_MANY_REDIRECTS:
      return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_SSL_CONNECT_ERROR:
      return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_PEER_FAILED_VERIFICATION:
      return MapCertificateFailure(easy);
    case CURLE_SSL_CACERT_BADFILE:
      return ERROR_INTERNET_INVALID_CA;
    case CURLE_RECV_ERROR:
      return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    // A callback that stopped the transfer, such as a progress callback, surfaces as a cancelled
    // operation.
    case CURLE_ABORTED_BY_CALLBACK:
      return ERROR_INTERNET_OPERATION_CANCELLED;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

}  // namespace orvo::net
