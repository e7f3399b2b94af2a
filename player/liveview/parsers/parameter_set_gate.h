// What the RTSP decode loop feeds first: the sequence and picture
// parameter sets, collected from the units that carry them alone, as one
// unit. Units before them cannot be decoded and are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ParameterSetGate {
 public:
  // Sets as large as a whole unit may be are kept (a camera with long
  // ones would otherwise never show a picture).
  static constexpr size_t kCapacity = 524288;

  bool Waiting() const { return waiting_; }

  // While waiting: a unit beginning 00 00 00 01 with an SPS (NAL type 7)
  // starts the copy again, a PPS (type 8) after a copied SPS completes it,
  // and the sets are then returned (`size` gets their length) and the
  // waiting ends; every other unit, and one that does not fit, gives null.
  // Once open, every unit passes unchanged.
  const uint8_t* Take(const uint8_t* unit, size_t unitSize, size_t* size);

 private:
  std::vector<uint8_t> sets_;
  size_t length_ = 0;
  bool haveSps_ = false;
  bool waiting_ = true;
};
