/*
 * Judges one received image file. JudgeImageFile opens it through CReadFile, parses the header
 * from its first bytes and compares the file's length with the length the header promises. Only
 * for a good file of at most kPreviewPixelLimit pixels does it read every pixel as RGB and write
 * the PNG preview beside the file. Each early return leaves problem and noPreview saying why it
 * stopped. good is set once header and length agree, and cleared again if the pixel read then
 * fails.
 */
#include "FileVerdict.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "PngPreview.h"
#include "PreviewRow.h"

namespace standin {

namespace {

// A file opened for reading that lets the plug-in's next export replace it.
class CReadFile {
public:
    // Sharing write and delete lets the file be replaced or removed while this handle is open.
    explicit CReadFile(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {}
    ~CReadFile() {
        if (IsOpen()) CloseHandle(handle_);
    }
    CReadFile(const CReadFile&) = delete;
    CReadFile& operator=(const CReadFile&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

    bool Length(uint64_t* length) const {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(handle_, &size)) return false;
        *length = static_cast<uint64_t>(size.QuadPart);
        return true;
    }

    // Reads up to count bytes from the current position; fewer only at the end of the file.
    size_t Read(uint8_t* buffer, size_t count) {
        size_t total = 0;
        while (total < count) {
            // ReadFile takes a DWORD count, so large requests go in pieces of at most 2^30 bytes;
            // a read of zero bytes marks the end and stops the loop.
            const DWORD ask = static_cast<DWORD>(std::min<size_t>(count - total, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(handle_, buffer + total, ask, &got, nullptr) || got == 0) break;
            total += got;
        }
        return total;
    }

    bool Seek(uint64_t offset) {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) != 0;
    }

private:
    HANDLE handle_;
};

// The pixel data as 8-bit RGB, read in pieces; false when the file ends early or a read fails.
bool ReadPreviewPixels(CReadFile& file, const ImageHeader& header, std::vector<uint8_t>* rgb) {
    // The RGB buffer holds the whole image at once, up to 2^26 pixels times 3 bytes, 192 MiB,
    // which is why the caller checks the pixel count first.
    const uint64_t pixels = uint64_t{header.columns} * header.rows;
    const size_t perPixel = BytesPerPixel(header.kind);
    constexpr size_t kPiece = 65536;  // pixels per read
    std::vector<uint8_t> samples(kPiece * perPixel);
    rgb->resize(static_cast<size_t>(pixels) * 3);
    // The header read went past the header, so the position moves back to where the pixel data
    // starts.
    if (!file.Seek(header.bytes)) return false;
    for (uint64_t done = 0; done < pixels;) {
        // e.g. 100000 pixels take one read of 65536 and one of 34464.
        const size_t count = static_cast<size_t>(std::min<uint64_t>(kPiece, pixels - done));
        if (file.Read(samples.data(), count * perPixel) != count * perPixel) return false;
        PreviewRow(header.kind, samples.data(), count, rgb->data() + done * 3);
        done += count;
    }
    return true;
}

}  // namespace

FileVerdict JudgeImageFile(const std::string& path) {
    FileVerdict result;
    CReadFile file(path);
    if (!file.IsOpen()) {
        result.problem = "cannot open the file (error " + std::to_string(GetLastError()) + ")";
        result.noPreview = "the file cannot be read";
        return result;
    }
    result.lengthKnown = file.Length(&result.length);

    uint8_t start[kLongestHeader];
    // A file shorter than kLongestHeader passes only the bytes actually read, so the parser sees
    // its true size.
    const HeaderCheck check = ParseImageHeader(start, file.Read(start, sizeof start));
    if (!check.ok) {
        result.problem = check.problem;
        result.noPreview = "the header is not one of ours";
        return result;
    }
    result.headerRead = true;
    result.header = check.header;
    // The checks run in this order, and the first one that fails gives the reported problem.
    if (!ExpectedFileLength(check.header, &result.expectedLength)) {
        result.problem = "the header promises more than 2^64 bytes";
    } else if (!result.lengthKnown) {
        result.problem = "the file's length cannot be had";
    } else if (result.length != result.expectedLength) {
        result.problem = std::string(result.length < result.expectedLength ? "shorter" : "longer") +
                         " than its header promises";
    }
    if (!result.problem.empty()) {
        result.noPreview = "the file is not as its header says";
        return result;
    }
    result.good = true;

    const uint64_t pixels = uint64_t{check.header.columns} * check.header.rows;
    // Only good files get this far; a good file too large to hold in memory stays good, just
    // without a preview.
    if (pixels > kPreviewPixelLimit) {
        result.noPreview = "more than " + std::to_string(kPreviewPixelLimit) + " pixels";
        return result;
    }
    std::vector<uint8_t> rgb;
    if (!ReadPreviewPixels(file, check.header, &rgb)) {
        // The verdict turns bad again, and the same reason explains the missing preview.
        result.good = false;
        result.problem = "reading the pixel data failed";
        result.noPreview = result.problem;
        return result;
    }
    // The preview goes beside the file; e.g. a.ppm gets a.ppm.preview.png.
    const std::string preview = path + ".preview.png";
    if (WritePngPreview(preview, check.header.columns, check.header.rows, rgb)) {
        result.preview = preview;
    } else {
        result.noPreview = "cannot write " + preview;
    }
    return result;
}

}  // namespace standin
