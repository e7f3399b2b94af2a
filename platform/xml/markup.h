// The XML reader the program's parsers walk: a document of one or several
// top-level elements, a current element among its siblings and a current
// child inside it, moved forward by name. Built on pugixml.
#pragma once

#include <memory>
#include <string_view>

#include "platform/base/cstring.h"

class CMarkup {
 public:
  CMarkup();
  ~CMarkup();
  CMarkup(const CMarkup&) = delete;
  CMarkup& operator=(const CMarkup&) = delete;

  // Reads UTF-8 text; several top-level elements are allowed. False when
  // the text is not well-formed (the document is then empty). The
  // position goes back before the first element; the copy of the text it
  // keeps is reused by the next call.
  bool SetDoc(std::string_view text);
  // Back before the first top-level element.
  void ResetPos();
  // The next top-level element after the current one named `name`.
  bool FindElem(const wchar_t* name);
  // The next child of the current element after the current child named
  // `name`; false without a current element.
  bool FindChildElem(const wchar_t* name);
  // Back before the current element's first child.
  void ResetChildPos();
  // The text of the current child (empty without one).
  CString GetChildData() const;

 private:
  struct Document;
  std::unique_ptr<Document> doc_;
};
