// The power status text a solar-powered camera sends with its pictures,
// in either of its two formats:
//   "Solar:  %f,  %f / Batt: %f, %f, %d,%d,%d"  (level and charging given)
//   "Solar:  %fV,  %fA / Battery: %fV, %fA"     (level from the voltage)
#pragma once

struct PowerStatus {
  int level = -1;  // battery icon level 0-5; -1 when the text is in neither format
  int charging = 0;
};

// Voltage thresholds of the second format: level 1, plus one for each
// threshold the battery voltage exceeds.
constexpr float kBatteryLevelVolts[] = {12.72f, 12.87f, 13.01f, 13.07f};
constexpr int kBatteryLevelMax = 5;

// A level outside the battery icons (0 to 5) is clamped to them.
PowerStatus ReadPowerStatus(const char* text);
