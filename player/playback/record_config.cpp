/*
 * Reads the recorder's configuration replies into the text fields of RecordConfig and picks the
 * recorded frame rate from them. ReadRecordCfg and ReadVideoCfg each fill only their own fields
 * from one reply, so they may run in either order. ChooseRecordFrameRate then reads all five
 * fields and keeps the caller's rate whenever the mode is not "normal" or the matching rate is
 * empty.
 */
#include "player/playback/record_config.h"

#include "player/core/parsers/text_helpers.h"

namespace {

// The value of `key`, else the value of `milliKey` divided by 1000 when
// that one is present.
CString RateOf(const wchar_t* text, const wchar_t* key, const wchar_t* milliKey) {
  // For example, a reply holding only "v_w_fps_s=25000" gives "25". Integer division drops the
  // fraction, so 29970 gives "29".
  CString rate = GetReplyValue(key, text);
  if (!rate.IsEmpty()) return rate;
  const CString milli = GetReplyValue(milliKey, text);
  // If neither key is present the result stays empty, which ChooseRecordFrameRate treats as
  // unknown.
  if (!milli.IsEmpty()) rate.Format(L"%d", LeadingInteger(std::wstring_view(milli.GetString())) / 1000);
  return rate;
}

bool Is(const CString& text, const wchar_t* a, const wchar_t* b) { return text == a || text == b; }

}  // namespace

void ReadRecordCfg(const wchar_t* text, RecordConfig& config) {
  config.recordMode = GetReplyValue(L"r_mode_r=", text);
  config.recordStream = GetReplyValue(L"r_vs_r=", text);
  config.recordFrameRate = GetReplyValue(L"r_fr_s=", text);
}

void ReadVideoCfg(const wchar_t* text, RecordConfig& config) {
  config.firstStreamRate = RateOf(text, L"v_c1m1_fps_s=", L"v_w_fps_s=");
  config.secondStreamRate = RateOf(text, L"v_c1m2_fps_s=", L"v_m_fps_s=");
}

int ChooseRecordFrameRate(const RecordConfig& config, int current) {
  // The comparison with "normal" is exact and case-sensitive.
  if (config.recordMode != L"normal") return current;
  const CString* rate = nullptr;
  if (Is(config.recordStream, L"mpeg0", L"h2640") && !config.firstStreamRate.IsEmpty()) {
    rate = &config.firstStreamRate;
  } else if (Is(config.recordStream, L"mpeg1", L"h2641") && !config.secondStreamRate.IsEmpty()) {
    rate = &config.secondStreamRate;
  } else if (Is(config.recordStream, L"jpeg0", L"jpeg1") && !config.recordFrameRate.IsEmpty()) {
    rate = &config.recordFrameRate;
  }
  // A known rate becomes its leading integer. A stream name matching none of the six names keeps
  // current.
  return rate ? LeadingInteger(std::wstring_view(rate->GetString())) : current;
}
