/*
 * Turns a solar camera's power text into a battery level and a charging flag. The format with an
 * explicit level is tried first, then the voltage-based one.
 */
#include "player/video/parsers/power_status.h"

#include <algorithm>
#include <cstdio>

PowerStatus ReadPowerStatus(const char* text) {
  PowerStatus status;
  if (!text) return status;
  float solarVolts = 0, solarAmps = 0, batteryVolts = 0, batteryAmps = 0;
  int spare = 0, level = 0, charging = 0;
  if (std::sscanf(text, "Solar:  %f,  %f / Batt: %f, %f, %d,%d,%d", &solarVolts, &solarAmps, &batteryVolts,
                  &batteryAmps, &spare, &level, &charging) == 7) {
    status.level = std::clamp(level, 0, kBatteryLevelMax);
    status.charging = charging > 0 ? 1 : 0;
    return status;
  }
  if (std::sscanf(text, "Solar:  %fV,  %fA / Battery: %fV, %fA", &solarVolts, &solarAmps, &batteryVolts,
                  &batteryAmps) == 4) {
    status.level = 1;
    // Example: 12.9 V exceeds 12.72 and 12.87, which gives level 3. Exceeding all four thresholds
    // gives the maximum of 5.
    for (float threshold : kBatteryLevelVolts) status.level += batteryVolts > threshold ? 1 : 0;
    status.charging = batteryAmps > 0 ? 1 : 0;
  }
  return status;
}
