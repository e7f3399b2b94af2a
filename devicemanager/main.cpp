// OrvoDeviceManager: signs in to the account service, lists the operator's
// cameras and starts the player with them.
#include "devicemanager/app/orvo_device_manager_app.h"
#include "platform/ui/app.h"

COrvoDeviceManagerApp theApp;

int main(int argc, char** argv) { return orvo::ui::RunApplication(argc, argv); }
