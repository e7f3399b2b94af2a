/*
 * While a ScopedTestDialogs lives, the program's registered resources hold only the test dialog
 * template; its destructor registers again the strings and resources of the module that was
 * current before.
 */
#include "tests/support/test_dialogs.h"

#include "platform/base/resources.h"
#include "platform/ui/program_resources.h"
#include "platform/ui/window/wnd.h"

namespace orvo::test {
namespace {

const orvo::ui::DialogTemplate kTemplate{
    kTestDialogId, WS_POPUP, 0, nullptr, L"test dialog", L"MS Shell Dlg", 9, 0, 0, 80, 60};
const orvo::ui::ImageResource* const kNoImages = nullptr;
const orvo::platform::ProgramResources kResources{&kTemplate, 1, kNoImages, 0, kNoImages, 0};

}  // namespace

// previous_ is read before the body registers the test resources.
ScopedTestDialogs::ScopedTestDialogs() : previous_(AfxGetInstanceHandle()) {
  orvo::platform::RegisterProgramModule(nullptr, &kResources);
}

ScopedTestDialogs::~ScopedTestDialogs() {
  const auto* module = orvo::platform::FromHandle(previous_);
  orvo::platform::RegisterProgramModule(module->strings, module->program);
}

}  // namespace orvo::test
