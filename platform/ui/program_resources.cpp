#include "platform/ui/program_resources.h"

namespace orvo::ui {

namespace {

// Base units of the dialogs' 9-point face: average character width and
// height in pixels at 96 dots per inch.
constexpr int kBaseUnitX = 7;
constexpr int kBaseUnitY = 15;

const orvo::platform::ProgramResources* Program() {
  const auto* module = orvo::platform::FromHandle(AfxGetInstanceHandle());
  return module ? module->program : nullptr;
}

template <class T>
const T* FindById(const T* table, std::size_t count, UINT id) {
  for (std::size_t i = 0; table && i < count; ++i) {
    if (table[i].id == id) return &table[i];
  }
  return nullptr;
}

}  // namespace

int DialogUnitsToPixelsX(int units) { return units * kBaseUnitX / 4; }
int DialogUnitsToPixelsY(int units) { return units * kBaseUnitY / 8; }

const DialogTemplate* FindDialogTemplate(UINT id) {
  const auto* p = Program();
  return p ? FindById(p->dialogs, p->dialogCount, id) : nullptr;
}

const ImageResource* FindIconResource(UINT id) {
  const auto* p = Program();
  return p ? FindById(p->icons, p->iconCount, id) : nullptr;
}

const ImageResource* FindBitmapResource(UINT id) {
  const auto* p = Program();
  return p ? FindById(p->bitmaps, p->bitmapCount, id) : nullptr;
}

}  // namespace orvo::ui
