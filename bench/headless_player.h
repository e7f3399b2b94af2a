// The player's process as the benchmarks run it: headless Qt, the layer's
// UI thread and the player's resources and settings, in English.
#pragma once

#include <QApplication>
#include <functional>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/ui/window/message_loop.h"
#include "player/core/player_app_settings.h"
#include "player/resources/player_resources.h"

namespace orvo::bench {

// Runs `body` on the UI thread of such a process; its result.
inline int RunHeadlessPlayer(int argc, char** argv, const std::function<int()>& body) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  orvo::ui::InitializeUiThread();
  av_log_set_level(AV_LOG_ERROR);
  RegisterPlayerResources();
  PlayerAppSettings player;
  player.m_strLanguageCode = L"en";
  return body();
}

}  // namespace orvo::bench
