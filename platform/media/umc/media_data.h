// Containers of the video kit: an input access unit (MediaData,
// MediaDataEx) and a picture (VideoData) whose planes point at memory the
// owner provides (a locked renderer surface) or that it allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/umc/color_format.h"
#include "platform/media/umc/umc_status.h"

namespace UMC {

class MediaData {
 public:
  virtual ~MediaData() = default;

  // The buffer holding the data (not copied); the data size starts at 0.
  // kStatusNullPointer without a buffer.
  Status SetBufferPointer(const uint8_t* data, size_t size);
  // kStatusFailed when the size exceeds the buffer.
  Status SetDataSize(size_t size);
  // Consumes `bytes` from the front of the data.
  Status MoveDataPointer(size_t bytes);
  const uint8_t* GetDataPointer() const { return data_; }
  size_t GetDataSize() const { return dataSize_; }
  size_t GetBufferSize() const { return bufferSize_; }

  void SetTime(double time) { time_ = time; }
  double GetTime() const { return time_; }
  void SetFrameType(int type) { frameType_ = type; }
  int GetFrameType() const { return frameType_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t bufferSize_ = 0;
  size_t dataSize_ = 0;
  double time_ = -1.0;
  int frameType_ = 0;
};

// Memory that keeps a picture's planes alive (a decoded picture's buffers,
// shared with the decoder, which may still refer to them: never written).
using PlaneOwner = std::shared_ptr<const void>;

// A destination that can take a picture's planes over instead of a copy
// of them (a renderer surface locked for writing). It keeps `owner` until
// it is written again and only reads the planes. Planes of a picture of
// `width` x `height` in the destination's format order; false when it
// cannot take them.
class PlaneAdopter {
 public:
  virtual bool AdoptPlanes(uint8_t* const planes[3], const int pitches[3], int width, int height,
                           PlaneOwner owner) = 0;

 protected:
  ~PlaneAdopter() = default;
};

// An access unit in Annex B form (start codes before every NAL unit).
class MediaDataEx : public MediaData {};

class VideoData : public MediaData {
 public:
  // Describes a picture; the planes stay unset until SetPlanePointer or
  // Alloc. kStatusUnsupportedFormat for an unknown format or a depth other
  // than 8, kStatusFailed for a size below 1.
  Status Init(int width, int height, ColorFormat format, int bitDepth = 8);
  // Gives the picture its own memory (tests, tools).
  Status Alloc();

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  ColorFormat GetColorFormat() const { return format_; }
  int GetNumPlanes() const { return layout_.planes; }
  int GetPlaneWidth(int plane) const;   // in sample groups
  int GetPlaneHeight(int plane) const;  // in rows
  int GetPlaneBytesPerPixel(int plane) const;
  uint8_t* GetPlanePointer(int plane) const;
  int GetPlanePitch(int plane) const;
  Status SetPlanePointer(uint8_t* pointer, int plane);
  Status SetPlanePitch(int pitch, int plane);
  // Full-range (0..255) luma instead of studio range (16..235).
  void SetFullRange(bool full) { fullRange_ = full; }
  bool IsFullRange() const { return fullRange_; }
  // True once every plane has memory.
  bool HasPlanes() const;
  // The owner of the planes' memory, when they may be shared (Init
  // clears it, like the adopter).
  void SetPlaneOwner(PlaneOwner owner) { owner_ = std::move(owner); }
  const PlaneOwner& GetPlaneOwner() const { return owner_; }
  // The destination behind the planes that may take a source's planes over.
  void SetAdopter(PlaneAdopter* adopter) { adopter_ = adopter; }
  PlaneAdopter* GetAdopter() const { return adopter_; }

 private:
  int width_ = 0;
  int height_ = 0;
  ColorFormat format_ = YV12;
  ColorFormatLayout layout_{0, {}};
  uint8_t* planes_[3] = {nullptr, nullptr, nullptr};
  int pitches_[3] = {0, 0, 0};
  bool fullRange_ = false;
  std::vector<uint8_t> own_;
  PlaneOwner owner_;
  PlaneAdopter* adopter_ = nullptr;
};

}  // namespace UMC
