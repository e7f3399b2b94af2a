#include "platform/xml/kept_pages.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace orvo::xml {
namespace {

// Every block carries its size in front, so a freed one can be kept by
// size; the front keeps the block's alignment.
constexpr std::size_t kFront = alignof(std::max_align_t);
// A page and its header; larger blocks (a node bigger than a page) go
// back to malloc.
constexpr std::size_t kKeptAtMost = 64 * 1024;

thread_local void* t_kept = nullptr;
thread_local std::size_t t_keptSize = 0;
thread_local bool t_ended = false;

// Frees what the thread keeps when it ends; a block given back after that
// (a document destroyed later in the thread's end) goes to free.
struct KeptFreer {
  ~KeptFreer() {
    std::free(t_kept);
    t_kept = nullptr;
    t_ended = true;
  }
};
thread_local KeptFreer t_freer;

void* Allocate(std::size_t size) {
  void* block = nullptr;
  if (t_kept && t_keptSize == size) {
    block = t_kept;
    t_kept = nullptr;
  } else {
    block = std::malloc(kFront + size);
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
  }
  return static_cast<char*>(block) + kFront;
}

void Deallocate(void* pointer) {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kFront;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  if (t_ended || size > kKeptAtMost) {
    std::free(block);
    return;
  }
  static_cast<void>(&t_freer);  // made on the thread's first keep, so it frees at the end
  std::free(t_kept);
  t_kept = block;
  t_keptSize = size;
}

}  // namespace

void KeepPagesPerThread() {
  static const bool installed = [] {
    pugi::set_memory_management_functions(Allocate, Deallocate);
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace orvo::xml
