/*
 * Stores the watch's test and a sticky flag: once the test reports a break, DisplayGone stays true
 * without calling the test again.
 */
#include "platform/ui/window/internal/display_gone.h"

#include <atomic>

namespace orvo::ui {
namespace {

std::atomic<bool (*)()> g_broken{nullptr};
std::atomic<bool> g_gone{false};

}  // namespace

void SetDisplayConnectionTest(bool (*broken)()) { g_broken = broken; }

bool DisplayGone() {
  if (g_gone) return true;
  const auto broken = g_broken.load();
  if (broken && broken()) g_gone = true;
  return g_gone;
}

}  // namespace orvo::ui
