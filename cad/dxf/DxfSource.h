// The text of a DXF file that a read drawing keeps: entities nobody changed point into it, are
// split from it again when their groups are asked for, and are copied from it when saved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cad/Drawing.h"
#include "cad/dxf/DxfEncoding.h"

namespace orvik::cad::dxf {

class FileText final : public SourceText {
public:
    // `bytes` holds the file; its text (see DxfText) starts at `start`.
    FileText(std::string bytes, std::size_t start);

    // Before a reading: how its texts are decoded, and `encoding`, the name of how they are
    // written ("UTF-8", "CP932", …) as the writer names the encoding it writes. Forgets the
    // handles an earlier reading noted.
    void StartReading(TextCodec codec, std::string encoding);

    std::string_view Text() const { return text_; }
    std::string_view Bytes(std::size_t offset, std::size_t length) const { return text_.substr(offset, length); }
    const std::string& Encoding() const { return encoding_; }

    // The largest handle (groups 5 and 105) of the records that point here.
    unsigned long long LargestHandle() const { return largestHandle_; }
    void NoteHandle(unsigned long long handle) { largestHandle_ = std::max(largestHandle_, handle); }

    Tags Groups(std::size_t offset, std::size_t length) const override;
    // The same groups with every value as the file's bytes: texts undecoded, escapes kept.
    Tags GroupsAsRead(std::size_t offset, std::size_t length) const;

private:
    std::string bytes_;
    std::string_view text_;
    mutable TextCodec codec_;  // decoding keeps state in the converter
    std::string encoding_;
    unsigned long long largestHandle_ = 0;
};

}  // namespace orvik::cad::dxf
