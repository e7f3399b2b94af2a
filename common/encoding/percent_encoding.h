// Percent-encoding of a text for one part of a URL (a path segment, a user
// name or password): every byte outside A-Z a-z 0-9 - . _ ~ becomes %XX,
// so no text can add a separator ("/", "@", ":") to the URL it goes into.
#pragma once

#include <string>
#include <string_view>

std::string PercentEncode(std::string_view text);
