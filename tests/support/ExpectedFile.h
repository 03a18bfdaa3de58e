// The file an export of the fake host's image must give, worked out from the file
// layout directly and not through the plug-in's converters: the header, then three
// samples per pixel, top row first.
#pragma once

#include <cstdint>
#include <vector>

#include "support/FakeHost.h"

namespace test {

// For the six supported kinds (8, 16 or 32 bits, RGB or gray, extra planes allowed).
std::vector<uint8_t> ExpectedFile(const FakeHost& host);

// The header and only the first rows of pixel data, as a transfer cut short leaves
// the file.
std::vector<uint8_t> ExpectedFile(const FakeHost& host, int32_t rows);

}  // namespace test
