/*
 * Holds back widget deletion while any nested loop runs. NestedLoopScope counts the depth,
 * DisposeWidget parks widgets while it is above zero, and the outermost scope's end calls
 * deleteLater on those still alive.
 */
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/ui/window/internal/nested_loops.h"

namespace orvo::ui {
namespace {

// UI thread only.
int g_depth = 0;
std::vector<QPointer<QWidget>> g_parked;

}  // namespace

NestedLoopScope::NestedLoopScope() { ++g_depth; }

NestedLoopScope::~NestedLoopScope() {
  if (--g_depth > 0) return;
  std::vector<QPointer<QWidget>> parked;
  parked.swap(g_parked);
  // A parked widget destroyed in the meantime reads as null through its QPointer and is skipped.
  for (const auto& widget : parked) {
    if (widget) widget->deleteLater();
  }
}

int NestedLoopDepth() { return g_depth; }

void DisposeWidget(QWidget* widget) {
  if (g_depth > 0) {
    g_parked.emplace_back(widget);
  } else {
    widget->deleteLater();
  }
}

}  // namespace orvo::ui
