// A name many records share (an entity's type, its layer): each distinct text is kept once for
// the process and a record holds a pointer to it, 8 bytes instead of a string of its own. Reads
// and compares as the text it stands for.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace orvik::cad {

class Name {
public:
    Name();  // ""
    Name(std::string_view text);
    Name(const char* text) : Name(std::string_view(text)) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }
    bool empty() const { return text_->empty(); }
    std::size_t size() const { return text_->size(); }
    const char* c_str() const { return text_->c_str(); }

    // One text, one pointer: names compare by their pointers.
    friend bool operator==(const Name& a, const Name& b) { return a.text_ == b.text_; }
    friend bool operator==(const Name& a, const char* b) { return *a.text_ == b; }
    friend bool operator==(const Name& a, const std::string& b) { return *a.text_ == b; }
    friend bool operator==(const Name& a, std::string_view b) { return *a.text_ == b; }
    friend std::string operator+(const Name& a, std::string_view b) { return *a.text_ + std::string(b); }
    friend std::string operator+(std::string_view a, const Name& b) { return std::string(a) + *b.text_; }
    friend std::ostream& operator<<(std::ostream& out, const Name& name);

private:
    const std::string* text_;
};

}  // namespace orvik::cad
