// Extended data one group at a time, as the records on texts are written and read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "host/Host.h"

namespace orvik {

// Adds one group to data.
inline void AddGroup(host::XData& data, std::int16_t code, host::XDataValue value) {
    data.types.push_back(code);
    data.values.push_back(std::move(value));
}

// Every read checks the group's code and value type, and a failed read takes nothing.
class XDataGroups {
public:
    explicit XDataGroups(const host::XData& data) : data_(data) {}
    bool AtEnd() const { return at_ >= data_.types.size(); }
    template <typename T>
    const T* Take(std::int16_t code) {
        if (AtEnd() || data_.types[at_] != code || at_ >= data_.values.size()) return nullptr;
        const T* value = std::get_if<T>(&data_.values[at_]);
        if (value) ++at_;
        return value;
    }

private:
    const host::XData& data_;
    std::size_t at_ = 0;
};

}  // namespace orvik
