/*
 * FileText owns a read file's bytes and a view of its DXF text from `start`, and records keep
 * offsets into that text. Groups splits one record's range again without checks, skips its 0 group
 * and decodes text values with the codec StartReading set. GroupsAsRead keeps every value as the
 * bytes hold it.
 */
#include "cad/dxf/DxfSource.h"

#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

FileText::FileText(std::string bytes, std::size_t start) : bytes_(std::move(bytes)), codec_(TextCodec::Utf8())
{
    text_ = std::string_view(bytes_).substr(start);
}

void FileText::StartReading(TextCodec codec, std::string encoding)
{
    codec_ = std::move(codec);
    encoding_ = std::move(encoding);
    largestHandle_ = 0;
}

Tags FileText::Groups(std::size_t offset, std::size_t length) const
{
    Tags out;
    // Cutting the view at the record's end stops the cursor there, and with no file path nothing
    // throws.
    TagCursor cursor(text_.substr(0, offset + length), offset, 0);
    TagView tag;
    cursor.Next(tag);  // the record's 0 group
    while (cursor.Next(tag)) {
        if (ValueKindOf(tag.code) == ValueKind::Text) {
            // Checked when the file was read.
            out.push_back(Tag{tag.code, codec_.Decode(tag.value).value_or(std::string(tag.value))});
        } else {
            out.push_back(Tag{tag.code, std::string(tag.value)});
        }
    }
    return out;
}

Tags FileText::GroupsAsRead(std::size_t offset, std::size_t length) const
{
    Tags out;
    TagCursor cursor(text_.substr(0, offset + length), offset, 0);
    TagView tag;
    cursor.Next(tag);  // the record's 0 group
    while (cursor.Next(tag)) out.push_back(Tag{tag.code, std::string(tag.value)});
    return out;
}

}  // namespace orvik::cad::dxf
