/*
 * While waiting, Take copies an SPS unit into sets_, appends the next PPS, returns both as one
 * unit and opens the gate; after that, each unit is returned as it is.
 */
#include "player/liveview/parsers/parameter_set_gate.h"


const uint8_t* ParameterSetGate::Take(const uint8_t* unit, size_t unitSize, size_t* size) {
  *size = unitSize;
  if (!waiting_) return unit;
  *size = 0;
  if (!unit || unitSize < 5 || unit[0] != 0 || unit[1] != 0 || unit[2] != 0 || unit[3] != 1) return nullptr;
  const int type = unit[4] & 0x1F;
  if (type == 7) {
    haveSps_ = unitSize <= kCapacity;
    length_ = 0;
    if (!haveSps_) return nullptr;
    sets_.assign(unit, unit + unitSize);
    length_ = unitSize;
    return nullptr;
  }
  // A PPS without a copied SPS, or one that overflows the capacity, is dropped.
  if (type != 8 || !haveSps_ || length_ + unitSize > kCapacity) return nullptr;
  sets_.insert(sets_.end(), unit, unit + unitSize);
  length_ += unitSize;
  waiting_ = false;
  *size = length_;
  return sets_.data();
}
