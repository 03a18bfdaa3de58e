/*
 * Explains in words why a settings text gives no value. ReadLines cuts the text into lines and
 * ReadLine marks each one as a section, a key or neither. FindMeantLine then finds the first entry
 * named as the section and the first key entry named as the key. It tries causes in a fixed order:
 * CR-only line ends, the entry limit, a missing or misspelt section, a key above its section, a
 * misspelt or unfinished key, and last a NUL byte. The first cause that fits is returned, and
 * NameDistance decides what counts as a letter-case slip or a typo.
 */
#include "MeantLine.h"

#include <algorithm>
#include <vector>

#include "common/SharedNames.h"
#include "exchange/SettingsFile.h"

namespace check {

namespace {

// Names within this distance look meant as the name the plug-in wants.
constexpr size_t kTypoDistance = 2;

// Lower-cases ASCII letters only; every other byte, lead and trail bytes included, stays as it is,
// so NameDistance compares those bytes exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only space and tab count as blank; CR does not, which is how a stray CR survives trimming so
// that BlameSection can see it.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// A distance of zero already needs equal lengths; the size test just skips building NameDistance's
// table when the lengths differ.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && NameDistance(a, b) == 0;
}

enum class Kind { kNone, kSection, kKey };

// number is the line's 1-based place in the text; every line before the cut is kept, so it matches
// the line as counted in the file.
struct Line {
    size_t number = 0;
    std::string text;
    Kind kind = Kind::kNone;
    std::string name;   // as the reader names it
    std::string inner;  // of a section line: between its brackets, trimmed
    std::string after;  // of a section line: after its "]", trimmed
};

// A trimmed line that starts with "[" and holds a "]" is a section, even if it also holds "=";
// otherwise any "=" makes it a key, named by the trimmed text before the first "=".
Line ReadLine(size_t number, const std::string& text, const LeadBytes& lead) {
    Line line;
    line.number = number;
    line.text = text;
    const std::string trimmed = Trimmed(text);
    const size_t close = lead.FindFirst(trimmed, ']');
    if (!trimmed.empty() && trimmed[0] == '[' && close != std::string::npos) {
        line.kind = Kind::kSection;
        // Only the "[" and the first "]" are blanked and the rest is kept, so "[a] ; b" is named
        // "a  ; b": the whole-line name that BlameSection's second case describes.
        std::string named = trimmed;
        named[0] = ' ';
        named[close] = ' ';
        line.name = Trimmed(named);
        line.inner = Trimmed(trimmed.substr(1, close - 1));
        line.after = Trimmed(trimmed.substr(close + 1));
    } else if (lead.FindFirst(text, '=') != std::string::npos) {
        line.kind = Kind::kKey;
        line.name = Trimmed(text.substr(0, lead.FindFirst(text, '=')));
    }
    return line;
}

std::vector<Line> ReadLines(const std::string& text, const LeadBytes& lead) {
    std::vector<Line> lines;
    // A NUL ends the reader's work, and the line that holds it is not used.
    const size_t nul = text.find('\0');
    // With a NUL, end is the start of the line that holds it, so that line and all lines after it
    // are dropped. A NUL on the first line makes rfind give npos, and npos + 1 wraps to 0, so no
    // line is kept.
    const size_t end = nul == std::string::npos ? text.size() : text.rfind('\n', nul) + 1;
    size_t begin = 0;
    while (begin <= end) {
        size_t lineEnd = text.find('\n', begin);
        if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
        std::string line = text.substr(begin, lineEnd - begin);
        // Only a CR right before an LF is dropped. A CR ending an unterminated last line, or the
        // first CR of CR CR LF, stays in the line.
        if (lineEnd < end && !line.empty() && line.back() == '\r') line.pop_back();
        if (lineEnd < end || !line.empty()) lines.push_back(ReadLine(lines.size() + 1, line, lead));
        begin = lineEnd + 1;
    }
    return lines;
}

std::string Section() { return std::string("[") + names::kSettingsSection + "]"; }
std::string Key() { return std::string(names::kSettingsKey) + "="; }

MeantLine Blame(const Line& line, const std::string& reason, const std::string& advice) {
    return MeantLine{line.number, reason, advice};
}

// A section line that looks meant as the section.
bool BlameSection(const std::vector<Line>& lines, const std::function<std::string(const std::string&)>& shown,
                  MeantLine& meant) {
    // Called only when no entry is named exactly as the section. Lines are tried from the top, and
    // on each line the cases run from most to least particular, so a stray CR or trailing text
    // wins over a letter-case or typo match on the same line.
    const std::string wanted = names::kSettingsSection;
    const std::string lineText = "put " + Section() + " alone on its line";
    for (const Line& line : lines) {
        const std::string at = "line " + std::to_string(line.number) + " \"" + shown(line.text) + "\"";
        // after is "\r" when the line ended CR CR LF: the reader drops one CR and trimming keeps
        // the other.
        if (line.kind == Kind::kSection && line.inner == wanted && line.after == "\r") {
            meant = Blame(line,
                          at + " ends with a stray CR before its line end (CR CR LF), which the plug-in takes as part "
                               "of the name.",
                          "save the file again in Notepad, which ends each line with one CR LF.");
            return true;
        }
        if (line.kind == Kind::kSection && line.inner == wanted && !line.after.empty()) {
            meant = Blame(line, at + " has more after " + Section() + "; the plug-in takes the whole line as the name.",
                          lineText + " and comments on lines of their own.");
            return true;
        }
        if (line.kind == Kind::kSection && SameIgnoringCase(line.inner, wanted)) {
            meant = Blame(line, at + " differs from " + Section() + " in letter case, which counts.",
                          "write " + Section() + " exactly so.");
            return true;
        }
        // Anything within kTypoDistance counts, for example one missing letter plus one swap of
        // neighbours, which is distance 2.
        if (line.kind == Kind::kSection && NameDistance(line.inner, wanted) <= kTypoDistance) {
            meant = Blame(line, at + " looks meant as " + Section() + ".", "write " + Section() + " exactly so.");
            return true;
        }
        // A line whose first non-blank byte is not "[" is no section, yet it may hold the section
        // text; found counts the bytes before it, blanks included, for example 3 when three bytes
        // precede the "[".
        const size_t found = line.text.find(Section());
        if (line.kind != Kind::kSection && found != std::string::npos) {
            meant = Blame(line,
                          at + " has characters before " + Section() + " (" + std::to_string(found) +
                              " bytes; an invisible mark is one).",
                          lineText + ", or save the file again as ANSI or UTF-8.");
            return true;
        }
    }
    return false;
}

// A key line, or a line without "=", that looks meant as the key.
bool BlameKey(const std::vector<Line>& lines, const std::function<std::string(const std::string&)>& shown,
              MeantLine& meant) {
    // Reached only once the section was found with no exact key above it. All lines are scanned
    // from the top, not only those below the section; the exact key name is excluded, so only near
    // misses are blamed.
    const std::string wanted = names::kSettingsKey;
    for (const Line& line : lines) {
        const std::string at = "line " + std::to_string(line.number) + " \"" + shown(line.text) + "\"";
        const std::string advice = "write the line as " + Key() + "followed by the folder.";
        if (line.kind == Kind::kKey && line.name != wanted && SameIgnoringCase(line.name, wanted)) {
            meant = Blame(line, at + " differs from " + wanted + " in letter case, which counts.", advice);
            return true;
        }
        if (line.kind == Kind::kKey && line.name != wanted && NameDistance(line.name, wanted) <= kTypoDistance) {
            meant = Blame(line, at + " looks meant as " + Key() + ".", advice);
            return true;
        }
        const std::string trimmed = Trimmed(line.text);
        // A line with no "=" whose trimmed text starts with the key name, in any letter case, is
        // taken as the key with its "=" missing.
        if (line.kind == Kind::kNone && trimmed.size() >= wanted.size() &&
            SameIgnoringCase(trimmed.substr(0, wanted.size()), wanted)) {
            meant = Blame(line, at + " has no \"=\" after " + wanted + ".", advice);
            return true;
        }
    }
    return false;
}

}  // namespace

size_t NameDistance(const std::string& a, const std::string& b) {
    // Optimal string alignment distance over lower-cased ASCII.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    // d[i][j] is the distance between the first i bytes of a and the first j bytes of b; the
    // borders cost i deletions or j insertions.
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of two neighbours costs one, so "abc" to "acb" is 1 rather than 2, and "abc"
            // to "ABD" is also 1, since case is ignored.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

namespace {

// When nothing more particular is to blame, a NUL byte is: the plug-in stops there.
MeantLine OrTheNul(const std::string& text, const MeantLine& meant) {
    // The line number is one more than the LFs before the NUL, so "a\nb\0" gives 2. ReadLines
    // dropped that line and every line after it, so a section or key standing there looks absent;
    // this message then takes the place of the general one.
    const size_t nul = text.find('\0');
    if (nul == std::string::npos) return meant;
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + nul, '\n'));
    return MeantLine{line,
                     "line " + std::to_string(line) +
                         " holds a NUL byte, where the plug-in stops reading: it reads no line from there on.",
                     "remove the NUL byte: save the file again in Notepad as ANSI or UTF-8."};
}

}  // namespace

MeantLine FindMeantLine(const std::string& text, const LeadBytes& lead,
                        const std::function<std::string(const std::string&)>& shown) {
    // entries points into lines, which stays unchanged for the rest of the call, so the pointers
    // stay valid.
    const std::vector<Line> lines = ReadLines(text, lead);
    const std::string section = names::kSettingsSection;
    const std::string key = names::kSettingsKey;

    // The entries the reader keeps, and where the section and the key stand among them.
    std::vector<const Line*> entries;
    for (const Line& line : lines) {
        if (line.kind != Kind::kNone) entries.push_back(&line);
    }
    // entries.size() means "not found" for all three indexes. sectionAt is the first entry named
    // as the section, of either kind; keyAnywhere is the first key entry named as the key; keyAt
    // is the first such key that comes after sectionAt.
    size_t sectionAt = entries.size();
    size_t keyAt = entries.size();
    size_t keyAnywhere = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (sectionAt == entries.size() && entries[i]->name == section) sectionAt = i;
        if (entries[i]->kind == Kind::kKey && entries[i]->name == key) {
            if (keyAnywhere == entries.size()) keyAnywhere = i;
            if (sectionAt < i && keyAt == entries.size()) keyAt = i;
        }
    }
    const std::string lineFeedAdvice = "save the file with Windows (CR LF) line ends, as Notepad does.";
    // No LF but some CR means the reader sees one line. This is checked first because every later
    // case assumes separate lines, and line number 0 says no single line is to blame.
    if (text.find('\n') == std::string::npos && text.find('\r') != std::string::npos) {
        return MeantLine{0, "its lines end with CR alone, so the plug-in sees one single line.", lineFeedAdvice};
    }
    // Entry indexes 0 to limit - 1 are the ones kept; an index of limit or more lies beyond them.
    const size_t limit = SettingsFile::kMaxEntries;
    // The section is kept but its key is not: for example, with the section at index 0 and the key
    // at index limit, limit entries stand before the key.
    if (sectionAt < limit && keyAt < entries.size() && keyAt >= limit) {
        return Blame(*entries[keyAt],
                     "line " + std::to_string(entries[keyAt]->number) + " holds " + Key() + ", but " +
                         std::to_string(limit) + " lines with [ ] or = stand before it; the plug-in reads no more.",
                     "move " + Section() + " and the " + Key() + " line to the top of the file.");
    }
    // The section itself lies beyond the limit. This comes after the key case, which needs the
    // section to be within the limit.
    if (sectionAt >= limit && sectionAt < entries.size()) {
        return Blame(*entries[sectionAt],
                     Section() + " stands on line " + std::to_string(entries[sectionAt]->number) + ", after " +
                         std::to_string(limit) + " lines with [ ] or =; the plug-in reads no more.",
                     "move " + Section() + " and the " + Key() + " line to the top of the file.");
    }
    MeantLine meant;
    // With no exact section, the order is: a section line that looks meant, then an exact key with
    // no section above it, then a NUL byte or the bare absence.
    if (sectionAt == entries.size()) {
        if (BlameSection(lines, shown, meant)) return meant;
        if (keyAnywhere < entries.size()) {
            return Blame(*entries[keyAnywhere],
                         "line " + std::to_string(entries[keyAnywhere]->number) + " holds " + Key() + ", but no " +
                             Section() + " line stands above it.",
                         "write " + Section() + " on the line above it.");
        }
        return OrTheNul(text, MeantLine{0, "no line holds " + Section() + ".",
                                        "write " + Section() + " on one line and " + Key() +
                                            "and the folder on the next."});
    }
    // The first exact key stands above the section; this is blamed before any near-miss key.
    if (keyAnywhere < sectionAt) {
        return Blame(*entries[keyAnywhere],
                     "line " + std::to_string(entries[keyAnywhere]->number) + " holds " + Key() + ", but above " +
                         Section() + " on line " + std::to_string(entries[sectionAt]->number) + ".",
                     "move the " + Key() + " line below " + Section() + ".");
    }
    if (BlameKey(lines, shown, meant)) return meant;
    return OrTheNul(text, MeantLine{0, "no line below " + Section() + " holds " + Key() + ".",
                                    "write " + Key() + "and the folder on the line after " + Section() + "."});
}

}  // namespace check
