// Reading: the file's text → sections → the drawing model, with every untyped part kept. The
// text is read twice: once to check every group and learn the version and the encoding, once to
// build the drawing. Entities keep no groups of their own: they point into the kept text.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_set>

#include "base/Text.h"
#include "base/Utf.h"
#include "cad/dxf/DxfEncoding.h"
#include "cad/dxf/DxfEntities.h"
#include "cad/dxf/DxfError.h"
#include "cad/dxf/DxfTextReader.h"
#include "cad/dxf/DxfHeader.h"
#include "cad/dxf/DxfLayout.h"
#include "cad/dxf/DxfNamedRecords.h"
#include "cad/dxf/DxfSource.h"
#include "cad/dxf/DxfTags.h"
#include "cad/dxf/DxfVersions.h"

namespace orvik::cad::dxf {

namespace {

// Blanks around a name or keyword go, and carriage returns with them: a name that ended in
// one could not be written back (a line ends there).
std::string_view Trimmed(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool IsKnownSection(std::string_view name)
{
    for (std::string_view known : {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS", "THUMBNAILIMAGE", "ACDSDATA"})
        if (name == known) return true;
    return false;
}

bool IsAscii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

unsigned long long HexValue(std::string_view s)
{
    s = Trimmed(s);
    unsigned long long v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v, 16);
    return v;
}

std::string HexText(unsigned long long v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%llX", v);
    return text;
}

// How text values are turned into UTF-8.
enum class TextMode {
    Utf8,        // R2007+: as they are
    Utf8Escapes, // UTF-8 under a single-byte code page: "\U+XXXX" escapes decoded
    CodePage,    // the declared code page, then the escapes
};

// One group read: the value decoded, where its code line starts, whether a writer writes the
// same bytes for it.
struct Group {
    TagView tag;
    std::size_t offset = 0;
    bool verbatim = true;
};
using Record = std::vector<Group>;

// Handles seen so far: mostly rising, so a sorted run holds them and a set the few out of order.
class HandleSet {
public:
    // False when `h` was there already.
    bool Insert(unsigned long long h)
    {
        if (rising_.empty() || h > rising_.back()) {
            rising_.push_back(h);
            return true;
        }
        if (std::binary_search(rising_.begin(), rising_.end(), h)) return false;
        return others_.insert(h).second;
    }

private:
    std::vector<unsigned long long> rising_;
    std::unordered_set<unsigned long long> others_;
};

class Reader {
public:
    // `codec` decodes texts as `mode` says (the reader's own copy: a converter keeps state).
    // `checked`: the text was not checked before, so the reader checks every group as it goes
    // (and, for UTF-8, every text) and throws what it finds first.
    Reader(std::shared_ptr<FileText> text, std::size_t end, TextMode mode, TextCodec codec, std::filesystem::path file,
           DxfAudit& audit, bool checked)
        : source_(std::move(text)), file_(std::move(file)), text_(source_->Text().substr(0, end)),
          cursor_(text_, 0, 0, checked ? &file_ : nullptr), mode_(mode), codec_(std::move(codec)), audit_(audit),
          checkUtf8_(checked && mode == TextMode::Utf8)
    {
        Advance();
    }

    bool SawEof() const { return sawEof_; }
    bool EndedWithEndsec() const { return lastWasEndsec_; }
    std::uint32_t FirstNonUtf8() const { return firstNonUtf8_; }

    Drawing Read(const std::string& version, std::size_t records)
    {
        records_ = records;
        d_.layers.clear();
        d_.passthrough[layout::kVersion] = {Tag{1, version}};
        Tags& sections = d_.passthrough[layout::kSections];
        while (!AtEnd()) {
            if (Is(0, "EOF")) {
                sawEof_ = true;
                break;
            }
            if (Next().code == 999) {  // comments between sections, as some writers put first
                d_.passthrough[layout::Comments(sections.size())].push_back(Own(Next()));
                Advance();
                continue;
            }
            if (!Is(0, "SECTION"))
                FailAtNext("expected \"0 SECTION\", found \"" + std::to_string(Next().code) + " " +
                           std::string(Next().value.substr(0, 40)) + "\"");
            Advance();
            if (AtEnd() || Next().code != 2) FailAtNext("section name (group 2) expected");
            const std::string name(Trimmed(Next().value));
            if (std::find(sections.begin(), sections.end(), Tag{2, name}) != sections.end())
                FailAtNext("section " + name + " appears twice");
            sections.push_back(Tag{2, name});
            Advance();
            if (name == "HEADER") ReadHeader();
            else if (name == "TABLES") ReadTables();
            else if (name == "BLOCKS") ReadBlocks();
            else if (name == "ENTITIES") ReadEntities(d_.entities, "ENDSEC");
            else ReadRawSection(name);
            if (!IsKnownSection(name))
                audit_.Note(AuditCode::UnknownSectionKept, "section " + name + " is not a DXF section; kept as it is");
            Expect("ENDSEC");
        }
        if (maxHandle_ > 0) d_.NoteHandle(HexText(maxHandle_));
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
    // ---- the groups, one ahead ----

    bool AtEnd() const { return !hasNext_; }
    const TagView& Next() const { return next_.tag; }

    void Advance()
    {
        if (hasNext_) {
            lastLine_ = next_.tag.line;
            lastWasEndsec_ = next_.tag.code == 0 && Trimmed(next_.tag.value) == "ENDSEC";
        }
        next_.offset = cursor_.Offset();
        cursor_.ClearVerbatim();
        hasNext_ = cursor_.Next(next_.tag);
        next_.verbatim = cursor_.Verbatim();
        nextDecoded_ = false;
        if (hasNext_ && ValueKindOf(next_.tag.code) == ValueKind::Text) Decode(next_);
    }

    // Turns a text value into UTF-8 where its bytes are not that already.
    void Decode(Group& g)
    {
        const std::string_view raw = g.tag.value;
        if (mode_ == TextMode::Utf8) {
            if (checkUtf8_ && firstNonUtf8_ == 0 && !IsAscii(raw) && !base::IsValidUtf8(raw)) firstNonUtf8_ = cursor_.Line();
            return;
        }
        if (raw.find('\\') == std::string_view::npos && (mode_ == TextMode::Utf8Escapes || IsAscii(raw))) return;
        std::string text(raw);
        codec_.DecodeInPlace(text);  // checked before reading
        decoded_.push_back(std::move(text));
        g.tag.value = decoded_.back();
        g.verbatim = false;
        nextDecoded_ = true;
    }

    // Forgets decoded texts no group read from now on points to.
    void ReleaseDecoded()
    {
        if (decoded_.empty()) return;
        std::string kept;
        if (nextDecoded_)
            for (auto it = decoded_.rbegin(); it != decoded_.rend(); ++it)
                if (it->data() == next_.tag.value.data()) {
                    kept = std::move(*it);
                    break;
                }
        decoded_.clear();
        if (!nextDecoded_) return;
        decoded_.push_back(std::move(kept));
        next_.tag.value = decoded_.back();
    }

    bool Is(int code, const char* value) const
    {
        return hasNext_ && next_.tag.code == code && Trimmed(next_.tag.value) == value;
    }

    // The next group and every following one up to the next 0 group.
    void ReadRecord(Record& out)
    {
        out.clear();
        do {
            out.push_back(next_);
            Advance();
        } while (hasNext_ && next_.tag.code != 0);
    }

    static Tags Own(const Record& r, std::size_t from)
    {
        Tags out;
        out.reserve(r.size() - std::min(from, r.size()));
        for (std::size_t j = from; j < r.size(); ++j) out.push_back(Own(r[j].tag));
        return out;
    }
    static Tag Own(const TagView& t) { return Tag{t.code, std::string(t.value)}; }

    // ---- errors ----

    [[noreturn]] void Fail(std::uint32_t line, const std::string& what) const { throw DxfError(file_, line, what); }
    [[noreturn]] void FailAtNext(const std::string& what) const { Fail(hasNext_ ? next_.tag.line : lastLine_, what); }

    // Requires "0 <value>" next.
    void Require(const char* value) const
    {
        if (!Is(0, value)) {
            if (Is(0, "EOF")) FailAtNext(std::string("end of file where \"0 ") + value + "\" was expected");
            FailAtNext(std::string("expected \"0 ") + value + "\"");
        }
    }
    void Expect(const char* value)
    {
        Require(value);
        Advance();
    }

    // ---- handles ----

    // Notes the handle of a record (group 5; 105 in DIMSTYLE, where 5 is a block name);
    // malformed handles are errors, and so are duplicates unless `renumber` allows giving the
    // later record a handle above every handle of the file (entities: nothing refers to them in
    // a way a duplicate keeps sound). `recordStart` is where the record starts in the text.
    std::string NoteHandle(Record& r, bool renumber = false)
    {
        const int code = Trimmed(r[0].tag.value) == "DIMSTYLE" ? 105 : 5;
        for (std::size_t j = 1; j < r.size(); ++j) {
            TagView& t = r[j].tag;
            if (t.code != code) continue;
            if (!IsHexHandle(t.value)) Fail(t.line, "handle is not hexadecimal: \"" + std::string(t.value.substr(0, 40)) + "\"");
            unsigned long long value = HexValue(t.value);
            if (!handles_.Insert(value)) {
                if (!renumber) Fail(t.line, "duplicate handle " + std::string(t.value));
                value = FreeHandle(r[0].offset);
                const std::string text = HexText(value);
                audit_.Note(AuditCode::HandleRenumbered, "duplicate handle " + std::string(Trimmed(t.value)).substr(0, 20) + " of a " +
                                                             std::string(Trimmed(r[0].tag.value)).substr(0, 40) + " (line " +
                                                             std::to_string(t.line) + ") renumbered to " + text);
                decoded_.push_back(text);
                t.value = decoded_.back();
                r[j].verbatim = false;
                renumbered_ = true;
                handles_.Insert(value);
            }
            maxHandle_ = std::max(maxHandle_, value);
            anyHandle_ = true;
            return std::string(t.value);
        }
        return {};
    }

    // A handle at or above the seed and above every handle of the file: those read so far and
    // every handle group not read yet.
    unsigned long long FreeHandle(std::size_t from)
    {
        if (ceiling_ == 0) {
            ceiling_ = std::max(maxHandle_, seed_ > 0 ? seed_ - 1 : 0);
            TagCursor ahead(text_, from, 0);
            TagView t;
            while (ahead.Next(t) && !(t.code == 0 && Trimmed(t.value) == "EOF"))
                if ((t.code == 5 || t.code == 105) && IsHexHandle(t.value)) ceiling_ = std::max(ceiling_, HexValue(t.value));
        }
        if (ceiling_ == std::numeric_limits<unsigned long long>::max())
            Fail(hasNext_ ? next_.tag.line : lastLine_, "no free handle left to renumber a duplicate");
        return ++ceiling_;
    }

    // ---- sections ----

    // "0 ENDSEC" next, followed by more header variables, as old dxflib writers put after $HANDSEED.
    bool IsStrayEndsec() const
    {
        if (!Is(0, "ENDSEC")) return false;
        TagCursor ahead = cursor_;
        TagView after;
        return ahead.Next(after) && after.code == 9;
    }

    void ReadHeader()
    {
        Tags raw;
        std::vector<std::uint32_t> lines;  // of each group in raw
        while (!AtEnd()) {
            if (Next().code == 0) {
                if (!IsStrayEndsec()) break;
                audit_.Note(AuditCode::HeaderAfterEndsec, "header variables after a stray ENDSEC (line " +
                                                              std::to_string(Next().line) + ") joined to the header");
                Advance();
                continue;
            }
            raw.push_back(Own(Next()));
            lines.push_back(Next().line);
            Advance();
        }
        ReleaseDecoded();
        std::map<std::string, std::uint32_t> firstLine;
        for (std::size_t k = 0; k < raw.size();) {
            std::size_t e = k + 1;
            while (e < raw.size() && raw[e].code != 9) ++e;
            if (raw[k].code == 9 && raw[k].value.size() > 1 && raw[k].value[0] == '$') {
                const std::string name = raw[k].value.substr(1);
                if (IsRepeatableVariable(name)) {
                    k = e;
                    continue;
                }
                const auto [first, isFirst] = firstLine.emplace(name, lines[k]);
                if (!isFirst)
                    audit_.Note(AuditCode::HeaderVariableRepeated,
                                "$" + name.substr(0, 40) + " given again (line " + std::to_string(lines[k]) +
                                    ", first at line " + std::to_string(first->second) + "): the later value kept");
                const Tags group(raw.begin() + static_cast<std::ptrdiff_t>(k), raw.begin() + static_cast<std::ptrdiff_t>(e));
                d_.header[name] = HeaderValue(group);
                if (name == "HANDSEED" && group.size() > 1) {
                    // New handles start at the seed, never below.
                    const unsigned long long seed = std::strtoull(group[1].value.c_str(), nullptr, 16);
                    seed_ = seed;
                    if (seed > 0) d_.NoteHandle(HexText(seed - 1));
                }
            }
            k = e;
        }
        d_.passthrough[layout::kHeader] = std::move(raw);
    }

    void ReadRawSection(const std::string& name)
    {
        Tags out;
        while (!AtEnd() && !Is(0, "ENDSEC") && !Is(0, "EOF")) {
            ReadRecord(record_);
            if (record_[0].tag.code == 0) NoteHandle(record_);
            for (const Group& g : record_) out.push_back(Own(g.tag));
            ReleaseDecoded();
        }
        if (name == "OBJECTS") TakeNamedRecords(out, d_.namedRecords);
        d_.passthrough[layout::Section(name)] = std::move(out);
    }

    void ReadTables()
    {
        Tags& order = d_.passthrough[layout::kTables];
        while (!AtEnd() && !Is(0, "ENDSEC")) {
            Require("TABLE");
            ReadRecord(record_);
            if (record_.size() < 2 || record_[1].tag.code != 2) {
                if (record_.size() >= 2) Fail(record_[1].tag.line, "table name (group 2) expected");
                FailAtNext("table name (group 2) expected");
            }
            const std::string name = base::ToUpper(std::string(Trimmed(record_[1].tag.value)));
            if (std::find(order.begin(), order.end(), Tag{2, name}) != order.end()) Fail(record_[1].tag.line, "table " + name + " appears twice");
            order.push_back(Tag{2, name});
            NoteHandle(record_);
            d_.passthrough[layout::TableHead(name)] = Own(record_, 1);
            ReleaseDecoded();
            Tags& entries = d_.passthrough[layout::TableEntries(name)];
            std::size_t count = 0;
            while (!AtEnd() && !Is(0, "ENDTAB")) {
                if (Is(0, "ENDSEC") || Is(0, "EOF") || Is(0, "TABLE")) FailAtNext("table " + name + " has no ENDTAB");
                ReadRecord(record_);
                const std::string handle = NoteHandle(record_);
                ++count;
                if (name == "LAYER" && Trimmed(record_[0].tag.value) == "LAYER") {
                    ReadLayer(record_, handle);
                } else if (name == "BLOCK_RECORD") {
                    std::string recordName;
                    for (std::size_t j = 1; j < record_.size(); ++j)
                        if (record_[j].tag.code == 2) { recordName = record_[j].tag.value; break; }
                    d_.passthrough[layout::kBlockRecordOrder].push_back(Tag{2, recordName});
                    if (!blockRecords_.emplace(recordName, Own(record_, 1)).second)
                        Fail(record_[0].tag.line, "block record " + recordName + " appears twice");
                } else {
                    for (const Group& g : record_) entries.push_back(Own(g.tag));
                }
                ReleaseDecoded();
            }
            d_.passthrough[layout::TableCount(name)] = {Tag{70, std::to_string(count)}};
            if (AtEnd()) break;
            ReadRecord(record_);  // ENDTAB and what follows it up to the next 0 group
            d_.passthrough[layout::TableEnd(name)] = Own(record_, 1);
            ReleaseDecoded();
        }
        if (AtEnd()) FailAtNext("TABLES section has no ENDSEC");
    }

    void ReadLayer(const Record& r, const std::string& handle)
    {
        Layer layer;
        layer.handle = handle;
        layer.modified = false;
        for (std::size_t j = 1; j < r.size(); ++j) {
            const TagView& t = r[j].tag;
            if (t.code == 2) layer.name = t.value;
            else if (t.code == 62) layer.color = static_cast<int>(IntegerValue(t.value));
            else if (t.code == 6) layer.linetype = t.value;
            else if (t.code == 70) layer.flags = static_cast<int>(IntegerValue(t.value));
        }
        layer.tags = Own(r, 1);
        d_.layers.push_back(std::move(layer));
    }

    void ReadBlocks()
    {
        while (!AtEnd() && !Is(0, "ENDSEC")) {
            Require("BLOCK");
            ReadRecord(record_);
            BlockDef b;
            b.handle = NoteHandle(record_);
            b.modified = false;
            for (std::size_t j = 1; j < record_.size(); ++j) {
                const TagView& t = record_[j].tag;
                if (t.code == 2) b.name = t.value;
                else if (t.code == 70) b.flags = static_cast<int>(IntegerValue(t.value));
                else if (t.code == 10) b.base.x = RealValue(t.value);
                else if (t.code == 20) b.base.y = RealValue(t.value);
                else if (t.code == 30) b.base.z = RealValue(t.value);
            }
            b.tags = Own(record_, 1);
            ReleaseDecoded();
            ReadEntities(b.entities, "ENDBLK");
            Require("ENDBLK");
            ReadRecord(record_);
            NoteHandle(record_);
            b.endTags = Own(record_, 1);
            ReleaseDecoded();
            if (auto rec = blockRecords_.find(b.name); rec != blockRecords_.end()) {
                b.recordTags = std::move(rec->second);
                blockRecords_.erase(rec);
                for (const Tag& t : b.recordTags)
                    if (t.code == 5) { b.recordHandle = t.value; break; }
            }
            d_.blocks.push_back(std::move(b));
        }
        if (AtEnd()) FailAtNext("BLOCKS section has no ENDSEC");
        // Records without a block definition are kept as they were.
        for (auto& [name, tags] : blockRecords_) d_.passthrough[layout::OrphanRecord(name)] = std::move(tags);
        blockRecords_.clear();
    }

    // ---- entities ----

    void ReadEntities(std::vector<Entity>& out, const char* endMarker)
    {
        // The file's count of records bounds the entities; the ENTITIES section holds most.
        if (out.empty() && std::string_view(endMarker) == "ENDSEC") out.reserve(records_);
        while (!AtEnd() && !Is(0, endMarker)) {
            if (Is(0, "EOF") || Is(0, "ENDSEC") || Is(0, "SECTION")) FailAtNext(std::string("expected \"0 ") + endMarker + "\"");
            const std::string_view nextType = Trimmed(Next().value);
            const bool follower = nextType == "VERTEX" || nextType == "ATTRIB" || nextType == "SEQEND";
            const bool joins = follower && pending_ && HasFollowers(out.back().type.str());
            if (!joins) FinishLast(out);  // before reading on: it lets go of decoded texts
            ReadRecord(record_);
            renumbered_ = false;
            NoteHandle(record_, true);
            bool verbatim = !renumbered_;
            for (const Group& g : record_) {
                verbatim = verbatim && g.verbatim;
                if ((g.tag.code == 5 || g.tag.code == 105) && IsHexHandle(g.tag.value)) source_->NoteHandle(HexValue(g.tag.value));
            }
            const std::size_t end = hasNext_ ? next_.offset : text_.size();
            if (joins) {
                Entity& e = out.back();
                for (const Group& g : record_) groups_.push_back(g.tag);
                e.source.length = static_cast<std::uint32_t>(end - e.source.offset);
                e.source.verbatim = e.source.verbatim && verbatim;
                owned_ = owned_ || renumbered_;
            } else {
                const std::string_view type = Trimmed(record_[0].tag.value);
                Entity& e = out.emplace_back();
                e.type = type;
                e.modified = false;
                e.source.offset = record_[0].offset;
                e.source.length = static_cast<std::uint32_t>(end - record_[0].offset);
                // The writer puts the type trimmed.
                e.source.verbatim = verbatim && type.size() == record_[0].tag.value.size();
                groups_.clear();
                for (std::size_t j = 1; j < record_.size(); ++j) groups_.push_back(record_[j].tag);
                owned_ = renumbered_;
                pending_ = true;
            }
        }
        FinishLast(out);
    }

    void FinishLast(std::vector<Entity>& out)
    {
        if (!pending_) return;
        Entity& e = out.back();
        e.layer = "0";
        ReadEntityFields(e, groups_);
        NoteVertexCount(e);
        if (owned_) {
            // A renumbered handle differs from the text: the record keeps its own groups.
            e.tags.reserve(groups_.size());
            for (const TagView& t : groups_) e.tags.push_back(Own(t));
            e.source = {};
        } else {
            e.source.text = source_;
        }
        e.id = d_.NewId();
        pending_ = false;
        ReleaseDecoded();
    }

    // A stated vertex count that is not the vertices present is noted; the record is then
    // written from its fields, which state the count written.
    void NoteVertexCount(Entity& e)
    {
        const auto m = FindVertexCountMismatch(e.geometry, groups_);
        if (!m) return;
        audit_.Note(AuditCode::VertexCountMismatch,
                    e.type.str() + (e.handle.empty() ? "" : " " + e.handle.substr(0, 20)) + " (line " +
                        std::to_string(m->stated.line) + ") states " + std::string(Trimmed(m->stated.value)).substr(0, 20) +
                        " vertices in group " + std::to_string(m->stated.code) + " and has " +
                        std::to_string(m->present) + "; written with " + std::to_string(m->present));
        e.modified = true;
    }

    std::shared_ptr<FileText> source_;
    std::filesystem::path file_;
    std::string_view text_;
    TagCursor cursor_;
    TextMode mode_;
    TextCodec codec_;
    DxfAudit& audit_;
    bool checkUtf8_;
    bool sawEof_ = false;
    bool lastWasEndsec_ = false;
    std::uint32_t firstNonUtf8_ = 0;  // value line of the first text that is not UTF-8 (checked UTF-8 only)

    Group next_;
    bool hasNext_ = false;
    bool nextDecoded_ = false;
    std::uint32_t lastLine_ = 0;
    std::deque<std::string> decoded_;  // decoded texts the groups in use point to
    Record record_;

    Drawing d_;
    std::size_t records_ = 0;
    HandleSet handles_;
    unsigned long long maxHandle_ = 0;
    unsigned long long seed_ = 0;     // $HANDSEED
    unsigned long long ceiling_ = 0;  // 0 until the first duplicate
    bool renumbered_ = false;
    std::map<std::string, Tags> blockRecords_;
    bool anyHandle_ = false;

    // The entity being read: its groups (VERTEX/ATTRIB/SEQEND records included) until its
    // fields are read.
    bool pending_ = false;
    bool owned_ = false;
    std::vector<TagView> groups_;
};

// Checks every text value of `text` with `codec` (a code page): DxfError at the first that is
// not valid.
void CheckTexts(std::string_view text, std::size_t end, TextCodec& codec, const std::string& encodingName,
                const std::filesystem::path& name)
{
    TagCursor cursor(text.substr(0, end), 0, 0);
    TagView t;
    while (cursor.Next(t))
        if (ValueKindOf(t.code) == ValueKind::Text && !IsAscii(t.value) && !codec.Decode(t.value))
            throw DxfError(name, t.line + 1, "text is not valid " + encodingName);
}

// The code page texts of an old file are read in: the declared one when the system has it,
// otherwise CP1252 (`declared` false).
int UsableCodePage(const std::string& codePage, bool& declared)
{
    const std::optional<int> number = CodePageNumber(codePage);
    declared = number.has_value();
    try {
        TextCodec::CodePage(number.value_or(1252));
        return number.value_or(1252);
    } catch (const std::exception&) {
        declared = false;
        return 1252;
    }
}

bool HasByteAbove127(std::string_view text)
{
    unsigned char any = 0;
    for (char c : text) any |= static_cast<unsigned char>(c);
    return any >= 0x80;
}

// 0 groups as writers put them: enough room for the entities, counted without splitting the
// text (a loop the compiler turns into vector instructions).
std::size_t CountRecords(std::string_view text)
{
    const auto is = [&](std::size_t at, char c) { return static_cast<std::size_t>(text[at] == c); };
    std::size_t count = 1;
    for (std::size_t i = 0; i + 5 <= text.size(); ++i)
        count += is(i, '\n') & is(i + 1, ' ') & is(i + 2, ' ') & is(i + 3, '0') & is(i + 4, '\n');
    return count;
}

constexpr const char* kEofMissing = "the file ends after its last section without \"0 EOF\"; it is added on save";

// A file whose texts need no decision about their encoding (R2007 and later: UTF-8; older ones
// all ASCII) is read in one pass that checks every group as it goes. Nothing when that pass
// finds anything wrong: the file is then read the careful way, which reports the fault a
// reading of the whole file finds first.
std::optional<Drawing> ReadInOnePass(const std::shared_ptr<FileText>& source, const std::filesystem::path& name, DxfAudit& found)
{
    const std::string_view text = source->Text();
    const TextSummary header = CheckTags(text, name, true);
    if (!IsKnownVersion(header.version)) return std::nullopt;
    TextMode mode = TextMode::Utf8;
    int number = 0;
    if (!IsUtf8Version(header.version)) {
        if (HasByteAbove127(text)) return std::nullopt;
        bool declared = false;
        number = UsableCodePage(header.codePage, declared);
        mode = TextMode::CodePage;
    }
    auto makeCodec = [&] { return mode == TextMode::CodePage ? TextCodec::CodePage(number) : TextCodec::Utf8(); };
    const std::size_t noted = found.findings.size();
    try {
        source->StartReading(makeCodec(), mode == TextMode::CodePage ? "CP" + std::to_string(number) : "UTF-8");
        Reader reader(source, text.size(), mode, makeCodec(), name, found, true);
        Drawing d = reader.Read(header.version, CountRecords(text));
        if (reader.FirstNonUtf8() == 0 && (reader.SawEof() || reader.EndedWithEndsec())) {
            if (!reader.SawEof())
                found.findings.insert(found.findings.begin() + static_cast<std::ptrdiff_t>(noted), AuditFinding{AuditCode::EofMissing, kEofMissing});
            return d;
        }
    } catch (const DxfError&) {
    }
    found.findings.resize(noted);
    return std::nullopt;
}

// Checks the whole text first, then decides how texts are encoded and reads it.
Drawing ReadCarefully(const std::shared_ptr<FileText>& source, const std::filesystem::path& name, DxfAudit& found)
{
    const std::string_view text = source->Text();
    const TextSummary summary = CheckTags(text, name);
    if (!summary.endsWithEof) {
        // Whole sections without "0 EOF" are read; a file cut inside a section is not.
        if (!summary.endsWithEndsec) throw DxfError(name, summary.lineCount, "file ends without \"0 EOF\" (truncated)");
        found.Note(AuditCode::EofMissing, kEofMissing);
    }
    const std::string& version = summary.version;
    const std::string& codePage = summary.codePage;
    if (!IsKnownVersion(version)) throw DxfError(name, summary.versionLine, "unknown DXF version \"" + version.substr(0, 20) + "\" (R12 to R2018 are read)");
    TextMode mode = TextMode::Utf8;
    std::string encoding = "UTF-8";
    int number = 0;
    bool utf8UnderCodePage = false;
    if (!IsUtf8Version(version)) {
        bool declared = false;
        number = UsableCodePage(codePage, declared);
        mode = TextMode::CodePage;
        encoding = "CP" + std::to_string(number);
        if (IsSingleByteCodePage(number) && summary.nonAsciiText && summary.firstNonUtf8 == 0) {
            mode = TextMode::Utf8Escapes;
            utf8UnderCodePage = true;
            found.Note(AuditCode::Utf8UnderCodePage, "texts are UTF-8 although the file names " +
                                                         (codePage.empty() ? std::string("no code page") : codePage.substr(0, 20)) +
                                                         "; read as UTF-8, kept texts written back as read, new ones with \\U+ escapes");
        } else if (!declared && summary.nonAsciiText) {
            found.Note(AuditCode::EncodingAssumed, (codePage.empty() ? std::string("no $DWGCODEPAGE") : "unknown code page \"" + codePage.substr(0, 20) + "\"") +
                                                       "; texts read as CP1252");
        }
    }
    if (mode == TextMode::Utf8 && summary.firstNonUtf8 != 0) throw DxfError(name, summary.firstNonUtf8, "text is not valid UTF-8");
    auto makeCodec = [&] {
        if (mode == TextMode::CodePage) return TextCodec::CodePage(number);
        return mode == TextMode::Utf8Escapes ? TextCodec::Utf8WithEscapes() : TextCodec::Utf8();
    };
    if (mode == TextMode::CodePage && summary.nonAsciiText) {
        TextCodec check = makeCodec();
        CheckTexts(text, summary.end, check, encoding, name);
    }
    // Texts read as UTF-8 under a code page are written as UTF-8.
    source->StartReading(makeCodec(), mode == TextMode::CodePage ? encoding : "UTF-8");
    Reader reader(source, summary.end, mode, makeCodec(), name, found, false);
    Drawing d = reader.Read(version, summary.records);
    if (utf8UnderCodePage) d.passthrough[layout::kUtf8Text] = {};
    return d;
}

}  // namespace

Drawing ReadDxfText(std::string bytes, const std::filesystem::path& name, DxfAudit& audit)
{
    const std::size_t start = static_cast<std::size_t>(DxfText(bytes, name).data() - bytes.data());
    const auto source = std::make_shared<FileText>(std::move(bytes), start);
    if (std::optional<Drawing> d = ReadInOnePass(source, name, audit)) return std::move(*d);
    return ReadCarefully(source, name, audit);
}

}  // namespace orvik::cad::dxf
