#include "platform/ui/window/internal/display_gone.h"

namespace orvo::ui {
namespace {

bool (*g_broken)() = nullptr;
bool g_gone = false;

}  // namespace

void SetDisplayConnectionTest(bool (*broken)()) { g_broken = broken; }

bool DisplayGone() {
  if (!g_gone && g_broken) g_gone = g_broken();
  return g_gone;
}

}  // namespace orvo::ui
