#include "devicemanager/player_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <thread>

#include <json/writer.h>

#include "devicemanager/env_settings.h"
#include "platform/base/textconv.h"

extern char** environ;

namespace {

std::string Narrow(const CString& text) { return orvo::platform::WideToNarrow(text.str()); }

// Writes the whole text to the player's input, closes it and reaps the
// player when it ends. SIGPIPE is blocked on this thread, so a player that
// ends early only makes the write fail.
void FeedAndReap(int fd, pid_t child, std::string text) {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      orvo::devmgr::DeviceManagerTrace(L"the player did not take its command line");
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A SIGPIPE left pending on this thread goes with it.
  const timespec none{0, 0};
  while (sigtimedwait(&pipe, nullptr, &none) > 0) {
  }
}

}  // namespace

Json::Value BuildPlayerCamera(const DeviceRecord& d) {
  Json::Value camera(Json::objectValue);
  camera["Name"] = Narrow(d.Name);
  camera["URL"] = Narrow(d.Url);
  camera["Port"] = Narrow(d.Port);
  camera["RtspPort"] = Narrow(d.RtspPort);
  camera["ID"] = Narrow(d.UserId);
  camera["Password"] = Narrow(d.Password);
  camera["DeviceType"] = Narrow(d.DeviceType);
  camera["DefaultResolution"] = Narrow(d.DefaultResolution);
  camera["StreamingServerIP"] = Narrow(d.StreamingServerIP);
  camera["StreamingServerPort"] = Narrow(d.StreamingServerPort);
  camera["AudioSupport"] = Narrow(d.AudioSupport);
  camera["IOSupport"] = Narrow(d.IOSupport);
  camera["PanTiltSupport"] = Narrow(d.PanTiltSupport);
  camera["ZoomSupport"] = Narrow(d.ZoomSupport);
  camera["FocusSupport"] = Narrow(d.FocusSupport);
  camera["AuxSupport"] = Narrow(d.AuxSupport);
  camera["PresetNo"] = Narrow(d.PresetNo);
  camera["PlaybackSupport"] = Narrow(d.PlaybackSupport);
  camera["MacAddress"] = Narrow(d.MacAddress);
  camera["UseStreamingServer"] = Narrow(d.UseStreamingServer);
  return camera;
}

std::string BuildPlayerCommandLine(const Json::Value& cameras, const CString& languageCode) {
  Json::Value root(Json::objectValue);
  root["NUM_CAMERAS"] = cameras.size();
  root["Cameras"] = cameras;
  root["Language"] = Narrow(languageCode);
  return Json::StyledWriter().write(root);
}

bool LaunchPlayer(const Json::Value& cameras, const CString& languageCode, const CString& programFolder) {
  const std::string text = BuildPlayerCommandLine(cameras, languageCode);
  const std::string path = Narrow(programFolder) + "OrvoPlayer";
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    orvo::devmgr::DeviceManagerTrace(L"the player cannot be started: no pipe");
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  char arg0[] = "OrvoPlayer";
  char arg1[] = "-";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t child = 0;
  const int error = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (error != 0) {
    close(fds[1]);
    CString line;
    line.Format(L"the player cannot be started, %s, %s", orvo::platform::NarrowToWide(path).c_str(),
                orvo::platform::NarrowToWide(std::strerror(error)).c_str());
    orvo::devmgr::DeviceManagerTrace(line);
    return false;
  }
  std::thread(FeedAndReap, fds[1], child, text).detach();
  return true;
}

bool IsPlayerDevice(const DeviceRecord& device) { return std::wcstol(device.DeviceType, nullptr, 10) >= 5; }

MergeOutcome MergeChosenDevices(DeviceRecord* const* current, DeviceRecord* const* fresh,
                                const std::vector<int>& chosenIndexes) {
  MergeOutcome outcome;
  for (const int index : chosenIndexes) {
    DeviceRecord* device = DeviceAt(current, index);
    if (!device || !IsPlayerDevice(*device)) continue;
    const DeviceRecord* found = FindDeviceByMac(fresh, device->MacAddress);
    if (!found) {
      outcome.listChanged = true;
      outcome.cameras = Json::Value();
      return outcome;
    }
    if (!DeviceRecordsEqual(*device, *found)) {
      CopyDeviceRecord(*found, *device);
      outcome.updatedRows.push_back(index);
    }
    outcome.cameras.append(BuildPlayerCamera(*device));
  }
  return outcome;
}

Json::Value CamerasOfChosenDevices(DeviceRecord* const* current, const std::vector<int>& chosenIndexes) {
  Json::Value cameras;
  for (const int index : chosenIndexes) {
    const DeviceRecord* device = DeviceAt(current, index);
    if (device && IsPlayerDevice(*device)) cameras.append(BuildPlayerCamera(*device));
  }
  return cameras;
}

std::vector<int> ChosenDeviceIndexes(int page, int rowCount, const std::vector<bool>& checkedRows, bool allRows) {
  std::vector<int> indexes;
  for (int row = 0; row < rowCount; ++row) {
    if (allRows || (static_cast<std::size_t>(row) < checkedRows.size() && checkedRows[row])) {
      indexes.push_back(page * 16 + row);
    }
  }
  return indexes;
}
