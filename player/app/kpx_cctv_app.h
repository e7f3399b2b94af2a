// The player's application object: its settings (player/core) and the
// start-up sequence, which builds the main dialog and its pages.
#pragma once

#include "platform/ui/app.h"
#include "player/core/player_app_settings.h"

class CKPX_CCTVApp : public CWinAppEx, public PlayerAppSettings {
 public:
  CKPX_CCTVApp();

  BOOL InitInstance() override;
};
