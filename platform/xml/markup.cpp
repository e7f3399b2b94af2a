#include "platform/xml/markup.h"

#include <pugixml.hpp>
#include <string>

#include "platform/base/textconv.h"
#include "platform/xml/kept_pages.h"

struct CMarkup::Document {
  std::string text;  // the parsed text, kept: the nodes point into it
  pugi::xml_document xml;
  pugi::xml_node element;  // current top-level element (null before the first)
  pugi::xml_node child;    // current child of it (null before the first)
};

namespace {

// The next element sibling after `from` (or the first child of `parent`
// when `from` is null) named `name`.
pugi::xml_node NextNamed(pugi::xml_node parent, pugi::xml_node from, const std::string& name) {
  pugi::xml_node node = from ? from.next_sibling() : parent.first_child();
  for (; node; node = node.next_sibling())
    if (node.type() == pugi::node_element && name == node.name()) return node;
  return {};
}

}  // namespace

CMarkup::CMarkup() {
  orvo::xml::KeepPagesPerThread();
  doc_ = std::make_unique<Document>();
}
CMarkup::~CMarkup() = default;

bool CMarkup::SetDoc(std::string_view text) {
  // Parsed in place in a copy the document keeps, whose room the next
  // text reuses: a reader of a stream of reports allocates no new buffer
  // or document per report.
  Document& doc = *doc_;
  doc.element = {};
  doc.child = {};
  doc.text.assign(text.data(), text.size());
  const pugi::xml_parse_result result = doc.xml.load_buffer_inplace(
      doc.text.data(), doc.text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
  if (!result) doc.xml.reset();
  return static_cast<bool>(result);
}

void CMarkup::ResetPos() {
  doc_->element = {};
  doc_->child = {};
}

bool CMarkup::FindElem(const wchar_t* name) {
  pugi::xml_node found = NextNamed(doc_->xml, doc_->element, orvo::platform::WideToNarrow(name));
  if (!found) return false;
  doc_->element = found;
  doc_->child = {};
  return true;
}

bool CMarkup::FindChildElem(const wchar_t* name) {
  if (!doc_->element) return false;
  pugi::xml_node found = NextNamed(doc_->element, doc_->child, orvo::platform::WideToNarrow(name));
  if (!found) return false;
  doc_->child = found;
  return true;
}

void CMarkup::ResetChildPos() { doc_->child = {}; }

CString CMarkup::GetChildData() const {
  if (!doc_->child) return {};
  return CString(orvo::platform::NarrowToWide(doc_->child.child_value()).c_str());
}
