// The records of the request threads: the parameter blocks a window fills
// and hands to a worker, and the result the worker hands back.
//
// Ownership: a worker owns its parameter block from its start and frees it.
// It hands its RequestResult to the reply window by SendMessageW (never
// posted), and the window frees it with FreeRequestResult; when there is no
// reply message, the window is gone or the message was not delivered, the
// worker frees the result itself.
#pragma once

#include <cstdint>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "player/core/player_messages.h"  // WM_TEXT_RESULT, WM_RECORDS_RESULT: wParam RequestResult*, lParam kind

// RequestResult::Status values.
constexpr int REQUEST_OK = 1;
constexpr int REQUEST_FAILED = -1;
constexpr int REQUEST_EMPTY = -2;
constexpr int REQUEST_NOT_FOUND = -3;

constexpr int REQUEST_URL_LENGTH = 2048;
constexpr int REQUEST_CREDENTIAL_LENGTH = 32;
constexpr int PREPARED_MESSAGE_SIZE = 2048;
constexpr int START_BLOCK_TEXT_LENGTH = 256;

// Parameters of one HTTP request (HttpGetTextThread, HttpGetRecordsThread and
// their kin): a heap block, zeroed and filled by the caller, freed by the
// thread.
struct HttpRequestParams {
  wchar_t Url[REQUEST_URL_LENGTH];
  HWND ReplyWindow;
  UINT ReplyMessage;  // 0: no reply
  int Kind;           // lParam of the reply
  int RecordSize;     // bytes of one record (records requests)
  int Tag;            // copied into the result
  // Records the caller uses (records requests): the reply is read no further
  // than these; 0: as many as fit RECORD_BUFFER_SIZE bytes.
  int ExpectedRecords;
  wchar_t User[REQUEST_CREDENTIAL_LENGTH];
  wchar_t Password[REQUEST_CREDENTIAL_LENGTH];
};

// Parameters of one relay exchange (RelayRequestThread): created by the
// caller, destroyed by the thread.
class CThreadParams {
 public:
  CThreadParams() = default;
  virtual ~CThreadParams() = default;

  // The window that gets the result, taken from the owner when the block is
  // filled (a window object may be gone by the time the thread starts); null
  // for none.
  HWND OwnerWindow = nullptr;
  UINT ReplyMessage = 0;  // 0: no reply
  int Kind = 0;
  CString ServerAddress;
  WORD ServerPort = 0;
  BYTE PreparedMessage[PREPARED_MESSAGE_SIZE] = {};  // built by BuildRelayMessage
  int MessageLength = 0;                             // bytes of PreparedMessage to send
  int RecordSize = 0;                                // bytes of one record of the reply payloads
  int ExpectedRecords = 0;                           // 0: the exchange ends after the first message
  int Tag = 0;                                       // copied into the result, as HttpRequestParams' tag
};

// The start block of command, stream, fetch and export threads: zeroed and
// filled by the starter, freed by the thread. Each thread says which fields
// it reads and what its values mean.
struct ThreadStartBlock {
  void* Owner;                           // the view or dialog that started the thread
  wchar_t Url[START_BLOCK_TEXT_LENGTH];  // request URL or stream address
  int Flag;
  int Slot;             // the thread's slot in its view's thread table
  std::uintptr_t Mode;  // a mode, or a pointer
  int Direction;
  int Arguments[5];                              // time and position values
  wchar_t Credentials[START_BLOCK_TEXT_LENGTH];  // a second text (the relay server's address)
  int Extra;
};

// What a request thread hands back (wParam of WM_TEXT_RESULT and
// WM_RECORDS_RESULT).
struct RequestResult {
  int Count;     // records in Data (records replies); 0 for text replies
  int Status;    // REQUEST_OK, REQUEST_FAILED, REQUEST_EMPTY or REQUEST_NOT_FOUND
  void* Data;    // heap data or null: zero-terminated narrow text, or Count x RecordSize bytes
  int Reserved;  // text replies: the bytes the body held (binary answers need it)
  int Tag;
};

// One record of the chain in which a thread collects records as they come.
struct RecordNode {
  BYTE* Data;
  RecordNode* Next;
};

// A new result {0, REQUEST_OK, null, 0, tag}; null when out of memory.
RequestResult* NewRequestResult(int tag);

// Frees the result's data (when present) and the result.
void FreeRequestResult(RequestResult* result);
