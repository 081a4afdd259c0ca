// UTF-8 code points one at a time, and UTF-8 ↔ UTF-16: the one reader and writer the settings
// files, the window-system text (UTF-16 on Windows) and the drawing files share.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace orvik::base {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length of the UTF-8 sequence at the start of a non-empty `s`, with its code point in `cp`;
// 0 when the sequence is malformed, cut short, overlong, a surrogate or beyond U+10FFFF.
std::size_t ReadUtf8(std::string_view s, char32_t& cp);

// The code point at the start of a non-empty `s` and the bytes it takes; a malformed sequence
// reads as one byte of U+FFFD.
struct Utf8Step {
    char32_t cp;
    std::size_t length;
    bool malformed;
};
Utf8Step ReadUtf8Lossy(std::string_view s);

// The steps of ReadUtf8Lossy over a whole text, in order: for (const Utf8Step& step : Utf8Steps(s)).
class Utf8Steps {
public:
    class Iterator {
    public:
        using value_type = Utf8Step;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(std::string_view rest) : rest_(rest) { Read(); }
        const Utf8Step& operator*() const { return step_; }
        Iterator& operator++() {
            rest_.remove_prefix(step_.length);
            Read();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return rest_.empty(); }

    private:
        void Read() {
            if (!rest_.empty()) step_ = ReadUtf8Lossy(rest_);
        }
        std::string_view rest_;
        Utf8Step step_{};
    };

    explicit Utf8Steps(std::string_view text) : text_(text) {}
    Iterator begin() const { return Iterator(text_); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::string_view text_;
};

// Appends the UTF-8 bytes of `cp` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// True when `s` is well-formed UTF-8.
bool IsValidUtf8(std::string_view s);

// Invalid sequences (a malformed UTF-8 byte, an unpaired surrogate) become U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace orvik::base
