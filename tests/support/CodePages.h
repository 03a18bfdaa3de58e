// The lead bytes of the ANSI code pages that tests run text through, written out as
// Windows lists them, apart from what the system says at run time.
#pragma once

#include "exchange/LeadBytes.h"

namespace test {

inline const LeadBytes kSingleByte;                              // 1252, 1251 and the like
inline const LeadBytes kCodePage932{{0x81, 0x9F}, {0xE0, 0xFC}};  // Japanese (Shift JIS)
inline const LeadBytes kCodePage936{{0x81, 0xFE}};                // Simplified Chinese (GBK)
inline const LeadBytes kCodePage949{{0x81, 0xFE}};                // Korean (Unified Hangul)
inline const LeadBytes kCodePage950{{0x81, 0xFE}};                // Traditional Chinese (Big5)

}  // namespace test
