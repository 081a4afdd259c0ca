// An INI document edited in place: values are read and written key by key, and every line
// the program does not change keeps its bytes (other keys, sections, comments, the encoding,
// line ends). Section and key names match without regard to ASCII case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/TextEncoding.h"

namespace orvik::app {

class IniFile {
public:
    IniFile() = default;  // empty document, UTF-8, CR LF line ends

    // Any bytes are accepted: lines that cannot be decoded or parsed are kept but never match.
    static IniFile FromBytes(std::string_view bytes);

    // The value of the first such key in the first such section, blanks around it removed and
    // one pair of enclosing quotes taken off; nullopt when missing or not decodable.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // Replaces the key's value, or adds the key at the end of its section (the section at the
    // end of the document when missing). A line break or NUL ends the value. A value the
    // document's encoding cannot hold turns a CP932 document into UTF-8.
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // Whether the document has a section of this name.
    bool HasSection(std::string_view section) const { return FindSection(section) != std::string::npos; }

    // A line no lookup can take: not decodable, or not blank, a comment (;), a section header
    // or a key=value line of a section. Its number from 1 and its text.
    struct UnreadableLine {
        std::size_t number = 0;
        std::string text;
    };
    // The first such line and how many there are.
    std::optional<UnreadableLine> FirstUnreadableLine(std::size_t* count = nullptr) const;

    std::string ToBytes() const;
    base::TextEncoding Encoding() const { return encoding_; }
    // Whether the bytes read ended in half a code unit (a UTF-16 file with one byte too many).
    // Cutting a last line without line end, it makes that line give no key (its section header
    // still reads) and is written back after it until a line is added after it.
    bool EndsInStrayByte() const { return strayByte_; }

private:
    struct Line {
        std::string raw;        // content bytes as read, without line end
        std::string rawEnding;  // line-end bytes as read
        std::string text;       // content in UTF-8
        std::string ending;     // "\r\n", "\n" or "" (last line)
        bool lossy = false;     // content not decodable: never matches, kept as read
        bool cut = false;       // the last line, which lost half a code unit: gives no key
        bool dirty = false;     // content changed: written from text
    };
    struct KeyLine {
        std::string_view key;
        std::string_view value;
    };

    static std::optional<std::string_view> SectionName(const Line& line);
    static std::optional<KeyLine> KeyValue(const Line& line);
    static bool NamesKey(const Line& line, std::string_view key);
    // Index of the first line of the section's first occurrence (its header), or npos.
    std::size_t FindSection(std::string_view section) const;
    std::size_t SectionEnd(std::size_t header) const;  // index after its last line
    void EnsureEndsWithNewline();
    void InsertLine(std::size_t at, std::string text);
    void ConvertToUtf8();
    std::string EncodeText(std::string_view text) const;

    std::vector<Line> lines_;
    base::TextEncoding encoding_ = base::TextEncoding::Utf8;
    bool strayByte_ = false;
    std::string stray_;  // the half code unit set aside
    std::string newline_ = "\r\n";
};

}  // namespace orvik::app
