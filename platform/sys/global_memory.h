// Movable memory blocks by handle (packed bitmaps, clipboard data). A
// block keeps its handle when it grows; locking gives its address.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Null when the size is 0, above the layer's limit (1 GiB) or no memory is
// left.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// Grows or shrinks the block, keeping its contents (new bytes are zero
// with GMEM_ZEROINIT); returns the handle, or null with the block left as
// it was.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);
// The block's address; null for a null handle.
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Returns null when the block was freed.
HGLOBAL GlobalFree(HGLOBAL block);
