// JPEG pictures made at test time with libjpeg-turbo, for the camera fakes
// and the tests of the views that show them.
#pragma once

#include <cstdint>
#include <string>

namespace orvo::test {

// A baseline JPEG of one colour (RGB), with a comment segment holding
// `comment` exactly when it is not empty.
std::string MakeTestJpeg(int width, int height, uint8_t red, uint8_t green, uint8_t blue,
                         const std::string& comment = {});

// A progressive JPEG of one colour (RGB), in the library's usual ten
// scans.
std::string MakeProgressiveTestJpeg(int width, int height, uint8_t red, uint8_t green, uint8_t blue);

// The comment a camera puts into its pictures: the identifier 'Z', 0x03,
// then the event text ("IO0:1 M0:1 TL0:C25.500") and a terminating zero.
std::string CameraEventComment(const std::string& eventText);

}  // namespace orvo::test
