// Clearing the exchange folder before a timed Start. The module empties that folder
// itself at every export; deleting a large earlier export there costs a fifth of a
// second or more, which a measurement of the export alone should not carry but
// should see on its own.
#pragma once

#include <cstdint>
#include <string>

namespace hostsim {

struct Deletion {
    uint64_t files = 0;  // deleted
    uint64_t bytes = 0;  // their sizes together
    uint64_t failed = 0;  // files that could not be deleted
    double seconds = 0;  // listing and deleting, steady clock
};

// Deletes the ordinary files directly in folder; nothing when it is missing.
Deletion DeleteFilesIn(const std::string& folder);

// For example "1 file of 1200000023 bytes deleted in 0.183412 s".
std::string DescribeDeletion(const Deletion& deletion);

}  // namespace hostsim
