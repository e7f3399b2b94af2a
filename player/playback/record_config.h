// The recorder's recording configuration ("record.cfg", "video.cfg") and
// the frame rate it gives the recorded video.
#pragma once

#include "platform/base/cstring.h"

struct RecordConfig {
  CString recordMode;         // "r_mode_r="
  CString recordStream;       // "r_vs_r="
  CString recordFrameRate;    // "r_fr_s="
  CString firstStreamRate;    // "v_c1m1_fps_s=", else "v_w_fps_s=" / 1000
  CString secondStreamRate;   // "v_c1m2_fps_s=", else "v_m_fps_s=" / 1000
};

void ReadRecordCfg(const wchar_t* text, RecordConfig& config);
void ReadVideoCfg(const wchar_t* text, RecordConfig& config);

// The frame rate of the recording: with record mode "normal", the rate of
// the recorded stream ("mpeg0"/"h2640": first stream, "mpeg1"/"h2641":
// second stream, "jpeg0"/"jpeg1": the record frame rate) when that rate is
// known; else `current`.
int ChooseRecordFrameRate(const RecordConfig& config, int current);
