#include "platform/ui/window/internal/passed_input.h"

#include "platform/ui/window/internal/nested_loops.h"

namespace orvo::ui {
namespace {

// UI thread only: the kind of event being passed and the nested loop
// depth its delivery began at.
QEvent::Type g_type = QEvent::None;
int g_depth = 0;

}  // namespace

PassedInputScope::PassedInputScope(QEvent::Type type) : previousType_(g_type), previousDepth_(g_depth) {
  g_type = type;
  g_depth = NestedLoopDepth();
}

PassedInputScope::~PassedInputScope() {
  g_type = previousType_;
  g_depth = previousDepth_;
}

bool InputPassedAlready(QEvent::Type type) {
  return type != QEvent::None && type == g_type && g_depth == NestedLoopDepth();
}

}  // namespace orvo::ui
