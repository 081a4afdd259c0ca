#include "cad/Name.h"

#include <mutex>
#include <ostream>
#include <unordered_set>

namespace orvik::cad {

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The texts of every name made: a set whose nodes never move, read by any thread.
const std::string& Kept(std::string_view text)
{
    static std::mutex lock;
    static std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
    const std::lock_guard<std::mutex> hold(lock);
    auto it = texts.find(text);
    if (it == texts.end()) it = texts.emplace(text).first;
    return *it;
}

}  // namespace

Name::Name() : Name(std::string_view()) {}

Name::Name(std::string_view text) : text_(&Kept(text)) {}

std::ostream& operator<<(std::ostream& out, const Name& name) { return out << name.str(); }

}  // namespace orvik::cad
