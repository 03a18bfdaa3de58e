// Sizes as a user reads them.
#pragma once

#include <cstdint>
#include <string>

namespace check {

// "1023 bytes" below 10 kB, otherwise kB, MB, GB or TB (of 1000) with one decimal,
// rounded down so that a size is never shown larger than it is: "5.4 GB".
std::string ByteCount(uint64_t bytes);

}  // namespace check
