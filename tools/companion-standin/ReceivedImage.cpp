/*
 * Parses the first bytes of a received file line by line: magic, width, height and the fixed
 * fourth line. Each line must end in a line feed within kLongestHeader bytes. Each failure returns
 * at once through Refuse with a reason. A success records where the header ends, so the reader and
 * ExpectedFileLength can find and size the pixel data.
 */
#include "ReceivedImage.h"

#include <cstring>
#include <limits>

namespace standin {

namespace {

// Reads one line ended by a line feed from bytes[*at..count); false when no line
// feed comes within the bytes.
bool TakeLine(const uint8_t* bytes, size_t count, size_t* at, std::string* line) {
    // The search stops at count, so a line must end inside the bytes looked at; the line feed is
    // left out of the line, and at moves past it.
    const void* feed = std::memchr(bytes + *at, '\n', count - *at);
    if (feed == nullptr) return false;
    const size_t end = static_cast<size_t>(static_cast<const uint8_t*>(feed) - bytes);
    line->assign(reinterpret_cast<const char*>(bytes + *at), end - *at);
    *at = end + 1;
    return true;
}

// What "%i" makes of a positive 32-bit number: digits only, no sign, no leading zero.
bool ParseDimension(const std::string& text, uint32_t* value) {
    // Ten digits is the most that can stay below 2^31; a leading zero is refused, which also
    // refuses "0" itself.
    if (text.empty() || text.size() > 10 || text[0] == '0') return false;
    uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    // e.g. 2147483647 passes, while 2147483648 is refused although it fits in uint32_t.
    if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    *value = static_cast<uint32_t>(number);
    return true;
}

HeaderCheck Refuse(const std::string& problem) {
    HeaderCheck check;
    check.problem = problem;
    return check;
}

}  // namespace

HeaderCheck ParseImageHeader(const uint8_t* bytes, size_t count) {
    // Bytes past the longest possible header are ignored, so every line feed must come within the
    // first 33 bytes.
    if (count > kLongestHeader) count = kLongestHeader;
    const std::string within = " within the first " + std::to_string(count) + " bytes";
    size_t at = 0;
    std::string magic, width, height, value;
    if (!TakeLine(bytes, count, &at, &magic)) return Refuse("no line feed ends the first line" + within);
    HeaderCheck check;
    if (magic == "P6") {
        check.header.kind = ImageFileKind::Ppm;
    } else if (magic == "PF") {
        check.header.kind = ImageFileKind::Pfm;
    } else {
        return Refuse("the first line is neither \"P6\" nor \"PF\"");
    }
    const char* const kNotANumber = " line is no positive decimal number (digits only, no leading zero, below 2^31)";
    if (!TakeLine(bytes, count, &at, &width)) return Refuse("no line feed ends the width line" + within);
    if (!ParseDimension(width, &check.header.columns)) return Refuse(std::string("the width") + kNotANumber);
    if (!TakeLine(bytes, count, &at, &height)) return Refuse("no line feed ends the height line" + within);
    if (!ParseDimension(height, &check.header.rows)) return Refuse(std::string("the height") + kNotANumber);
    // The fourth line must match exactly; spaces or other spellings of the same number are
    // refused.
    const char* expected = check.header.kind == ImageFileKind::Ppm ? "65535" : "-1.0000";
    if (!TakeLine(bytes, count, &at, &value)) return Refuse("no line feed ends the fourth line" + within);
    if (value != expected) return Refuse(std::string("the fourth line is not \"") + expected + "\"");
    // at now stands just past the fourth line feed, so it is the header's length; e.g.
    // "P6\n2\n3\n65535\n" gives 13.
    check.header.bytes = at;
    check.ok = true;
    return check;
}

uint32_t BytesPerPixel(ImageFileKind kind) { return kind == ImageFileKind::Ppm ? 6 : 12; }

const char* KindName(ImageFileKind kind) { return kind == ImageFileKind::Ppm ? "PPM" : "PFM"; }

bool ExpectedFileLength(const ImageHeader& header, uint64_t* length) {
    const uint64_t pixels = uint64_t{header.columns} * header.rows;  // below 2^62
    const uint64_t perPixel = BytesPerPixel(header.kind);
    // Dividing the remaining room by perPixel tests both the multiplication and the addition for
    // overflow before either is done.
    if (pixels > (std::numeric_limits<uint64_t>::max() - header.bytes) / perPixel) return false;
    *length = header.bytes + pixels * perPixel;
    return true;
}

}  // namespace standin
