// OrvoPlayer: shows the cameras of its command line.
#include "platform/ui/app.h"
#include "player/app/allocator_tuning.h"
#include "player/app/kpx_cctv_app.h"

CKPX_CCTVApp theApp;

int main(int argc, char** argv) {
  TuneAllocator();
  return orvo::ui::RunApplication(argc, argv);
}
