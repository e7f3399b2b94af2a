// orvo-sim: simulated cameras on loopback for trying the player.
//
//   orvo-sim [--mjpeg N] [--h264 N] [--relay N] [--rtsp N] [--user U]
//            [--password P] [--size WxH] [--devmgr-settings FILE]
//
// Prints the player's command line (JSON) that names every camera on
// standard output, then serves until interrupted (Ctrl+C):
//   orvo-sim --h264 4 > cameras.json; OrvoPlayer - < cameras.json
//
// With --devmgr-settings the simulator also runs the account service
// (HTTPS, its own test authority) with one demo account whose devices are
// the H.264 and relay cameras, and writes the device manager's settings
// file FILE that points at it (scripts/run.sh).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "tools/orvo-sim/sim_account_service.h"
#include "tools/orvo-sim/sim_cameras.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: orvo-sim [--mjpeg N] [--h264 N] [--relay N] [--rtsp N] [--user U] [--password P] [--size WxH]"
               " [--devmgr-settings FILE]\n");
  return 2;
}

bool ParseCount(const char* text, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 64) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions options;
  std::string devmgrSettings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (arg == "--mjpeg" && ParseCount(value, options.mjpegCameras)) continue;
    if (arg == "--h264" && ParseCount(value, options.h264Cameras)) continue;
    if (arg == "--relay" && ParseCount(value, options.relayCameras)) continue;
    if (arg == "--rtsp" && ParseCount(value, options.rtspCameras)) continue;
    if (arg == "--user") {
      options.user = value;
      continue;
    }
    if (arg == "--password") {
      options.password = value;
      continue;
    }
    if (arg == "--devmgr-settings") {
      devmgrSettings = value;
      continue;
    }
    if (arg == "--size" && std::sscanf(value, "%dx%d", &options.width, &options.height) == 2 && options.width >= 16 &&
        options.height >= 16 && options.width <= 1280 && options.height <= 720 && options.width % 2 == 0 &&
        options.height % 2 == 0)
      continue;
    return Usage();
  }

  // Signals are taken by sigwait below, never by a handler.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  // The encoders' own chatter would bury the commands the cameras log.
  av_log_set_level(AV_LOG_ERROR);
  options.changingStatus = true;
  SimCameras cameras(options);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  std::cout << Json::writeString(writer, cameras.CommandLine()) << std::endl;
  std::unique_ptr<SimAccountService> service;
  if (!devmgrSettings.empty()) {
    const SimAccount account;
    service = std::make_unique<SimAccountService>(account, cameras.CommandLine());
    if (!service->WriteDeviceManagerSettings(devmgrSettings)) {
      std::fprintf(stderr, "orvo-sim: cannot write %s\n", devmgrSettings.c_str());
      return 1;
    }
    std::fprintf(stderr, "orvo-sim: account service on 127.0.0.1:%u; sign in as %s with password %s\n",
                 static_cast<unsigned>(service->port()), account.email.c_str(), account.password.c_str());
  }
  std::fprintf(stderr, "orvo-sim: serving on 127.0.0.1; Ctrl+C ends\n");
  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}
