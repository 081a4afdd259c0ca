// Writing: the drawing model and its kept parts → DXF text, sections in their original order.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

#include "base/AtomicFile.h"
#include "base/Text.h"
#include "cad/dxf/DxfBinary.h"
#include "cad/dxf/DxfEncoding.h"
#include "cad/dxf/DxfEntities.h"
#include "cad/dxf/DxfExtents.h"
#include "cad/dxf/DxfFile.h"
#include "cad/dxf/DxfHeader.h"
#include "cad/dxf/DxfLayout.h"
#include "cad/dxf/DxfMerge.h"
#include "cad/dxf/DxfNamedRecords.h"
#include "cad/dxf/DxfSource.h"
#include "cad/dxf/DxfTags.h"
#include "cad/dxf/DxfTemplate.h"
#include "cad/dxf/DxfVersions.h"

namespace orvik::cad::dxf {

namespace {

// Reads a handle as hexadecimal, so "1A" gives 26; strtoull stops at the first character that is
// not a hex digit, and text with no leading hex digit gives 0.
unsigned long long HandleValue(const std::string& h) { return std::strtoull(h.c_str(), nullptr, 16); }

// Does the reverse of HandleValue: upper-case hex with no leading zeros, so 26 gives "1A". The
// 24-byte buffer holds the 16 digits of any 64-bit value plus the terminator.
std::string HandleText(unsigned long long v)
{
    char text[24];
    std::snprintf(text, sizeof text, "%llX", v);
    return text;
}

// Gives null when the drawing kept nothing under the key, so callers test the pointer before using
// it.
const Tags* Find(const Drawing& d, const std::string& key)
{
    auto it = d.passthrough.find(key);
    return it == d.passthrough.end() ? nullptr : &it->second;
}

// Value of the first `code` group from `from` up to the next 0 group.
std::string FirstValue(const Tags& tags, int code, std::size_t from = 0)
{
    // Stops at a 0 group so the search stays inside the record that begins at `from`; if the code
    // does not occur there, the result is empty.
    for (std::size_t i = from; i < tags.size() && tags[i].code != 0; ++i)
        if (tags[i].code == code) return tags[i].value;
    return {};
}

// A value on one line: a line feed inside it is written in DXF's caret form (^J). A carriage
// return alone is kept: the text reader keeps it in the value, so a read drawing is written
// back as read (the command line refuses settings that hold one).
std::string WithoutLineFeeds(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    // Each line feed becomes the two characters "^J", so "a\nb" is written as "a^Jb" and the value
    // stays on one output line.
    for (const char c : value) {
        if (c == '\n') out += "^J";
        else out += c;
    }
    return out;
}

// Tag text output in the file's encoding, in pieces: text made here, and bytes of a read file's
// text copied as they are (never joined in memory when saved).
class Output {
public:
    // `escapeAll`: every text value is encoded, names too (see Writer::Pieces).
    Output(TextCodec& codec, bool escapeAll) : codec_(codec), escapeAll_(escapeAll) {}

    // Text values chosen by IsEncoded go through the codec first; every other value, numbers
    // included, is written exactly as given.
    void Put(int code, std::string_view value)
    {
        if (IsEncoded(code)) PutAsRead(code, codec_.Encode(value));
        else PutAsRead(code, value);
    }
    // A group whose value is already the file's bytes (a text as a read file had it).
    void PutAsRead(int code, std::string_view value)
    {
        // After the line feeds are replaced the value has none left, so this recursion always ends
        // after one more call.
        if (value.find('\n') != std::string_view::npos) return PutAsRead(code, WithoutLineFeeds(value));
        std::string& text = Text();
        // Group codes right-aligned in three columns, as DXF writers do.
        char buf[8];
        // to_chars writes at most three digits for any code that fits the padding; code 8 becomes
        // "  8" and code 330 stays "330", while a longer code is written without padding.
        char* end = std::to_chars(buf, buf + sizeof buf, code).ptr;
        const std::size_t len = static_cast<std::size_t>(end - buf);
        if (len < 3) text.append(3 - len, ' ');
        text.append(buf, len);
        text += '\n';
        text += value;
        text += '\n';
    }
    void PutAsRead(const Tags& tags)
    {
        for (const Tag& t : tags) PutAsRead(t.code, t.value);
    }
    void Put(const Tag& t) { Put(t.code, t.value); }
    void Put(const Tags& tags)
    {
        for (const Tag& t : tags) Put(t);
    }
    // Bytes that stay where they are until the output is written; adjacent ones are one piece.
    void PutBytes(std::string_view bytes)
    {
        // When the new bytes start exactly where the last kept piece ends, that piece is widened
        // instead of adding another one, so a run of verbatim entities from one text becomes a
        // single view. A made piece in between stops the merge.
        if (!pieces_.empty() && !pieces_.back().made && pieces_.back().bytes.data() + pieces_.back().bytes.size() == bytes.data())
            pieces_.back().bytes = std::string_view(pieces_.back().bytes.data(), pieces_.back().bytes.size() + bytes.size());
        else
            pieces_.push_back(Piece{false, {}, bytes});
    }
    // The views point into this Output's own strings and into kept file text, so both must stay
    // alive and unmoved until the caller has used the views.
    void AppendTo(std::vector<std::string_view>& out) const
    {
        for (const Piece& p : pieces_) out.push_back(p.made ? std::string_view(p.text) : p.bytes);
    }

private:
    // A made piece owns text produced here. A kept piece only views bytes of a read file's text
    // and copies nothing.
    struct Piece {
        bool made;
        std::string text;
        std::string_view bytes;
    };
    // Made text is always appended to the last piece, and a new piece is opened after kept bytes,
    // so text and bytes stay in the order they were put.
    std::string& Text()
    {
        if (pieces_.empty() || !pieces_.back().made) pieces_.push_back(Piece{true, {}, {}});
        return pieces_.back().text;
    }

    // UTF-8 texts under a code page: only the strings shown as text (1, 3) get escapes; names
    // stay the UTF-8 they were read as, which unchanged entities name them by.
    bool IsEncoded(int code) const
    {
        // Under a code page every text-kind value is encoded. Under UTF-8, names are left alone
        // and only codes 1 and 3 are encoded, unless escapeAll asks for all of them.
        if (!codec_.Encodes() || ValueKindOf(code) != ValueKind::Text) return false;
        return escapeAll_ || !codec_.IsUtf8() || code == 1 || code == 3;
    }

    TextCodec& codec_;
    bool escapeAll_;
    std::vector<Piece> pieces_;
};

// Builds the output section by section from the drawing. It holds the drawing by reference, so the
// drawing and its kept texts must outlive both the writer and the pieces it returns.
class Writer {
public:
    explicit Writer(const Drawing& d) : d_(d)
    {
        // The version comes from the first kept version tag, or "AC1032" when that tag is absent
        // or empty; r12_ then decides whether owner and subclass groups are written.
        const Tags* version = Find(d, layout::kVersion);
        version_ = version && !version->empty() ? version->front().value : "AC1032";
        r12_ = IsR12(version_);
        // Handles are written unless the drawing kept the no-handles marker.
        handles_ = !Find(d, layout::kNoHandles);
        // Runs before any handle is made, so every handle NewHandle makes later is above every
        // handle already in the drawing.
        NoteAllHandles();
    }

    // The file's bytes in order, pointing into this writer and the drawing's kept text.
    // Under a single-byte code page a reader takes a file whose texts beyond ASCII all happen to
    // be valid UTF-8 as UTF-8 (as it read such files): when this file would be one, it is written
    // again with every character beyond ASCII as an escape, which reads the same either way.
    std::vector<std::string_view> Pieces()
    {
        // The second Assemble clears parts_, which invalidates the views from the first pass; they
        // are replaced here before anyone uses them.
        std::vector<std::string_view> pieces = Assemble(false);
        if (WouldReadAsUtf8(pieces)) pieces = Assemble(true);
        return pieces;
    }

    // Adds up the piece sizes first so that joining them into one string allocates only once.
    std::string Write()
    {
        const std::vector<std::string_view> pieces = Pieces();
        std::size_t size = 0;
        for (const auto& p : pieces) size += p.size();
        std::string text;
        text.reserve(size);
        for (const auto& p : pieces) text += p;
        return text;
    }

private:
    bool WouldReadAsUtf8(const std::vector<std::string_view>& pieces) const
    {
        // The check only matters for single-byte code page output; UTF-8 output and other code
        // pages skip it.
        if (codec_->IsUtf8() || !IsSingleByteCodePage(codePage_)) return false;
        // Joins all pieces so the reader's own tag check runs over the whole file exactly as it
        // would be read.
        std::string text;
        for (const auto& p : pieces) text += p;
        try {
            const TextSummary summary = CheckTags(text, "written.dxf");
            // True when the text has characters beyond ASCII and firstNonUtf8 is 0, which is the
            // case the reader would take as UTF-8.
            return summary.nonAsciiText && summary.firstNonUtf8 == 0;
        } catch (const DxfError&) {
            return false;  // not this check's to report: the reader names what it finds
        }
    }

    std::vector<std::string_view> Assemble(bool escapeAll)
    {
        // Each pass builds a fresh codec, so the escaping pass does not inherit state from the
        // plain pass.
        codec_ = std::make_unique<TextCodec>(escapeAll ? TextCodec::Utf8WithEscapes() : MakeCodec());
        // Escaped texts match no kept text's encoding: every entity's texts are encoded again.
        encoding_ = escapeAll ? std::string("escaped") : codec_->IsUtf8() ? std::string("UTF-8") : "CP" + std::to_string(codePage_);
        // The KeptText cache is reset because encoding_ may have changed: a text accepted under
        // the old encoding may not match the new one.
        lastText_ = nullptr;
        lastFileText_ = nullptr;
        TextCodec& codec = *codec_;
        std::vector<std::string> names;
        // The kept section list is dereferenced without a check. Every drawing that reaches the
        // writer must have one, which WriteDxf and SaveDxf arrange through IntoNewDrawing.
        for (const Tag& t : *Find(d_, layout::kSections)) names.push_back(t.value);
        // Sections the drawing now needs but the read file lacked are inserted here, each in its
        // standard place.
        const bool anyBlock = std::any_of(d_.blocks.begin(), d_.blocks.end(), [](const BlockDef& b) { return !b.erased; });
        if (NeedsTables()) AddSection(names, "TABLES");
        if (anyBlock) AddSection(names, "BLOCKS");
        if (!d_.entities.empty()) AddSection(names, "ENTITIES");
        // The header is written last: it carries the handle seed, known only at the end.
        parts_.clear();
        // One Output per section plus one for the end of the file.
        parts_.reserve(names.size() + 2);
        for (std::size_t k = 0; k < names.size(); ++k) parts_.emplace_back(codec, escapeAll);
        // Starts at "no HEADER section"; if the file had none, it stays that way and no header is
        // written.
        std::size_t headerAt = names.size();
        const Tags* sectionsRead = Find(d_, layout::kSections);
        // Comments are kept under the position at which their section was read, so an added
        // section has none, and a name read twice takes the comments of its first occurrence.
        const auto commentsBefore = [&](const std::string& name) -> const Tags* {
            for (std::size_t j = 0; j < sectionsRead->size(); ++j)
                if ((*sectionsRead)[j].value == name) return Find(d_, layout::Comments(j));
            return nullptr;
        };
        for (std::size_t k = 0; k < names.size(); ++k) {
            Output& out = parts_[k];
            const std::string& name = names[k];
            if (const Tags* comments = commentsBefore(name)) out.Put(*comments);
            // The header's slot is reserved in place and filled after every other section, once
            // maxHandle_ includes the handles made while writing them.
            if (name == "HEADER") {
                headerAt = k;
                continue;
            }
            out.Put(0, "SECTION");
            out.Put(2, name);
            if (name == "TABLES") WriteTables(out);
            else if (name == "BLOCKS") WriteBlocks(out);
            else if (name == "ENTITIES") WriteEntities(out, d_.entities, ModelOwner(), PaperOwner());
            else if (name == "OBJECTS") WriteObjects(out);
            else if (const Tags* raw = Find(d_, layout::Section(name))) out.Put(*raw);
            out.Put(0, "ENDSEC");
        }
        if (headerAt < names.size()) {
            Output& out = parts_[headerAt];
            out.Put(0, "SECTION");
            out.Put(2, "HEADER");
            WriteHeader(out);
            out.Put(0, "ENDSEC");
        }
        // The last part holds comments kept after the final read section (index one past the last)
        // and the EOF group.
        parts_.emplace_back(codec, escapeAll);
        Output& last = parts_.back();
        if (const Tags* comments = Find(d_, layout::Comments(sectionsRead->size()))) last.Put(*comments);
        last.Put(0, "EOF");
        std::vector<std::string_view> pieces;
        // Parts are joined in section order, so the header lands in its own slot even though it
        // was filled last.
        for (const Output& part : parts_) part.AppendTo(pieces);
        return pieces;
    }

    // Adds a section a drawing without it now needs, in the standard order.
    static void AddSection(std::vector<std::string>& names, const std::string& name)
    {
        // The position of a name in this list is its rank. A name not in the list ranks 6, after
        // every standard one.
        static const std::vector<std::string> standard{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
        if (std::find(names.begin(), names.end(), name) != names.end()) return;
        const auto rank = [&](const std::string& n) { return std::find(standard.begin(), standard.end(), n) - standard.begin(); };
        // The new name goes before the first name that ranks higher. For example, names {HEADER,
        // ENTITIES} with TABLES added: TABLES ranks 2 and ENTITIES ranks 4, so the result is
        // HEADER, TABLES, ENTITIES.
        auto at = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return rank(n) > rank(name); });
        names.insert(at, name);
    }

    TextCodec MakeCodec()
    {
        // For a UTF-8 version codePage_ stays 0, and the check for files that would read as UTF-8
        // is skipped because the codec is UTF-8.
        if (IsUtf8Version(version_)) return TextCodec::Utf8();
        // Texts read as UTF-8 under a single-byte code page: kept ones are written back as they
        // came, new ones with escapes for all beyond ASCII.
        if (Find(d_, layout::kUtf8Text)) return TextCodec::Utf8WithEscapes();
        // The page name comes from the DWGCODEPAGE header string when there is one; a name
        // CodePageNumber cannot parse falls back to 1252.
        std::string page = "ANSI_1252";
        if (auto it = d_.header.find("DWGCODEPAGE"); it != d_.header.end())
            if (const auto* s = std::get_if<std::string>(&it->second)) page = *s;
        codePage_ = CodePageNumber(page).value_or(1252);
        // If the codec cannot be built for the number, codePage_ is reset to 1252 so that
        // encoding_ names the page actually used.
        try {
            return TextCodec::CodePage(codePage_);
        } catch (const std::exception&) {
            codePage_ = 1252;
            return TextCodec::CodePage(1252);
        }
    }

    // The kept text of an entity when its bytes are what this writer would write for it.
    const FileText* VerbatimText(const Entity& e) { return e.source.verbatim ? KeptText(e) : nullptr; }

    // The kept text of an unchanged entity when it is in the encoding this writer writes.
    const FileText* KeptText(const Entity& e)
    {
        // A modified entity, or one with no source text, is always rebuilt from the model.
        if (e.modified || !e.source.text) return nullptr;
        // The result is cached by source pointer, so consecutive entities from the same text skip
        // the dynamic_cast and the encoding comparison. A source that is not a FileText, or one in
        // another encoding, gives null.
        if (e.source.text.get() != lastText_) {
            lastText_ = e.source.text.get();
            lastFileText_ = dynamic_cast<const FileText*>(lastText_);
            if (lastFileText_ && lastFileText_->Encoding() != encoding_) lastFileText_ = nullptr;
        }
        return lastFileText_;
    }

    void Note(const std::string& h)
    {
        // Empty handles are ignored; only the largest value matters, since new handles are made
        // above it.
        if (!h.empty()) maxHandle_ = std::max(maxHandle_, HandleValue(h));
    }
    void NoteTags(const Tags& tags)
    {
        // Codes 5 and 105 carry a record's own handle.
        for (const Tag& t : tags)
            if (t.code == 5 || t.code == 105) Note(t.value);
    }
    void NoteAllHandles()
    {
        for (const auto& [key, tags] : d_.passthrough) {
            // The header is skipped because its HANDSEED is the next free handle, not a used one;
            // it is handled below.
            if (key == layout::kHeader) continue;
            NoteTags(tags);
        }
        if (auto it = d_.header.find("HANDSEED"); it != d_.header.end())
            if (const auto* s = std::get_if<std::string>(&it->second))
                if (HandleValue(*s) > 0) maxHandle_ = std::max(maxHandle_, HandleValue(*s) - 1);
        for (const Layer& l : d_.layers) {
            Note(l.handle);
            NoteTags(l.tags);
        }
        // noted remembers the last source text handled, so entities sharing one text in a row
        // consult it only once.
        const SourceText* noted = nullptr;
        auto noteEntities = [&](const std::vector<Entity>& es) {
            for (const Entity& e : es) {
                Note(e.handle);
                if (!e.source.text) {
                    NoteTags(e.tags);
                } else if (e.source.text.get() != noted) {
                    // Every record pointing into a file's text: its largest handle, once.
                    noted = e.source.text.get();
                    // A file text reports its largest handle directly; for any other source, the
                    // record's original tags are scanned instead.
                    if (const auto* text = dynamic_cast<const FileText*>(noted)) maxHandle_ = std::max(maxHandle_, text->LargestHandle());
                    else NoteTags(OriginalTags(e));
                }
            }
        };
        noteEntities(d_.entities);
        // Erased blocks are counted too, so their handles are never handed out again.
        for (const BlockDef& b : d_.blocks) {
            Note(b.handle);
            Note(b.recordHandle);
            NoteTags(b.tags);
            NoteTags(b.endTags);
            NoteTags(b.recordTags);
            noteEntities(b.entities);
        }
    }
    // Pre-increment: a maximum of 0x1F gives "20" and leaves maxHandle_ at 0x20.
    std::string NewHandle() { return HandleText(++maxHandle_); }

    void WriteObjects(Output& out)
    {
        const Tags* raw = Find(d_, layout::Section("OBJECTS"));
        // Named records are merged into the kept OBJECTS tags, and any new record takes its handle
        // from the same counter. With no kept OBJECTS tags, the section is written empty.
        if (raw) out.Put(WithNamedRecords(*raw, d_.namedRecords, [this] { return NewHandle(); }));
    }

    const BlockDef* SpecialBlock(const char* name) const
    {
        // The match is case-insensitive against an upper-case literal. Erased blocks are skipped,
        // and the first match wins.
        for (const BlockDef& b : d_.blocks)
            if (!b.erased && base::ToUpper(b.name) == name) return &b;
        return nullptr;
    }
    std::string ModelOwner() const
    {
        const BlockDef* b = SpecialBlock("*MODEL_SPACE");
        // An empty owner results when no live block has that name.
        return b ? b->recordHandle : std::string();
    }
    std::string PaperOwner() const
    {
        const BlockDef* b = SpecialBlock("*PAPER_SPACE");
        return b ? b->recordHandle : std::string();
    }

    // ---- header ----

    void WriteHeader(Output& out)
    {
        const Tags* raw = Find(d_, layout::kHeader);
        // When model extents can be computed, they replace the EXTMIN and EXTMAX values read from
        // the file.
        const auto extents = ModelExtents(d_);
        // Records each variable name written, to drop repeats and to skip those names when missing
        // variables are added below.
        std::set<std::string> written;
        auto emitVar = [&](const std::string& name, const Tags& group) {
            // Repeatable variables pass through at every occurrence and are never recorded in
            // `written`.
            if (IsRepeatableVariable(name)) return out.Put(group);
            // A variable the file gave twice is written once, with the value read last.
            if (!written.insert(name).second) return;
            // The seed is replaced with the next free handle. Without handles, the kept group
            // stays as read.
            if (name == "HANDSEED") {
                if (!handles_) return out.Put(group);
                out.Put(9, "$HANDSEED");
                out.Put(5, HandleText(maxHandle_ + 1));
                return;
            }
            if (extents && (name == "EXTMIN" || name == "EXTMAX")) {
                // If HeaderGroup cannot format the extents, control falls through to the typed
                // path below.
                if (auto g = HeaderGroup(name, name == "EXTMIN" ? extents->first : extents->second, &group, r12_))
                    return out.Put(*g);
            }
            auto typed = d_.header.find(name);
            // A variable with no typed value, or whose typed value equals what the group holds, is
            // written exactly as read, keeping its formatting.
            if (typed == d_.header.end() || typed->second == HeaderValue(group)) return out.Put(group);
            // Otherwise the group is rebuilt from the typed value, using the read group as its
            // pattern; if that fails, the read group is written.
            if (auto g = HeaderGroup(name, typed->second, &group, r12_)) return out.Put(*g);
            out.Put(group);
        };
        if (raw) {
            // Splits the raw header into groups, each starting at a code 9 tag. For example, 9
            // "$INSBASE" followed by 10, 20 and 30 forms one group of four tags, and its name is
            // passed without the leading "$".
            for (std::size_t k = 0; k < raw->size();) {
                std::size_t e = k + 1;
                while (e < raw->size() && (*raw)[e].code != 9) ++e;
                const Tags group(raw->begin() + static_cast<std::ptrdiff_t>(k), raw->begin() + static_cast<std::ptrdiff_t>(e));
                if ((*raw)[k].code == 9 && (*raw)[k].value.size() > 1) emitVar((*raw)[k].value.substr(1), group);
                else out.Put(group);
                k = e;
            }
        }
        // Variables the file lacked are added once they differ from the engine's defaults.
        const auto defaults = DefaultHeader();
        // Variables set in the model but absent from the file are written unless they equal the
        // engine default; HeaderGroup may decline a name, and then nothing is written for it.
        for (const auto& [name, value] : d_.header) {
            if (written.count(name)) continue;
            if (auto def = defaults.find(name); def != defaults.end() && def->second == value) continue;
            host::Variable v = value;
            if (extents && name == "EXTMIN") v = extents->first;
            if (extents && name == "EXTMAX") v = extents->second;
            if (auto g = HeaderGroup(name, v, nullptr, r12_)) out.Put(*g);
        }
        // A seed is written even when the file had none, as long as handles are on.
        if (!written.count("HANDSEED") && handles_) {
            out.Put(9, "$HANDSEED");
            out.Put(5, HandleText(maxHandle_ + 1));
        }
    }

    // ---- tables ----

    std::vector<std::string> XDataApps() const
    {
        // Names are distinct regardless of case, keeping the first spelling met. Erased entities
        // and erased blocks add nothing.
        std::vector<std::string> apps;
        auto add = [&](const std::vector<Entity>& es) {
            for (const Entity& e : es) {
                if (e.erased) continue;
                for (const XDataApp& a : e.xdata)
                    if (std::none_of(apps.begin(), apps.end(), [&](const std::string& x) { return base::ToUpper(x) == base::ToUpper(a.app); }))
                        apps.push_back(a.app);
            }
        };
        add(d_.entities);
        for (const BlockDef& b : d_.blocks)
            if (!b.erased) add(b.entities);
        return apps;
    }

    std::vector<std::string> MissingApps() const
    {
        std::set<std::string> known;
        // Known names are the first code 2 value of each APPID record, upper-cased so comparison
        // ignores case.
        if (const Tags* entries = Find(d_, layout::TableEntries("APPID")))
            for (std::size_t i = 0; i < entries->size(); ++i)
                if ((*entries)[i].code == 0) known.insert(base::ToUpper(FirstValue(*entries, 2, i + 1)));
        std::vector<std::string> missing;
        for (const std::string& app : XDataApps())
            if (!known.count(base::ToUpper(app))) missing.push_back(app);
        return missing;
    }

    bool WritesLayers() const
    {
        // A layer needs a record only if it was changed or was read with tags. Implicit layers of
        // a file without a LAYER table have neither.
        return std::any_of(d_.layers.begin(), d_.layers.end(), [](const Layer& l) { return l.modified || !l.tags.empty(); });
    }

    // A TABLES section is needed only to hold layers or missing application records.
    bool NeedsTables() const { return WritesLayers() || !MissingApps().empty(); }

    // Fresh groups of a table record after its 0 group.
    Tags RecordHead(const std::string& handle, const std::string& tableName, const char* subclass)
    {
        Tags t;
        // Keeps the record's handle, or makes a new one when it has none.
        if (handles_) t.push_back(Tag{5, handle.empty() ? NewHandle() : handle});
        if (!r12_) {
            const Tags* head = Find(d_, layout::TableHead(tableName));
            // The owner is the handle of the kept table head, or "0" when no head was kept.
            t.push_back(Tag{330, head ? FirstValue(*head, 5) : std::string("0")});
            t.push_back(Tag{100, "AcDbSymbolTableRecord"});
            t.push_back(Tag{100, subclass});
        }
        return t;
    }

    Tags LayerEntries()
    {
        Tags out;
        const Tags* zero = nullptr;
        // The last layer named "0" with kept tags gives the lineweight and plot style for new
        // layers.
        for (const Layer& l : d_.layers)
            if (l.name == "0" && !l.tags.empty()) zero = &l.tags;
        for (const Layer& l : d_.layers) {
            if (!l.modified && l.tags.empty()) continue;  // implicit layer of a file without a LAYER table
            out.push_back(Tag{0, "LAYER"});
            // The fields the model holds. For a layer read from the file, these codes are merged
            // into its kept tags and every other group stays.
            Tags typed{{2, l.name}, {70, std::to_string(l.flags)}, {62, std::to_string(l.color)}, {6, l.linetype}};
            Tags body;
            if (!l.modified) {
                body = l.tags;
            } else if (!l.tags.empty()) {
                body = MergeTyped(l.tags, typed, {2, 70, 62, 6});
            } else {
                body = RecordHead(l.handle, "LAYER", "AcDbLayerTableRecord");
                body.insert(body.end(), typed.begin(), typed.end());
                if (!r12_ && zero)  // lineweight and plot style as layer 0 has them
                    for (const Tag& t : *zero)
                        if (t.code == 370 || t.code == 390) body.push_back(t);
            }
            out.insert(out.end(), body.begin(), body.end());
        }
        return out;
    }

    Tags AppEntries(const Tags* existing)
    {
        // Kept APPID records come first, unchanged; missing names are appended after them with new
        // handles.
        Tags out = existing ? *existing : Tags{};
        for (const std::string& app : MissingApps()) {
            out.push_back(Tag{0, "APPID"});
            Tags body = RecordHead("", "APPID", "AcDbRegAppTableRecord");
            body.push_back(Tag{2, app});
            body.push_back(Tag{70, "0"});
            out.insert(out.end(), body.begin(), body.end());
        }
        return out;
    }

    Tags BlockRecordBody(const BlockDef& b)
    {
        if (!b.recordTags.empty()) {
            // Only the name is merged into a modified block's kept record; every other group stays
            // as read.
            if (!b.modified) return b.recordTags;
            return MergeTyped(b.recordTags, {{2, b.name}}, {2});
        }
        // A new block gets a default record: its own handle, the name, and zeroed or fixed flag
        // groups.
        Tags body = RecordHead(b.recordHandle, "BLOCK_RECORD", "AcDbBlockTableRecord");
        body.push_back(Tag{2, b.name});
        body.push_back(Tag{340, "0"});
        body.push_back(Tag{70, "0"});
        body.push_back(Tag{280, "1"});
        body.push_back(Tag{281, "0"});
        return body;
    }

    Tags BlockRecordEntries()
    {
        Tags out;
        std::vector<bool> done(d_.blocks.size(), false);
        // Follows the kept record order. Each name takes the first block not yet used that has
        // that name and kept record tags.
        if (const Tags* order = Find(d_, layout::kBlockRecordOrder)) {
            for (const Tag& name : *order) {
                std::size_t k = 0;
                while (k < d_.blocks.size() && (done[k] || d_.blocks[k].name != name.value || d_.blocks[k].recordTags.empty())) ++k;
                if (k < d_.blocks.size()) {
                    done[k] = true;
                    // An erased block is marked done so the pass below does not add it, but no
                    // record is written for it.
                    if (d_.blocks[k].erased) continue;
                    out.push_back(Tag{0, "BLOCK_RECORD"});
                    Tags body = BlockRecordBody(d_.blocks[k]);
                    out.insert(out.end(), body.begin(), body.end());
                } else if (const Tags* orphan = Find(d_, layout::OrphanRecord(name.value))) {
                    out.push_back(Tag{0, "BLOCK_RECORD"});
                    out.insert(out.end(), orphan->begin(), orphan->end());
                }
            }
        }
        std::set<std::string> named;
        // Collects the names already written, orphans included, so the second pass adds no
        // duplicate. The comparison is case-sensitive.
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i].code == 0) named.insert(FirstValue(out, 2, i + 1));
        for (std::size_t k = 0; k < d_.blocks.size(); ++k) {
            // One record per name: a second definition of a name gets none.
            if (done[k] || d_.blocks[k].erased || !named.insert(d_.blocks[k].name).second) continue;
            out.push_back(Tag{0, "BLOCK_RECORD"});
            Tags body = BlockRecordBody(d_.blocks[k]);
            out.insert(out.end(), body.begin(), body.end());
        }
        return out;
    }

    static std::size_t CountRecords(const Tags& entries)
    {
        // Each record starts with a 0 group, so counting them gives the number of entries.
        return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const Tag& t) { return t.code == 0; }));
    }

    void WriteTable(Output& out, const std::string& name, const Tags& entries)
    {
        out.Put(0, "TABLE");
        Tags head;
        // A kept head is written as read, apart from the count below; otherwise a new head is
        // built with a handle and a count of 0 to be filled in.
        if (const Tags* h = Find(d_, layout::TableHead(name))) {
            head = *h;
        } else {
            head.push_back(Tag{2, name});
            if (handles_) head.push_back(Tag{5, NewHandle()});
            if (!r12_) {
                head.push_back(Tag{330, "0"});
                head.push_back(Tag{100, "AcDbSymbolTable"});
            }
            head.push_back(Tag{70, "0"});
        }
        // The entry count changes only when entries were added or removed.
        const std::size_t count = CountRecords(entries);
        const Tags* loaded = Find(d_, layout::TableCount(name));
        // For example, a kept count of "5" with 6 records now sets 70 to "6". When the counts
        // agree, the head's 70 stays exactly as read.
        if (!loaded || loaded->empty() || loaded->front().value != std::to_string(count))
            for (Tag& t : head)
                if (t.code == 70) t.value = std::to_string(count);
        out.Put(head);
        out.Put(entries);
        out.Put(0, "ENDTAB");
        // Kept tags that followed ENDTAB in the file are written back after it.
        if (const Tags* end = Find(d_, layout::TableEnd(name))) out.Put(*end);
    }

    void WriteTables(Output& out)
    {
        std::vector<std::string> order;
        // Tables follow their read order, and LAYER and APPID are appended only when needed and
        // not already present.
        if (const Tags* tables = Find(d_, layout::kTables))
            for (const Tag& t : *tables) order.push_back(t.value);
        if (WritesLayers() && std::find(order.begin(), order.end(), "LAYER") == order.end()) order.push_back("LAYER");
        if (!MissingApps().empty() && std::find(order.begin(), order.end(), "APPID") == order.end()) order.push_back("APPID");
        for (const std::string& name : order) {
            const Tags* entries = Find(d_, layout::TableEntries(name));
            if (name == "LAYER") WriteTable(out, name, LayerEntries());
            else if (name == "BLOCK_RECORD") WriteTable(out, name, BlockRecordEntries());
            else if (name == "APPID") WriteTable(out, name, AppEntries(entries));
            else WriteTable(out, name, entries ? *entries : Tags{});
        }
    }

    // ---- blocks and entities ----

    void WriteBlocks(Output& out)
    {
        for (const BlockDef& b : d_.blocks) {
            if (b.erased) continue;
            out.Put(0, "BLOCK");
            // The name goes in both 2 and 3; these are the codes merged into kept tags of a
            // modified block.
            Tags typed{{2, b.name}, {70, std::to_string(b.flags)}, {10, RealText(b.base.x)}, {20, RealText(b.base.y)},
                       {30, RealText(b.base.z)}, {3, b.name}};
            if (!b.modified) {
                out.Put(b.tags);
            } else if (!b.tags.empty()) {
                out.Put(MergeTyped(b.tags, typed, {2, 70, 10, 20, 30, 3}));
            } else {
                // A new block gets a fresh head, its typed fields, and an empty code 1 group.
                out.Put(EntityHead(b.handle, b.recordHandle, "AcDbBlockBegin"));
                out.Put(typed);
                out.Put(1, "");
            }
            // A block's entities are owned by its record in both spaces.
            WriteEntities(out, b.entities, b.recordHandle, b.recordHandle);
            out.Put(0, "ENDBLK");
            // Kept end tags are used when the block is unchanged or has them; otherwise a new
            // ENDBLK head is built.
            if (!b.modified || !b.endTags.empty()) out.Put(b.endTags);
            else out.Put(EntityHead("", b.recordHandle, "AcDbBlockEnd"));
        }
    }

    // Groups of a new BLOCK or ENDBLK record before its own fields.
    Tags EntityHead(const std::string& handle, const std::string& owner, const char* subclass)
    {
        Tags t;
        if (handles_) t.push_back(Tag{5, handle.empty() ? NewHandle() : handle});
        if (!r12_) {
            t.push_back(Tag{330, owner});
            t.push_back(Tag{100, "AcDbEntity"});
        }
        // New BLOCK and ENDBLK records are always put on layer "0".
        t.push_back(Tag{8, "0"});
        if (!r12_) t.push_back(Tag{100, subclass});
        return t;
    }

    void WriteEntities(Output& out, const std::vector<Entity>& entities, const std::string& owner, const std::string& paperOwner)
    {
        EntityStyle style;
        style.r12 = r12_;
        style.handles = handles_;
        // Resolves a block name case-insensitively to its record handle, skipping erased blocks;
        // an unknown name gives an empty handle.
        style.blockRecordHandle = [this](const std::string& name) {
            for (const BlockDef& b : d_.blocks)
                if (!b.erased && base::ToUpper(b.name) == base::ToUpper(name)) return b.recordHandle;
            return std::string();
        };
        const auto newHandle = [this] { return NewHandle(); };
        for (const Entity& e : entities) {
            if (e.erased) continue;
            // Under R12, a modified entity whose geometry R12Polyline can express is written as a
            // POLYLINE. Its owner is cleared because R12 records carry no owner.
            if (std::optional<PolylineGeom> linework = r12_ && e.modified ? R12Polyline(e.geometry) : std::nullopt) {
                Entity poly = AsPolyline(e, std::move(*linework));
                style.owner.clear();
                out.Put(0, poly.type.str());
                out.Put(EntityBody(poly, style, newHandle));
                if (const auto* leader = std::get_if<LeaderGeom>(&e.geometry)) PutR12Arrowhead(out, e, *leader);
                continue;
            }
            // The checks run in order of preference: exact bytes, then kept texts as read, then
            // original tags, then rebuilding from the model.
            if (const FileText* text = VerbatimText(e)) {
                out.PutBytes(text->Bytes(e.source.offset, e.source.length));
                continue;
            }
            out.Put(0, e.type.str());
            if (const FileText* text = KeptText(e)) {
                // Texts as the file had them: an escape stays an escape.
                out.PutAsRead(text->GroupsAsRead(e.source.offset, e.source.length));
                continue;
            }
            if (!e.modified) {
                out.Put(OriginalTags(e));
                continue;
            }
            style.owner = e.paperSpace ? paperOwner : owner;
            // A modified entity without a handle gets a new one on a copy, since the drawing is
            // const.
            if (handles_ && e.handle.empty()) {
                Entity copy = e;
                copy.handle = NewHandle();
                out.Put(EntityBody(copy, style, newHandle));
            } else {
                out.Put(EntityBody(e, style, newHandle));
            }
        }
    }

    // R12 readers show a leader's arrowhead only as geometry: a filled triangle (SOLID) at the
    // first vertex, as long as the arrow size and a third of it wide, pointing along the first
    // segment.
    void PutR12Arrowhead(Output& out, const Entity& e, const LeaderGeom& g)
    {
        // Nothing is drawn without an arrow, with fewer than two vertices, with a size of 0 or
        // less, or when the first segment has zero length.
        if (!g.arrow || g.vertices.size() < 2 || g.arrowSize <= 0) return;
        const Point3& tip = g.vertices[0];
        const double dx = g.vertices[1].x - tip.x, dy = g.vertices[1].y - tip.y;
        const double length = std::hypot(dx, dy);
        if (length <= 0) return;
        // u is the unit direction of the first segment and half is a sixth of the size, so the
        // full width is a third. For example, tip (0,0), next vertex (10,0) and size 3 give base
        // (3,0), left (3,0.5) and right (3,-0.5).
        const double ux = dx / length, uy = dy / length, half = g.arrowSize / 6;
        const Point3 base{tip.x + ux * g.arrowSize, tip.y + uy * g.arrowSize, tip.z};
        const Point3 left{base.x - uy * half, base.y + ux * half, tip.z};
        const Point3 right{base.x + uy * half, base.y - ux * half, tip.z};
        out.Put(0, "SOLID");
        if (handles_) out.Put(5, NewHandle());
        out.Put(8, e.layer.str());
        // Any color the entity was read with is copied onto the triangle.
        for (const Tag& t : OriginalTags(e))
            if (t.code == 62) out.Put(62, t.value);
        // A SOLID has four corners; repeating the last one makes it a triangle.
        const Point3 corners[] = {tip, left, right, right};
        for (int i = 0; i < 4; ++i) {
            out.Put(10 + i, FormatReal(corners[i].x));
            out.Put(20 + i, FormatReal(corners[i].y));
            out.Put(30 + i, FormatReal(corners[i].z));
        }
    }

    Entity AsPolyline(const Entity& e, PolylineGeom linework)
    {
        // A copy of the entity with only its type, its handle if missing, and its geometry
        // replaced.
        Entity poly = e;
        poly.type = "POLYLINE";
        if (handles_ && poly.handle.empty()) poly.handle = NewHandle();
        poly.geometry = std::move(linework);
        return poly;
    }

    const Drawing& d_;
    std::string version_;
    bool r12_ = false;
    bool handles_ = true;
    // The largest handle seen or handed out; NewHandle and the written seed both build on it.
    unsigned long long maxHandle_ = 0;
    std::unique_ptr<TextCodec> codec_;
    // Stays 0 unless a code page codec was built.
    int codePage_ = 0;
    std::string encoding_;  // as FileText names it
    std::vector<Output> parts_;
    const SourceText* lastText_ = nullptr;
    const FileText* lastFileText_ = nullptr;
};

// A drawing that was not read from a file, placed into the tables, layouts and objects of a
// new R2018 drawing.
Drawing IntoNewDrawing(const Drawing& d)
{
    // Starts from the template's tables, layouts and objects; the drawing's header values replace
    // the template's.
    Drawing s = ReadDxf(NewDrawingTemplate(), "new drawing");
    for (const auto& [name, value] : d.header) s.header[name] = value;
    std::vector<Layer> layers;
    std::vector<bool> used(d.layers.size(), false);
    for (const Layer& base : s.layers) {
        // Layers are matched by name regardless of case. Template layers keep their order, and an
        // unmatched template layer is kept as is.
        auto it = std::find_if(d.layers.begin(), d.layers.end(), [&](const Layer& l) { return base::ToUpper(l.name) == base::ToUpper(base.name); });
        if (it == d.layers.end()) {
            layers.push_back(base);
            continue;
        }
        used[static_cast<std::size_t>(it - d.layers.begin())] = true;
        Layer l = *it;
        // A matched drawing layer with no tags takes the template record's tags and handle, so
        // layer "0" keeps the template's record.
        if (l.tags.empty()) {
            l.tags = base.tags;
            l.handle = base.handle;
        }
        layers.push_back(std::move(l));
    }
    // Drawing layers that match no template layer are appended after the template's.
    for (std::size_t k = 0; k < d.layers.size(); ++k)
        if (!used[k]) layers.push_back(d.layers[k]);
    s.layers = std::move(layers);
    // The drawing's blocks follow the template's. Entities and named records replace the
    // template's.
    for (const BlockDef& b : d.blocks) s.blocks.push_back(b);
    s.entities = d.entities;
    s.namedRecords = d.namedRecords;
    return s;
}

}  // namespace

std::string WriteDxf(const Drawing& drawing)
{
    // A drawing with no kept section list is written inside the new-drawing template. A drawing
    // read as binary is written as text, then converted with its code bytes.
    if (!drawing.passthrough.count(layout::kSections)) return Writer(IntoNewDrawing(drawing)).Write();
    if (const auto codeBytes = BinaryCodeBytes(drawing)) return TextToBinary(Writer(drawing).Write(), *codeBytes);
    return Writer(drawing).Write();
}

void SaveDxf(const Drawing& drawing, const std::filesystem::path& file)
{
    try {
        // Binary output and new drawings are made as one string; a text file read from disk is
        // written in pieces, so kept bytes are never joined in memory.
        if (!drawing.passthrough.count(layout::kSections) || BinaryCodeBytes(drawing)) {
            base::WriteFileAtomically(file, WriteDxf(drawing));
        } else {
            Writer writer(drawing);
            base::WriteFileAtomically(file, writer.Pieces());
        }
    } catch (const DxfError& e) {
        // Errors of the binary form are found in text made in memory: name the file, not a line.
        if (!e.file().empty()) throw;
        throw DxfError(file, 0, e.reason());
    } catch (const std::exception& e) {
        // Any other failure is reported as a DxfError against the file, with the cause appended.
        throw DxfError(file, 0, std::string("cannot save: ") + e.what());
    }
}

}  // namespace orvik::cad::dxf
