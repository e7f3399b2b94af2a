// The analytics a video recording carries in each frame's SEI user data:
// blocks tagged 0x5A05 hold records, each a type byte and a count byte;
// type 1 is `count` object boxes of 12 bytes (id, left, top, width,
// height), type 3 the line-crossing counts and line (16 bytes); other
// types are passed over by their two header bytes. A record whose count
// runs past its block ends the reading of that block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/video/iva_metadata_store.h"

// Reads the records of one 0x5A05 block into `report`.
void ReadIvaRecords(const uint8_t* data, std::size_t length, IvaReport& report);

// The store holds the analytics of `frame` only: emptied, then filled from
// the frame's 0x5A05 blocks.
void StoreFrameAnalytics(const uint8_t* frame, std::size_t size, IvaMetadataStore& store);
