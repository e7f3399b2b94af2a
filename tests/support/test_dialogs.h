// A dialog template for layer tests: while a ScopedTestDialogs lives, the
// program's resources hold template kTestDialogId, a hidden popup dialog.
#pragma once

#include "platform/base/wintypes.h"

namespace orvo::test {

constexpr UINT kTestDialogId = 900;

class ScopedTestDialogs {
 public:
  ScopedTestDialogs();
  ~ScopedTestDialogs();
  ScopedTestDialogs(const ScopedTestDialogs&) = delete;
  ScopedTestDialogs& operator=(const ScopedTestDialogs&) = delete;

 private:
  HINSTANCE previous_;
};

}  // namespace orvo::test
