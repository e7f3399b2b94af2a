/*
 * Keeps the kit's buffer bookkeeping. MediaData tracks a borrowed buffer and how much of it holds
 * data, and consumes that data from the front. VideoData describes a picture through LayoutOf; its
 * planes get memory from the caller through SetPlanePointer, or their own through Alloc. Plane
 * getters give 0 or null for an index outside the layout.
 */
#include "platform/media/umc/media_data.h"

namespace UMC {

Status MediaData::SetBufferPointer(const uint8_t* data, size_t size) {
  if (!data) return kStatusNullPointer;
  data_ = data;
  bufferSize_ = size;
  // A new buffer holds no data until SetDataSize marks some.
  dataSize_ = 0;
  return kStatusOk;
}

Status MediaData::SetDataSize(size_t size) {
  if (!data_) return kStatusNullPointer;
  if (size > bufferSize_) return kStatusFailed;
  dataSize_ = size;
  return kStatusOk;
}

Status MediaData::MoveDataPointer(size_t bytes) {
  if (bytes > dataSize_) return kStatusFailed;
  // Both sizes shrink, so the buffer size counts from the current start. For example, a 100-byte
  // buffer holding 60 bytes, moved by 60, leaves sizes of 40 and 0.
  data_ += bytes;
  bufferSize_ -= bytes;
  dataSize_ -= bytes;
  return kStatusOk;
}

Status VideoData::Init(int width, int height, ColorFormat format, int bitDepth) {
  ColorFormatLayout layout;
  // Only a depth of 8 is accepted.
  if (!LayoutOf(format, &layout) || bitDepth != 8) return kStatusUnsupportedFormat;
  if (width < 1 || height < 1) return kStatusFailed;
  width_ = width;
  height_ = height;
  format_ = format;
  layout_ = layout;
  // Re-initialising forgets earlier plane pointers, own memory, the shared owner and the adopter.
  for (int i = 0; i < 3; ++i) {
    planes_[i] = nullptr;
    pitches_[i] = 0;
  }
  own_.clear();
  owner_.reset();
  adopter_ = nullptr;
  fullRange_ = false;
  return kStatusOk;
}

Status VideoData::Alloc() {
  // Needs a successful Init, since the default layout has zero planes.
  if (layout_.planes == 0) return kStatusNotInitialized;
  size_t total = 0;
  // Planes are packed without padding, each pitch being the plane width times the bytes per group.
  // For example, YUV420 at 5x3 takes 15 + 3*2 + 3*2 = 27 bytes.
  for (int i = 0; i < layout_.planes; ++i)
    total += static_cast<size_t>(GetPlaneWidth(i)) * GetPlaneBytesPerPixel(i) * GetPlaneHeight(i);
  // A second Alloc replaces the memory and re-points every plane.
  own_.assign(total, 0);
  uint8_t* next = own_.data();
  for (int i = 0; i < layout_.planes; ++i) {
    planes_[i] = next;
    pitches_[i] = GetPlaneWidth(i) * GetPlaneBytesPerPixel(i);
    next += static_cast<size_t>(pitches_[i]) * GetPlaneHeight(i);
  }
  return kStatusOk;
}

int VideoData::GetPlaneWidth(int plane) const {
  return plane >= 0 && plane < layout_.planes ? PlaneWidth(width_, layout_.plane[plane]) : 0;
}

int VideoData::GetPlaneHeight(int plane) const {
  return plane >= 0 && plane < layout_.planes ? PlaneHeight(height_, layout_.plane[plane]) : 0;
}

int VideoData::GetPlaneBytesPerPixel(int plane) const {
  return plane >= 0 && plane < layout_.planes ? layout_.plane[plane].bytesPerPixel : 0;
}

uint8_t* VideoData::GetPlanePointer(int plane) const {
  return plane >= 0 && plane < layout_.planes ? planes_[plane] : nullptr;
}

int VideoData::GetPlanePitch(int plane) const {
  return plane >= 0 && plane < layout_.planes ? pitches_[plane] : 0;
}

Status VideoData::SetPlanePointer(uint8_t* pointer, int plane) {
  if (plane < 0 || plane >= layout_.planes) return kStatusFailed;
  planes_[plane] = pointer;
  return kStatusOk;
}

Status VideoData::SetPlanePitch(int pitch, int plane) {
  if (plane < 0 || plane >= layout_.planes) return kStatusFailed;
  pitches_[plane] = pitch;
  return kStatusOk;
}

bool VideoData::HasPlanes() const {
  if (layout_.planes == 0) return false;
  for (int i = 0; i < layout_.planes; ++i)
    if (!planes_[i] || pitches_[i] <= 0) return false;
  return true;
}

}  // namespace UMC
