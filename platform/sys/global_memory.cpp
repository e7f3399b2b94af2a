/*
 * Each handle is a heap record owning a byte array, its size and a lock count. GlobalReAlloc swaps
 * a new array into the same record, so the handle survives a resize while earlier locked addresses
 * stop pointing into the block.
 */
#include "platform/sys/global_memory.h"

#include <cstring>
#include <memory>
#include <new>

struct HGLOBAL__ {
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;
  int locks = 0;
};

namespace {

constexpr std::size_t kLargestBlock = std::size_t{1} << 30;

std::unique_ptr<unsigned char[]> Allocate(std::size_t bytes, bool zero) {
  if (bytes == 0 || bytes > kLargestBlock) return nullptr;
  // With nothrow, a failed allocation returns null instead of throwing.
  std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[bytes]);
  if (data && zero) std::memset(data.get(), 0, bytes);
  return data;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  auto data = Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!data) return nullptr;
  auto* block = new (std::nothrow) HGLOBAL__;
  // Here `data` is freed by its unique_ptr as the function returns.
  if (!block) return nullptr;
  block->data = std::move(data);
  block->size = bytes;
  return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags) {
  if (!block) return nullptr;
  auto data = Allocate(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (!data) return nullptr;
  // Only the smaller size is copied: growing 10 to 16 bytes copies 10, and the other 6 are zero
  // only with GMEM_ZEROINIT.
  std::memcpy(data.get(), block->data.get(), bytes < block->size ? bytes : block->size);
  block->data = std::move(data);
  block->size = bytes;
  return block;
}

LPVOID GlobalLock(HGLOBAL block) {
  if (!block) return nullptr;
  ++block->locks;
  return block->data.get();
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (!block || block->locks == 0) return FALSE;
  // After two locks, the first unlock returns TRUE and the second FALSE.
  return --block->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL block) { return block ? block->size : 0; }

HGLOBAL GlobalFree(HGLOBAL block) {
  // Deleting null does nothing; null is always returned.
  delete block;
  return nullptr;
}
