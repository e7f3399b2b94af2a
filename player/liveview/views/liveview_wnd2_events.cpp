// The camera metadata that an H.264 view reads after each rendered
// picture (SEI user data): the event text with its timers, the motion
// areas and the power status, and what the cell is told about them.
#include <cstring>

#include "player/core/player_messages.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "player/video/parsers/jpeg_comment_events.h"
#include "player/video/parsers/power_status.h"
#include "player/video/parsers/sei_metadata.h"

namespace {

constexpr UINT_PTR EventTimer(int bit) { return TIMER_EVENT_BASE + bit; }

// The motion areas of the camera, shared by all views as the renderer
// reads them (two bytes used).
uint8_t g_motionAreaMask[150];

}  // namespace

LRESULT CLiveviewWnd2::OnFrameRendered(WPARAM, LPARAM) {
  ++Counters()->decodedFrames;
  if (IsTileMode()) {
    if (CWnd* parent = GetParent())
      PostMessageW(parent->GetSafeHwnd(), WM_VIEW_VIDEO_ARRIVED, reinterpret_cast<WPARAM>(GetSafeHwnd()), 0);
  }
  ParseSeiMetadata();
  if (Renderer()) m_context->renderer.SetTextLine(1, TemperatureText().GetString());
  // Each picture covers the editor's frames and handles: paint them again.
  if (IsEditingPrivacyMask()) Invalidate();
  return 0;
}

void CLiveviewWnd2::ParseSeiMetadata() {
  const std::vector<uint8_t> unit = m_context->LastFrame();
  WalkSeiMetadata(unit.data(), static_cast<int>(unit.size()), [this](const SeiMetadataBlock& block) {
    switch (block.tag) {
      case kSeiTagEvents:
        ParseEventText(block.payload);
        break;
      case kSeiTagMotionAreas:
        ParseMotionAreas(block.payload, block.length);
        break;
      case kSeiTagPowerStatus:
        if (Renderer()) ParsePowerStatus(block.payload);
        break;
      default:
        break;  // analytics blocks come through the analytics stream
    }
  });
}

void CLiveviewWnd2::ParseEventText(const char* text) {
  const CameraEventKeys keys = ReadCameraEventKeys(text, Channel());
  SetTemperatureText(keys.temperature);
  HandleEventMask(keys.mask);
  if (keys.mask == 0) return;
  auto renderer = Renderer();
  if (!renderer) return;
  renderer->SetEventWord(static_cast<uint32_t>(EventWord()));
  if (IsOption(OPTION_EVENT_ICONS) && (keys.mask & EVENT_TEMPERATURE))
    renderer->SetTemperatureIcon(m_temperatureIcons[1].bitmap);
}

void CLiveviewWnd2::ParseMotionAreas(const char* payload, int length) {
  // Only the motion set-up shows the camera's areas.
  if (!MotionSetup() || !HeaderMotion() || length < 2) return;
  std::memset(g_motionAreaMask, 0, sizeof g_motionAreaMask);
  g_motionAreaMask[0] = static_cast<uint8_t>(payload[0]);
  g_motionAreaMask[1] = static_cast<uint8_t>(payload[1]);
  if (auto renderer = Renderer()) renderer->SetMotionAreaMask(g_motionAreaMask);
}

void CLiveviewWnd2::ParsePowerStatus(const char* text) {
  auto renderer = Renderer();
  if (!renderer) return;
  const PowerStatus status = ReadPowerStatus(text);
  if (status.level < 0) {
    renderer->SetBatteryState(-1, 0);
    return;
  }
  if (status.level != renderer->OverlaySnapshot().batteryLevel)
    renderer->SetBatteryIcons(m_batteryIcons[status.level].bitmap, ChargeIcon().bitmap);
  renderer->SetBatteryState(status.level, status.charging);
}

void CLiveviewWnd2::OnEventTimer(UINT_PTR id) {
  const bool eventTimer = id > TIMER_EVENT_BASE && id <= EventTimer(EVENT_TEMPERATURE);
  CLiveviewWnd::OnTimer(id);
  if (!eventTimer) return;
  KillTimer(id);
  if (auto renderer = Renderer()) {
    if (id == EventTimer(EVENT_TEMPERATURE)) renderer->SetTemperatureIcon(m_temperatureIcons[0].bitmap);
    renderer->SetEventWord(static_cast<uint32_t>(EventWord()));
  }
}

void CLiveviewWnd2::ClearRendererEvents() {
  if (auto renderer = Renderer()) {
    renderer->SetEventWord(static_cast<uint32_t>(EventWord()));
    renderer->SetTemperatureIcon(m_temperatureIcons[0].bitmap);
  }
}
