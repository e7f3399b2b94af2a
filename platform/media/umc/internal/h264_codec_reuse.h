// Opened H.264 codec contexts kept from one decoder to the next on a
// thread. Internal to the media kit.
//
// A live stream makes its decoder again at every parameter-set record (once
// a second per camera); opening a context starts its slice threads and a
// new picture pool, and closing one joins and frees them. A context that a
// decoder gives back on the thread that opened it is flushed and parked
// instead: the next decoder that thread opens with the same settings (the
// same parameter sets, byte for byte, and thread count) takes it over. A
// flushed context has forgotten every picture and reference, so it decodes
// the next stream as a fresh one would. Other settings free the parked
// context and open a new one. One context is parked per thread at most, and
// it is freed when the thread ends.
//
// Only the thread that parked a context takes it over; a context is used by
// one decoder at a time.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
struct AVCodecContext;
}

namespace UMC::detail {

// What a context is opened with; another decoder may take it over only
// with the same.
struct CodecSettings {
  std::vector<uint8_t> extradata;  // the parameter sets, Annex B
  int threadCount = 1;
  bool operator==(const CodecSettings&) const = default;
};

struct OpenedCodec {
  AVCodecContext* context = nullptr;
  CodecSettings settings;
  int openedReorderDelay = 0;  // the context's picture delay right after opening
};

// The thread's parked context when it was opened with `settings`, else a
// newly opened one; no context when none opens.
OpenedCodec OpenH264Codec(CodecSettings settings);
// Parks `codec` for the thread's next OpenH264Codec, or frees it when
// `park` is false; `codec` is empty afterwards.
void CloseH264Codec(OpenedCodec& codec, bool park);

// For tests: how many contexts were opened (not taken over) so far, and
// how many are open now (in use or parked).
long H264CodecsOpenedForTesting();
long H264CodecsAliveForTesting();

}  // namespace UMC::detail
