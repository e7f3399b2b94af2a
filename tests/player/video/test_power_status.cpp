/*
 * Checks ReadPowerStatus on both text formats. In the short "Batt:" form, level and charging come
 * from the last two numbers, with the level clamped to 0..5. In the "Battery:" form with units,
 * the level follows the voltage and charging is 1 only for a positive current. Text without a
 * battery part, empty text and nullptr give level -1.
 */
#include <gtest/gtest.h>

#include "player/video/parsers/power_status.h"

namespace {

TEST(PowerStatus, BothFormatsGiveLevelAndCharging) {
  const struct {
    const char* text;
    int level;
    int charging;
  } cases[] = {
      {"Solar:  13.5,  0.2 / Batt: 12.9, 0.3, 7,4,1", 4, 1},
      {"Solar:  13.5,  0.2 / Batt: 12.9, 0.3, 7,4,0", 4, 0},
      {"Solar:  13.5,  0.2 / Batt: 12.9, 0.3, 7,9,1", 5, 1},   // no icon above 5
      {"Solar:  13.5,  0.2 / Batt: 12.9, 0.3, 7,-2,0", 0, 0},  // nor below 0
      {"Solar:  13.50V,  0.20A / Battery: 12.90V, 0.30A", 3, 1},
      {"Solar:  13.50V,  0.20A / Battery: 12.72V, 0.30A", 1, 1},
      {"Solar:  13.50V,  0.20A / Battery: 13.10V, 0.00A", 5, 0},
      {"Solar:  13.50V,  0.20A / Battery: 12.00V, -0.10A", 1, 0},
      {"Solar:  13.50V,  0.20A", -1, 0},
      {"", -1, 0},
  };
  for (const auto& c : cases) {
    const PowerStatus status = ReadPowerStatus(c.text);
    EXPECT_EQ(status.level, c.level) << c.text;
    EXPECT_EQ(status.charging, c.charging) << c.text;
  }
  EXPECT_EQ(ReadPowerStatus(nullptr).level, -1);
}

}  // namespace
