// Reading: tags → sections → the drawing model, with every untyped part kept.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_set>

#include "base/Text.h"
#include "base/Utf.h"
#include "cad/dxf/DxfBinary.h"
#include "cad/dxf/DxfEncoding.h"
#include "cad/dxf/DxfEntities.h"
#include "cad/dxf/DxfFile.h"
#include "cad/dxf/DxfHeader.h"
#include "cad/dxf/DxfLayout.h"
#include "cad/dxf/DxfTags.h"
#include "cad/dxf/DxfVersions.h"

namespace orvik::cad::dxf {

namespace {

std::string_view Trimmed(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// "0 ENDSEC" followed by more header variables, as old dxflib writers put after $HANDSEED.
bool IsStrayEndsec(const Tags& tags, std::size_t at)
{
    return tags[at].code == 0 && Trimmed(tags[at].value) == "ENDSEC" && at + 1 < tags.size() && tags[at + 1].code == 9;
}

bool IsKnownSection(std::string_view name)
{
    for (std::string_view known : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS", "THUMBNAILIMAGE", "ACDSDATA"})
        if (name == known) return true;
    return false;
}

// $ACADVER and $DWGCODEPAGE, found before any text is decoded (both are ASCII).
void FindVersion(const Tags& tags, std::string& version, std::string& codePage)
{
    if (tags.size() < 2 || tags[0].code != 0 || Trimmed(tags[0].value) != "SECTION" || Trimmed(tags[1].value) != "HEADER")
        return;
    for (std::size_t i = 2; i + 1 < tags.size(); ++i) {
        if (tags[i].code == 0 && !IsStrayEndsec(tags, i)) break;
        if (tags[i].code != 9) continue;
        if (tags[i].value == "$ACADVER") version = std::string(Trimmed(tags[i + 1].value));
        else if (tags[i].value == "$DWGCODEPAGE") codePage = std::string(Trimmed(tags[i + 1].value));
    }
}

class Reader {
public:
    Reader(Tags tags, std::vector<std::uint32_t> lines, std::filesystem::path file, DxfAudit& audit)
        : t_(std::move(tags)), lines_(std::move(lines)), file_(std::move(file)), audit_(audit)
    {
        handles_.reserve(t_.size() / 8);
    }

    Drawing Read(const std::string& version)
    {
        d_.layers.clear();
        d_.passthrough[layout::kVersion] = {Tag{1, version}};
        Tags& sections = d_.passthrough[layout::kSections];
        while (i_ < t_.size()) {
            if (Is(i_, 0, "EOF")) break;
            if (t_[i_].code == 999) {  // comments between sections, as some writers put first
                d_.passthrough[layout::Comments(sections.size())].push_back(std::move(t_[i_++]));
                continue;
            }
            if (!Is(i_, 0, "SECTION")) Fail(i_, "expected \"0 SECTION\", found \"" + std::to_string(t_[i_].code) + " " + t_[i_].value.substr(0, 40) + "\"");
            ++i_;
            if (i_ >= t_.size() || t_[i_].code != 2) Fail(i_, "section name (group 2) expected");
            const std::string name(Trimmed(t_[i_].value));
            if (std::find(sections.begin(), sections.end(), Tag{2, name}) != sections.end())
                Fail(i_, "section " + name + " appears twice");
            sections.push_back(Tag{2, name});
            ++i_;
            if (name == "HEADER") ReadHeader();
            else if (name == "TABLES") ReadTables();
            else if (name == "BLOCKS") ReadBlocks();
            else if (name == "ENTITIES") ReadEntities(d_.entities, "ENDSEC");
            else ReadRawSection(name);
            if (!IsKnownSection(name))
                audit_.Note(AuditCode::UnknownSectionKept, "section " + name + " is not a DXF section; kept as it is");
            Expect("ENDSEC");
        }
        if (!anyHandle_ && !d_.entities.empty()) d_.passthrough[layout::kNoHandles] = {};
        if (d_.layers.empty()) {
            audit_.Note(AuditCode::LayerTableMissing, "no layer is defined; layer \"0\" assumed");
            // An implicit layer "0" for drawings without a LAYER table; not written back.
            Layer zero;
            zero.name = "0";
            zero.modified = false;
            d_.layers.push_back(zero);
        }
        return std::move(d_);
    }

private:
    [[noreturn]] void Fail(std::size_t at, const std::string& what) const
    {
        const std::size_t line = at < lines_.size() ? lines_[at] : (lines_.empty() ? 0 : lines_.back());
        throw DxfError(file_, line, what);
    }

    bool Is(std::size_t at, int code, const char* value) const
    {
        return at < t_.size() && t_[at].code == code && Trimmed(t_[at].value) == value;
    }

    // Requires "0 <value>" at the cursor and steps over it.
    void Expect(const char* value)
    {
        if (!Is(i_, 0, value)) {
            if (i_ < t_.size() && Is(i_, 0, "EOF")) Fail(i_, std::string("end of file where \"0 ") + value + "\" was expected");
            Fail(i_, std::string("expected \"0 ") + value + "\"");
        }
        ++i_;
    }

    // End (exclusive) of the record starting at `at`: the next 0 group.
    std::size_t RecordEnd(std::size_t at) const
    {
        std::size_t j = at + 1;
        while (j < t_.size() && t_[j].code != 0) ++j;
        return j;
    }

    // Notes the handle of the record [from, to) (group 5; 105 in DIMSTYLE, where 5 is a block
    // name); malformed handles are errors, and so are duplicates unless `renumber` allows giving
    // the later record a handle above every handle of the file (entities: nothing refers to them
    // in a way a duplicate keeps sound).
    std::string NoteHandle(std::size_t from, std::size_t to, bool renumber = false)
    {
        const int code = Trimmed(t_[from].value) == "DIMSTYLE" ? 105 : 5;
        for (std::size_t j = from + 1; j < to; ++j) {
            if (t_[j].code != code) continue;
            if (!IsHexHandle(t_[j].value)) Fail(j, "handle is not hexadecimal: \"" + t_[j].value.substr(0, 40) + "\"");
            unsigned long long value = std::strtoull(t_[j].value.c_str(), nullptr, 16);
            if (!handles_.insert(value).second) {
                if (!renumber) Fail(j, "duplicate handle " + t_[j].value);
                value = FreeHandle();
                char text[24];
                std::snprintf(text, sizeof text, "%llX", value);
                audit_.Note(AuditCode::HandleRenumbered, "duplicate handle " + std::string(Trimmed(t_[j].value)).substr(0, 20) + " of a " +
                                                             std::string(Trimmed(t_[from].value)).substr(0, 40) + " (line " +
                                                             std::to_string(lines_[j]) + ") renumbered to " + text);
                t_[j].value = text;
                handles_.insert(value);
            }
            const std::string& h = t_[j].value;
            if (value > maxHandle_) {
                maxHandle_ = value;
                d_.NoteHandle(h);
            }
            anyHandle_ = true;
            return t_[j].value;
        }
        return {};
    }

    // A handle at or above the seed and above every handle of the file: those read so far and
    // every handle group not read yet.
    unsigned long long FreeHandle()
    {
        if (ceiling_ == 0) {
            ceiling_ = std::max(maxHandle_, seed_ > 0 ? seed_ - 1 : 0);
            for (std::size_t j = i_; j < t_.size(); ++j)
                if ((t_[j].code == 5 || t_[j].code == 105) && IsHexHandle(t_[j].value))
                    ceiling_ = std::max(ceiling_, std::strtoull(t_[j].value.c_str(), nullptr, 16));
        }
        if (ceiling_ == std::numeric_limits<unsigned long long>::max()) Fail(i_, "no free handle left to renumber a duplicate");
        return ++ceiling_;
    }

    Tags Slice(std::size_t from, std::size_t to) const
    {
        return Tags(std::make_move_iterator(t_.begin() + static_cast<std::ptrdiff_t>(from)),
                    std::make_move_iterator(t_.begin() + static_cast<std::ptrdiff_t>(to)));
    }

    void ReadHeader()
    {
        Tags raw;
        while (i_ < t_.size()) {
            if (t_[i_].code == 0) {
                if (!IsStrayEndsec(t_, i_)) break;
                audit_.Note(AuditCode::HeaderAfterEndsec, "header variables after a stray ENDSEC (line " +
                                                              std::to_string(lines_[i_]) + ") joined to the header");
                ++i_;
                continue;
            }
            raw.push_back(std::move(t_[i_++]));
        }
        for (std::size_t k = 0; k < raw.size();) {
            std::size_t e = k + 1;
            while (e < raw.size() && raw[e].code != 9) ++e;
            if (raw[k].code == 9 && raw[k].value.size() > 1 && raw[k].value[0] == '$') {
                const std::string name = raw[k].value.substr(1);
                const Tags group(raw.begin() + static_cast<std::ptrdiff_t>(k), raw.begin() + static_cast<std::ptrdiff_t>(e));
                d_.header[name] = HeaderValue(group);
                if (name == "HANDSEED" && group.size() > 1) {
                    // New handles start at the seed, never below.
                    const unsigned long long seed = std::strtoull(group[1].value.c_str(), nullptr, 16);
                    seed_ = seed;
                    if (seed > 0) {
                        char text[24];
                        std::snprintf(text, sizeof text, "%llX", seed - 1);
                        d_.NoteHandle(text);
                    }
                }
            }
            k = e;
        }
        d_.passthrough[layout::kHeader] = std::move(raw);
    }

    void ReadRawSection(const std::string& name)
    {
        const std::size_t start = i_;
        while (i_ < t_.size() && !Is(i_, 0, "ENDSEC") && !Is(i_, 0, "EOF")) {
            const std::size_t end = RecordEnd(i_);
            if (t_[i_].code == 0) NoteHandle(i_, end);
            i_ = end;
        }
        d_.passthrough[layout::Section(name)] = Slice(start, i_);
    }

    void ReadTables()
    {
        Tags& order = d_.passthrough[layout::kTables];
        while (i_ < t_.size() && !Is(i_, 0, "ENDSEC")) {
            Expect("TABLE");
            if (i_ >= t_.size() || t_[i_].code != 2) Fail(i_, "table name (group 2) expected");
            const std::string name = base::ToUpper(std::string(Trimmed(t_[i_].value)));
            if (std::find(order.begin(), order.end(), Tag{2, name}) != order.end()) Fail(i_, "table " + name + " appears twice");
            order.push_back(Tag{2, name});
            std::size_t end = RecordEnd(i_ - 1);
            NoteHandle(i_ - 1, end);
            d_.passthrough[layout::TableHead(name)] = Slice(i_, end);
            i_ = end;
            Tags& entries = d_.passthrough[layout::TableEntries(name)];
            std::size_t count = 0;
            while (i_ < t_.size() && !Is(i_, 0, "ENDTAB")) {
                if (Is(i_, 0, "ENDSEC") || Is(i_, 0, "EOF") || Is(i_, 0, "TABLE")) Fail(i_, "table " + name + " has no ENDTAB");
                end = RecordEnd(i_);
                const std::string handle = NoteHandle(i_, end);
                ++count;
                if (name == "LAYER" && Trimmed(t_[i_].value) == "LAYER") {
                    ReadLayer(i_, end, handle);
                } else if (name == "BLOCK_RECORD") {
                    std::string recordName;
                    for (std::size_t j = i_ + 1; j < end; ++j)
                        if (t_[j].code == 2) { recordName = t_[j].value; break; }
                    d_.passthrough[layout::kBlockRecordOrder].push_back(Tag{2, recordName});
                    if (!records_.emplace(recordName, Slice(i_ + 1, end)).second)
                        Fail(i_, "block record " + recordName + " appears twice");
                } else {
                    for (std::size_t j = i_; j < end; ++j) entries.push_back(std::move(t_[j]));
                }
                i_ = end;
            }
            d_.passthrough[layout::TableCount(name)] = {Tag{70, std::to_string(count)}};
            ++i_;  // ENDTAB
            end = RecordEnd(i_ - 1);
            d_.passthrough[layout::TableEnd(name)] = Slice(i_, end);
            i_ = end;
        }
        if (i_ >= t_.size()) Fail(i_, "TABLES section has no ENDSEC");
    }

    void ReadLayer(std::size_t from, std::size_t to, const std::string& handle)
    {
        Layer layer;
        layer.handle = handle;
        layer.modified = false;
        for (std::size_t j = from + 1; j < to; ++j) {
            const Tag& t = t_[j];
            if (t.code == 2) layer.name = t.value;
            else if (t.code == 62) layer.color = static_cast<int>(IntegerValue(t.value));
            else if (t.code == 6) layer.linetype = t.value;
            else if (t.code == 70) layer.flags = static_cast<int>(IntegerValue(t.value));
        }
        layer.tags = Slice(from + 1, to);
        d_.layers.push_back(std::move(layer));
    }

    void ReadBlocks()
    {
        while (i_ < t_.size() && !Is(i_, 0, "ENDSEC")) {
            Expect("BLOCK");
            std::size_t end = RecordEnd(i_ - 1);
            BlockDef b;
            b.handle = NoteHandle(i_ - 1, end);
            b.modified = false;
            for (std::size_t j = i_; j < end; ++j) {
                const Tag& t = t_[j];
                if (t.code == 2) b.name = t.value;
                else if (t.code == 70) b.flags = static_cast<int>(IntegerValue(t.value));
                else if (t.code == 10) b.base.x = RealValue(t.value);
                else if (t.code == 20) b.base.y = RealValue(t.value);
                else if (t.code == 30) b.base.z = RealValue(t.value);
            }
            b.tags = Slice(i_, end);
            i_ = end;
            ReadEntities(b.entities, "ENDBLK");
            Expect("ENDBLK");
            end = RecordEnd(i_ - 1);
            NoteHandle(i_ - 1, end);
            b.endTags = Slice(i_, end);
            i_ = end;
            if (auto rec = records_.find(b.name); rec != records_.end()) {
                b.recordTags = std::move(rec->second);
                records_.erase(rec);
                for (const Tag& t : b.recordTags)
                    if (t.code == 5) { b.recordHandle = t.value; break; }
            }
            d_.blocks.push_back(std::move(b));
        }
        if (i_ >= t_.size()) Fail(i_, "BLOCKS section has no ENDSEC");
        // Records without a block definition are kept as they were.
        for (auto& [name, tags] : records_) d_.passthrough[layout::OrphanRecord(name)] = std::move(tags);
        records_.clear();
    }

    void ReadEntities(std::vector<Entity>& out, const char* endMarker)
    {
        std::size_t records = 0;
        for (std::size_t j = i_; j < t_.size() && !Is(j, 0, endMarker); ++j) records += t_[j].code == 0;
        out.reserve(out.size() + records);
        while (i_ < t_.size() && !Is(i_, 0, endMarker)) {
            if (Is(i_, 0, "EOF") || Is(i_, 0, "ENDSEC") || Is(i_, 0, "SECTION"))
                Fail(i_, std::string("expected \"0 ") + endMarker + "\"");
            const std::size_t end = RecordEnd(i_);
            NoteHandle(i_, end, true);
            const std::string type(Trimmed(t_[i_].value));
            const bool follower = type == "VERTEX" || type == "ATTRIB" || type == "SEQEND";
            if (follower && !out.empty() && (out.back().type == "POLYLINE" || out.back().type == "INSERT")) {
                Tags& tags = out.back().tags;
                for (std::size_t j = i_; j < end; ++j) tags.push_back(std::move(t_[j]));
                pendingFields_ = true;
            } else {
                FinishLast(out);
                Entity e;
                e.type = type;
                e.modified = false;
                e.tags = Slice(i_ + 1, end);
                out.push_back(std::move(e));
                pendingFields_ = true;
            }
            i_ = end;
        }
        FinishLast(out);
    }

    void FinishLast(std::vector<Entity>& out)
    {
        if (!pendingFields_ || out.empty()) return;
        Entity& e = out.back();
        e.layer = "0";
        ReadEntityFields(e);
        e.id = d_.NewId();
        pendingFields_ = false;
    }

    Tags t_;
    std::vector<std::uint32_t> lines_;
    std::filesystem::path file_;
    DxfAudit& audit_;
    std::size_t i_ = 0;
    Drawing d_;
    std::unordered_set<unsigned long long> handles_;
    unsigned long long maxHandle_ = 0;
    unsigned long long seed_ = 0;     // $HANDSEED
    unsigned long long ceiling_ = 0;  // 0 until the first duplicate
    std::map<std::string, Tags> records_;
    bool anyHandle_ = false;
    bool pendingFields_ = false;
};

// Double-byte code pages: their bytes can look like UTF-8 by chance, so they are trusted.
bool IsSingleByteCodePage(int codePage)
{
    return codePage != 932 && codePage != 936 && codePage != 949 && codePage != 950 && codePage != 1361;
}

enum class TextBytes { Ascii, Utf8, Other };

// Utf8 when some text value is not ASCII and every such value is valid UTF-8: what GIS exporters
// write while declaring a single-byte code page.
TextBytes KindOfTexts(const TagFile& raw)
{
    TextBytes kind = TextBytes::Ascii;
    for (const Tag& t : raw.tags) {
        if (ValueKindOf(t.code) != ValueKind::Text) continue;
        const bool ascii = std::all_of(t.value.begin(), t.value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) continue;
        if (!base::IsValidUtf8(t.value)) return TextBytes::Other;
        kind = TextBytes::Utf8;
    }
    return kind;
}

}  // namespace

Drawing ReadDxf(std::string_view bytes, const std::filesystem::path& name, DxfAudit* audit)
{
    if (IsBinaryDxf(bytes)) return ReadBinaryDxf(bytes, name, audit);
    DxfAudit local;
    DxfAudit& found = audit ? *audit : local;
    TagFile raw = SplitTags(bytes, name);
    if (!raw.endsWithEof) {
        // Whole sections without "0 EOF" are read; a file cut inside a section is not.
        const bool whole = !raw.tags.empty() && raw.tags.back().code == 0 && Trimmed(raw.tags.back().value) == "ENDSEC";
        if (!whole) throw DxfError(name, raw.lineCount, "file ends without \"0 EOF\" (truncated)");
        found.Note(AuditCode::EofMissing, "the file ends after its last section without \"0 EOF\"; it is added on save");
    }
    std::string version = "AC1009", codePage;
    FindVersion(raw.tags, version, codePage);
    if (!IsKnownVersion(version)) {
        std::uint32_t line = 0;
        for (std::size_t i = 0; i + 1 < raw.tags.size(); ++i)
            if (raw.tags[i].code == 9 && raw.tags[i].value == "$ACADVER") { line = raw.lines[i + 1] + 1; break; }
        throw DxfError(name, line, "unknown DXF version \"" + version.substr(0, 20) + "\" (R12 to R2018 are read)");
    }
    TextCodec codec = TextCodec::Utf8();
    std::string encodingName = "UTF-8";
    bool utf8UnderCodePage = false;
    if (!IsUtf8Version(version)) {
        std::optional<int> declared = CodePageNumber(codePage);
        int number = declared.value_or(1252);
        try {
            codec = TextCodec::CodePage(number);
        } catch (const std::exception&) {
            declared.reset();
            number = 1252;
            codec = TextCodec::CodePage(number);
        }
        encodingName = "CP" + std::to_string(number);
        const TextBytes texts = KindOfTexts(raw);
        if (IsSingleByteCodePage(number) && texts == TextBytes::Utf8) {
            codec = TextCodec::Utf8WithEscapes();
            utf8UnderCodePage = true;
            found.Note(AuditCode::Utf8UnderCodePage, "texts are UTF-8 although the file names " +
                                                         (codePage.empty() ? std::string("no code page") : codePage.substr(0, 20)) +
                                                         "; read as UTF-8 and written back as UTF-8");
        } else if (!declared && texts != TextBytes::Ascii) {
            found.Note(AuditCode::EncodingAssumed, (codePage.empty() ? std::string("no $DWGCODEPAGE") : "unknown code page \"" + codePage.substr(0, 20) + "\"") +
                                                       "; texts read as CP1252");
        }
    }
    for (std::size_t i = 0; i < raw.tags.size(); ++i)
        if (ValueKindOf(raw.tags[i].code) == ValueKind::Text && !codec.DecodeInPlace(raw.tags[i].value))
            throw DxfError(name, raw.lines[i] + 1, "text is not valid " + encodingName);
    Tags tags = std::move(raw.tags);
    std::vector<std::uint32_t> lines = std::move(raw.lines);
    Reader reader(std::move(tags), std::move(lines), name, found);
    Drawing d = reader.Read(version);
    if (utf8UnderCodePage) d.passthrough[layout::kUtf8Text] = {};
    return d;
}

Drawing LoadDxf(const std::filesystem::path& file, DxfAudit* audit)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw DxfError(file, 0, std::string("cannot open the file: ") + std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) throw DxfError(file, 0, "cannot read the file");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) throw DxfError(file, 0, "cannot read the file");
    return ReadDxf(bytes, file, audit);
}

}  // namespace orvik::cad::dxf
