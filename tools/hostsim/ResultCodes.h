// What the result codes that modules return mean, for the simulator's report.
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

// The meaning of a code the modules can return, or null for any other code.
const char* ResultMeaning(int16_t code);

// For example "-30901 (the companion application could not be started)" or "-1 (host/other)".
std::string DescribeResult(int16_t code);

}  // namespace hostsim
