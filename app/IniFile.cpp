#include "app/IniFile.h"

#include "base/Text.h"
#include "base/Utf.h"

#include <algorithm>

namespace orvik::app {

namespace {

constexpr std::size_t npos = std::string::npos;

std::string_view Trim(std::string_view s) { return base::TrimBlanks(s); }

bool SameName(std::string_view a, std::string_view b) { return base::EqualsIgnoreCase(a, b); }

// The text before any NUL: a NUL ends a line's meaning, as in the Windows profile functions.
std::string_view Meaningful(const std::string& text) {
    std::string_view view = text;
    return view.substr(0, view.find('\0'));
}

bool IsLineFeed(std::string_view bytes, std::size_t at, base::TextEncoding encoding) {
    switch (encoding) {
        case base::TextEncoding::Utf16LE: return bytes[at] == '\n' && bytes[at + 1] == '\0';
        case base::TextEncoding::Utf16BE: return bytes[at] == '\0' && bytes[at + 1] == '\n';
        default: return bytes[at] == '\n';
    }
}

bool IsCarriageReturn(std::string_view bytes, std::size_t at, base::TextEncoding encoding) {
    switch (encoding) {
        case base::TextEncoding::Utf16LE: return bytes[at] == '\r' && bytes[at + 1] == '\0';
        case base::TextEncoding::Utf16BE: return bytes[at] == '\0' && bytes[at + 1] == '\r';
        default: return bytes[at] == '\r';
    }
}

}  // namespace

IniFile IniFile::FromBytes(std::string_view bytes) {
    IniFile file;
    file.encoding_ = base::DetectEncoding(bytes);
    bytes.remove_prefix(base::ByteOrderMark(file.encoding_).size());
    const std::size_t unit = static_cast<std::size_t>(base::CodeUnitSize(file.encoding_));
    // Half a code unit at the end is set aside, since it would shift every line added after it.
    // When the last line has no line end, it cut that line's last character: no key is read
    // from the line (a value may have lost its end), and the byte is written back after it as
    // long as nothing follows it.
    file.strayByte_ = bytes.size() % unit != 0;
    if (file.strayByte_) file.stray_ = std::string(bytes.substr(bytes.size() - bytes.size() % unit));
    bytes.remove_suffix(bytes.size() % unit);
    bool newlineKnown = false;

    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end + unit <= bytes.size() && !IsLineFeed(bytes, end, file.encoding_)) end += unit;
        if (end + unit > bytes.size()) end = bytes.size();  // last line, no line end
        Line line;
        std::size_t contentEnd = end;
        if (end < bytes.size()) {
            const bool crlf = end >= start + unit && IsCarriageReturn(bytes, end - unit, file.encoding_);
            if (crlf) contentEnd -= unit;
            line.ending = crlf ? "\r\n" : "\n";
            line.rawEnding = std::string(bytes.substr(contentEnd, end + unit - contentEnd));
            if (!newlineKnown) {
                file.newline_ = line.ending;
                newlineKnown = true;
            }
        }
        line.raw = std::string(bytes.substr(start, contentEnd - start));
        base::Decoded decoded = base::DecodeToUtf8(line.raw, file.encoding_);
        line.text = std::move(decoded.text);
        line.lossy = decoded.lossy;
        file.lines_.push_back(std::move(line));
        start = end < bytes.size() ? end + unit : end;
    }
    if (file.strayByte_ && !file.lines_.empty() && file.lines_.back().ending.empty()) file.lines_.back().cut = true;
    return file;
}

std::optional<std::string_view> IniFile::SectionName(const Line& line) {
    if (line.lossy) return std::nullopt;
    std::string_view text = Trim(Meaningful(line.text));
    // "[name" without its bracket is no section, as in the Windows profile functions.
    const std::size_t close = text.rfind(']');
    if (!text.starts_with('[') || close == npos) return std::nullopt;
    return Trim(text.substr(1, close - 1));
}

std::optional<IniFile::KeyLine> IniFile::KeyValue(const Line& line) {
    if (line.lossy || line.cut) return std::nullopt;
    std::string_view text = Trim(Meaningful(line.text));
    if (text.starts_with(';') || SectionName(line)) return std::nullopt;
    const std::size_t equals = text.find('=');
    if (equals == npos) return std::nullopt;
    return KeyLine{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

bool IniFile::NamesKey(const Line& line, std::string_view key) {
    // Undecodable lines are looked at too, so that a damaged value is replaced, not repeated.
    std::string_view text = Trim(Meaningful(line.text));
    if (text.starts_with(';') || SectionName(line)) return false;
    const std::size_t equals = text.find('=');
    return equals != npos && SameName(Trim(text.substr(0, equals)), key);
}

std::size_t IniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto name = SectionName(lines_[i]);
        if (name && SameName(*name, section)) return i;
    }
    return npos;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && !SectionName(lines_[i])) ++i;
    return i;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    const std::size_t header = FindSection(section);
    if (header == npos) return std::nullopt;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (!NamesKey(lines_[i], key)) continue;
        // An undecodable line of this key makes its value unreadable, not missing.
        if (lines_[i].lossy || lines_[i].cut) return std::nullopt;
        std::string_view value = KeyValue(lines_[i])->value;
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value);
    }
    return std::nullopt;
}

std::optional<IniFile::UnreadableLine> IniFile::FirstUnreadableLine(std::size_t* count) const {
    std::optional<UnreadableLine> first;
    std::size_t found = 0;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        const std::string_view text = Trim(Meaningful(line.text));
        if (!line.lossy && SectionName(line)) inSection = true;
        const std::optional<KeyLine> key = KeyValue(line);
        const bool readable = !line.lossy && (text.empty() || text.starts_with(';') || SectionName(line) ||
                                              (inSection && key && !key->key.empty()));
        if (readable) continue;
        ++found;
        if (!first) first = UnreadableLine{i + 1, line.text};
    }
    if (count) *count = found;
    return first;
}

void IniFile::EnsureEndsWithNewline() {
    if (lines_.empty() || !lines_.back().ending.empty()) return;
    // A line follows: the cut line goes out as its complete units and reads back as them.
    lines_.back().cut = false;
    lines_.back().ending = newline_;
    lines_.back().rawEnding = EncodeText(newline_);
}

void IniFile::InsertLine(std::size_t at, std::string text) {
    Line line;
    line.text = std::move(text);
    line.ending = newline_;
    line.rawEnding = EncodeText(newline_);
    line.dirty = true;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::string IniFile::EncodeText(std::string_view text) const {
    if (auto bytes = base::EncodeFromUtf8(text, encoding_)) return *bytes;
    return std::string(text);  // not reached: Set checks what it stores
}

void IniFile::ConvertToUtf8() {
    encoding_ = base::TextEncoding::Utf8;
    for (Line& line : lines_) {
        line.dirty = true;  // undecodable lines go out with their replacement characters
        line.lossy = false;
        line.rawEnding = line.ending;
    }
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    // A value that is not UTF-8 is written with replacement characters.
    const std::string clean =
        base::IsValidUtf8(value) ? std::string(value) : base::DecodeToUtf8(value, base::TextEncoding::Utf8).text;
    value = clean;
    const std::string wanted = std::string(key) + "=" + clean;
    // Only CP932 lacks characters; the document then goes over to UTF-8 as a whole.
    if (!base::EncodeFromUtf8(wanted, encoding_)) ConvertToUtf8();

    std::size_t header = FindSection(section);
    if (header == npos) {
        EnsureEndsWithNewline();
        InsertLine(lines_.size(), "[" + std::string(section) + "]");
        InsertLine(lines_.size(), wanted);
        return;
    }
    const std::size_t end = SectionEnd(header);
    std::size_t last = header;  // last non-blank line of the section
    for (std::size_t i = header + 1; i < end; ++i) {
        Line& line = lines_[i];
        if (!Trim(line.text).empty()) last = i;
        if (!NamesKey(line, key)) continue;
        const bool readable = !line.lossy && !line.cut;
        if (readable && Get(section, key) == std::string(value)) return;  // keep its bytes
        // The file's own spelling of the key stays.
        if (readable) line.text = std::string(KeyValue(line)->key) + "=" + std::string(value);
        else line.text = wanted;
        line.lossy = false;
        line.cut = false;
        line.dirty = true;
        return;
    }
    if (last + 1 == lines_.size()) EnsureEndsWithNewline();
    InsertLine(last + 1, wanted);
}

std::string IniFile::ToBytes() const {
    std::string bytes(base::ByteOrderMark(encoding_));
    for (const Line& line : lines_) {
        bytes += line.dirty ? EncodeText(line.text) : line.raw;
        bytes += line.rawEnding;
    }
    if (!lines_.empty() && lines_.back().cut) bytes += stray_;
    return bytes;
}

}  // namespace orvik::app
