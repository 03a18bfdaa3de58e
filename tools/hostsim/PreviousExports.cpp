/*
 * Deletes each file that ListFiles reports in a folder, counting the deleted files, their listed
 * sizes and the failures, and times the whole pass on the steady clock. DescribeDeletion turns
 * that tally into one report line.
 */
#include "PreviousExports.h"

#include <chrono>
#include <cstdio>

#include <windows.h>

#include "ExchangeFolder.h"

namespace hostsim {

Deletion DeleteFilesIn(const std::string& folder) {
    Deletion deletion;
    const auto began = std::chrono::steady_clock::now();
    for (const FolderEntry& entry : ListFiles(folder)) {
        if (DeleteFileA((folder + "\\" + entry.name).c_str())) {
            ++deletion.files;
            // The size added is the one from the listing; the file is not measured again.
            deletion.bytes += entry.size;
        } else {
            ++deletion.failed;
        }
    }
    deletion.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return deletion;
}

std::string DescribeDeletion(const Deletion& deletion) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f s", deletion.seconds);
    std::string text = std::to_string(deletion.files) + (deletion.files == 1 ? " file" : " files") + " of " +
                       std::to_string(deletion.bytes) + " bytes deleted in " + seconds;
    // The failure clause is added only when at least one delete failed.
    if (deletion.failed > 0) text += "; " + std::to_string(deletion.failed) + " could not be deleted";
    return text;
}

}  // namespace hostsim
