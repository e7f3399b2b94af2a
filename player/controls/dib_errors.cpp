// Texts of the DIB result codes.
#include "platform/ui/message_box.h"
#include "player/controls/dib.h"

const wchar_t* CDib::ErrorText(int code) {
  // The texts are indexed by result code, so their order must follow the DibError values: index 19
  // is the file-not-found text, 20 the invalid-handle text and 21 the general error; the entries
  // in between have no enumerator.
  static const wchar_t* const kTexts[] = {
      L"Not a Windows DIB file!",
      L"Couldn't allocate memory!",
      L"Error reading file!",
      L"Error locking memory!",
      L"Error opening file!",
      L"Error creating palette!",
      L"Error getting a DC!",
      L"Error creating Device Dependent Bitmap",
      L"StretchBlt() failed!",
      L"StretchDIBits() failed!",
      L"SetDIBitsToDevice() failed!",
      L"Printer: StartDoc failed!",
      L"Printing: GetModuleHandle() couldn't find GDI!",
      L"Printer: SetAbortProc failed!",
      L"Printer: StartPage failed!",
      L"Printer: NEWFRAME failed!",
      L"Printer: EndPage failed!",
      L"Printer: EndDoc failed!",
      L"SetDIBits() failed!",
      L"File Not Found!",
      L"Invalid Handle",
      L"General Error on call to DIB function",
  };
  // Negative codes and any code at or past the 22 entries get a fixed fallback text instead of an
  // index outside the array.
  if (code < 0 || code >= static_cast<int>(std::size(kTexts))) return L"Undefined Error!";
  return kTexts[code];
}

// With a null caption, MessageBoxW shows its default caption.
void CDib::ShowError(int code) { MessageBoxW(nullptr, ErrorText(code), nullptr, MB_ICONERROR); }
