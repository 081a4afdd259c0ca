/*
 * Reads an IDispatch object's type information into a DeclaredInterface and compares it with the
 * static member table. ReadTypeInformation gets the first ITypeInfo and its name. ReadMembers then
 * walks that type and its bases depth first and turns each FUNCDESC into a DeclaredMember through
 * Describe, which writes types in the table's words with Word, UserDefinedWord and ParamText.
 * CompareWithTable collects the table rows for an interface and its bases through TableRows. It
 * matches each row to a declared member by kind and case-insensitive name and returns one text for
 * each missing member, parameter mismatch or result mismatch.
 */
#include "win/com/TypeInformation.h"

#include <algorithm>
#include <new>

#include "base/Text.h"
#include "win/com/ComPtr.h"
#include "win/com/ComValue.h"
#include "win/com/HResult.h"

namespace orvik::win {

namespace {

// Bases deeper than this are not followed (a type library that loops).
constexpr int kDeepestBase = 16;

// Declared ahead because Word and UserDefinedWord call each other: an alias resolves through Word,
// and a user-defined type reached in Word resolves in UserDefinedWord.
std::string Word(ITypeInfo* owner, const TYPEDESC& t);

// An enumeration is a long, an alias what it stands for, an interface an object.
std::string UserDefinedWord(ITypeInfo* owner, HREFTYPE type) {
    ComPtr<ITypeInfo> ref;
    // If the reference cannot be resolved, the result is "user-defined" and nothing is thrown, so
    // one unreadable type does not stop the whole read.
    if (FAILED(owner->GetRefTypeInfo(type, ref.Out())) || !ref) return "user-defined";
    TYPEATTR* attr = nullptr;
    if (FAILED(ref->GetTypeAttr(&attr)) || !attr) return "user-defined";
    std::string word = "user-defined";
    switch (attr->typekind) {
        case TKIND_ENUM: word = "long"; break;
        // An alias is written as the type it names, looked up through the referenced type's own
        // info, so an alias of long reads "long".
        case TKIND_ALIAS: word = Word(ref.get(), attr->tdescAlias); break;
        case TKIND_INTERFACE:
        case TKIND_DISPATCH:
        case TKIND_COCLASS: word = "object"; break;
        default: break;
    }
    // Only reached after GetTypeAttr succeeded, so every attribute taken here is released before
    // the word is returned.
    ref->ReleaseTypeAttr(attr);
    return word;
}

std::string Word(ITypeInfo* owner, const TYPEDESC& t) {
    switch (t.vt) {
        case VT_BSTR: return "BSTR";
        case VT_I4:
        case VT_INT: return "long";
        case VT_I8: return "LONG_PTR";
        case VT_R8: return "double";
        case VT_BOOL: return "VARIANT_BOOL";
        case VT_VARIANT: return "VARIANT";
        case VT_DISPATCH:
        case VT_UNKNOWN: return "object";
        case VT_VOID: return "void";
        case VT_HRESULT: return "HRESULT";
        case VT_I2: return "short";
        case VT_R4: return "float";
        case VT_USERDEFINED: return UserDefinedWord(owner, t.hreftype);
        // A pointer recurses on the type it points to and adds "*", so a BSTR pointer reads
        // "BSTR*" and a VARIANT pointer reads "VARIANT*".
        case VT_PTR: {
            const std::string to = Word(owner, *t.lptdesc);
            // IGcadLine* is an object as IDispatch* (VT_DISPATCH) is: the pointer is the object.
            if (t.lptdesc->vt == VT_USERDEFINED && to == "object") return to;
            return to + "*";
        }
        // A type the table has no word for is shown as "VT " and its VARTYPE in decimal, so a
        // comparison reports it instead of matching it.
        default: return "VT " + std::to_string(t.vt);
    }
}

std::string ParamText(ITypeInfo* owner, const ELEMDESC& param) {
    const USHORT flags = param.paramdesc.wParamFlags;
    const std::string word = Word(owner, param.tdesc);
    // Only an out-only parameter is marked "[out]", and an in/out one gets no mark. Because out is
    // tested first, an optional out-only parameter reads "[out]" alone.
    if ((flags & PARAMFLAG_FOUT) && !(flags & PARAMFLAG_FIN)) return "[out] " + word;
    // Optional and defaulted parameters both read "[optional]", so either one matches the table's
    // single OptVariant word.
    if (flags & (PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT)) return "[optional] " + word;
    return word;
}

// PROPERTYPUTREF folds into Put, so a putref-only property is compared with a table Put row;
// INVOKE_FUNC and any other kind count as a Method.
MemberKind KindOf(INVOKEKIND kind) {
    switch (kind) {
        case INVOKE_PROPERTYGET: return MemberKind::Get;
        case INVOKE_PROPERTYPUT:
        case INVOKE_PROPERTYPUTREF: return MemberKind::Put;
        default: return MemberKind::Method;
    }
}

// One FUNCDESC in the table's words: a retval parameter becomes the result, and an interface
// view's HRESULT without one is no result.
DeclaredMember Describe(ITypeInfo* info, const FUNCDESC& f, std::string name) {
    DeclaredMember m{std::move(name), KindOf(f.invkind), {}, {}};
    for (SHORT i = 0; i < f.cParams; ++i) {
        const ELEMDESC& param = f.lprgelemdescParam[i];
        // A retval parameter points at the result, so the result word is the type it points to: a
        // BSTR* retval gives result "BSTR". The parameter is left out of params.
        if (param.paramdesc.wParamFlags & PARAMFLAG_FRETVAL) {
            m.result = param.tdesc.vt == VT_PTR ? Word(info, *param.tdesc.lptdesc) : Word(info, param.tdesc);
            continue;
        }
        m.params.push_back(ParamText(info, param));
    }
    // Without a retval, the function's own return type is the result, and an HRESULT there means
    // no value: an interface method returning HRESULT reads "void", while a dispinterface method
    // returning long stays "long".
    if (m.result.empty()) {
        m.result = Word(info, f.elemdescFunc.tdesc);
        if (m.result == "HRESULT") m.result = "void";
    }
    return m;
}

// A get and a put of the same name are separate members; names match ignoring case.
bool Declared(const DeclaredInterface& declared, const std::string& name, MemberKind kind) {
    return std::ranges::any_of(declared.members, [&](const DeclaredMember& m) {
        return m.kind == kind && base::EqualsIgnoreCase(m.name, name);
    });
}

// The members of info and of its bases, the derived one's first; IUnknown's and IDispatch's
// own members and restricted ones left out.
void ReadMembers(ITypeInfo* info, DeclaredInterface& out, int depth) {
    TYPEATTR* attr = nullptr;
    // If the type attributes cannot be read, out is left as it was and this type adds no members.
    if (FAILED(info->GetTypeAttr(&attr)) || !attr) return;
    // The counts are copied before ReleaseTypeAttr because attr is invalid after it. Stopping at
    // IDispatch or IUnknown keeps their own members off the list.
    const bool root = IsEqualGUID(attr->guid, IID_IDispatch) || IsEqualGUID(attr->guid, IID_IUnknown);
    const WORD functions = attr->cFuncs;
    const WORD bases = attr->cImplTypes;
    info->ReleaseTypeAttr(attr);
    if (root) return;
    for (WORD i = 0; i < functions; ++i) {
        FUNCDESC* f = nullptr;
        if (FAILED(info->GetFuncDesc(i, &f)) || !f) continue;
        BSTR name = nullptr;
        UINT names = 0;
        // Restricted functions and functions whose name cannot be read are skipped. Asking for one
        // name returns the member's own name, not its parameters'.
        if (!(f->wFuncFlags & FUNCFLAG_FRESTRICTED) && SUCCEEDED(info->GetNames(f->memid, &name, 1, &names)) &&
            names == 1) {
            const Bstr owned = Bstr::Adopt(name);
            DeclaredMember m = Describe(info, *f, owned.Utf8());
            // Derived members are read before base members, so when a base declares the same name
            // and kind again, the derived declaration is kept.
            if (!Declared(out, m.name, m.kind)) out.members.push_back(std::move(m));
        }
        // Runs on every path once GetFuncDesc succeeded, skipped members included.
        info->ReleaseFuncDesc(f);
    }
    // Depth starts at 0, so at most 17 levels are read: the type itself and 16 bases below it.
    if (depth >= kDeepestBase) return;
    for (WORD j = 0; j < bases; ++j) {
        HREFTYPE ref = 0;
        ComPtr<ITypeInfo> base;
        // A base that cannot be resolved is skipped, and the remaining bases are still read.
        if (SUCCEEDED(info->GetRefTypeOfImplType(j, &ref)) && SUCCEEDED(info->GetRefTypeInfo(ref, base.Out())) && base) {
            ReadMembers(base.get(), out, depth + 1);
        }
    }
}

// Puts ", " between words: {"BSTR", "long"} gives "BSTR, long", and an empty list gives "".
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : ", ") + w;
    return text;
}

}  // namespace

std::string_view ParamWord(Param param) {
    switch (param) {
        case Param::Bstr: return "BSTR";
        case Param::Long: return "long";
        case Param::LongPtr: return "LONG_PTR";
        case Param::Double: return "double";
        case Param::Variant: return "VARIANT";
        case Param::OptVariant: return "[optional] VARIANT";
        case Param::OutVariant: return "[out] VARIANT*";
        case Param::OutObject: return "[out] object*";
    }
    // Only reached for a value outside the enumerators.
    return "?";
}

std::string_view ResultWord(Result result) {
    switch (result) {
        case Result::None: return "void";
        case Result::Bstr: return "BSTR";
        case Result::Long: return "long";
        case Result::LongPtr: return "LONG_PTR";
        case Result::Double: return "double";
        case Result::Bool: return "VARIANT_BOOL";
        case Result::Variant: return "VARIANT";
        case Result::Object: return "object";
    }
    return "?";
}

DeclaredInterface ReadTypeInformation(IDispatch* object) {
    DeclaredInterface declared;
    try {
        UINT count = 0;
        HRESULT hr = object->GetTypeInfoCount(&count);
        // Each failure stops the read and is recorded in missing, leaving name and members empty;
        // a count of 0 means the object offers no type information.
        if (FAILED(hr)) {
            declared.missing = "GetTypeInfoCount: HRESULT " + DescribeHResult(hr);
            return declared;
        }
        if (count == 0) {
            declared.missing = "GetTypeInfoCount: 0";
            return declared;
        }
        ComPtr<ITypeInfo> info;
        hr = object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Out());
        if (FAILED(hr) || !info) {
            // A success that returns a null pointer is reported as E_POINTER, so missing still
            // carries an HRESULT text.
            declared.missing = "GetTypeInfo: HRESULT " + DescribeHResult(FAILED(hr) ? hr : E_POINTER);
            return declared;
        }
        BSTR name = nullptr;
        // MEMBERID_NIL asks for the type's own documentation, and only its name is taken. If this
        // fails, name stays empty but the read is not marked as failed.
        if (SUCCEEDED(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr))) {
            declared.name = Bstr::Adopt(name).Utf8();
        }
        ReadMembers(info.get(), declared, 0);
    } catch (const std::bad_alloc&) {
        declared.missing = "out of memory";
    }
    return declared;
}

// Follows each GcadInterface's base and scans all of GcadMembers at each level, so the interface's
// own rows come first, then its base's rows. The walk ends at an empty base or at a name that is
// not in GcadInterfaces.
std::vector<const GcadMember*> TableRows(std::string_view interfaceName) {
    std::vector<const GcadMember*> rows;
    const auto interfaces = GcadInterfaces();
    for (std::string_view i = interfaceName; !i.empty();) {
        for (const GcadMember& m : GcadMembers())
            if (m.interfaceName == i) rows.push_back(&m);
        const auto it = std::ranges::find(interfaces, i, &GcadInterface::name);
        i = it == interfaces.end() ? std::string_view() : it->base;
    }
    return rows;
}

std::vector<std::string> CompareWithTable(std::string_view interfaceName, const DeclaredInterface& declared) {
    std::vector<std::string> differences;
    for (const GcadMember* row : TableRows(interfaceName)) {
        // The "Interface.Member" prefix that every text for this row starts with.
        const std::string where = std::string(row->interfaceName) + "." + std::string(row->name);
        const std::string kind = std::string(KindName(row->kind));
        const auto found = std::ranges::find_if(declared.members, [&](const DeclaredMember& m) {
            return m.kind == row->kind && base::EqualsIgnoreCase(m.name, row->name);
        });
        // When no member has this name and kind, the text lists the kinds the host does declare
        // under this name, or says the member is absent if there are none.
        if (found == declared.members.end()) {
            std::vector<std::string> other;
            for (const DeclaredMember& m : declared.members)
                if (base::EqualsIgnoreCase(m.name, row->name)) other.push_back("a " + std::string(KindName(m.kind)));
            differences.push_back(other.empty() ? where + " (" + kind + "): not in the host's type information"
                                                : where + ": the host declares " + Joined(other) + ", the table a " + kind);
            continue;
        }
        std::vector<std::string> table;
        for (const Param p : row->params) table.emplace_back(ParamWord(p));
        // A different parameter count gives one text with both lists. Words are compared position
        // by position only when the counts agree, giving one text per differing argument, numbered
        // from 1.
        if (found->params.size() != table.size()) {
            differences.push_back(where + ": the host declares " + std::to_string(found->params.size()) + " parameters (" +
                                  Joined(found->params) + "), the table " + std::to_string(table.size()) + " (" +
                                  Joined(table) + ")");
        } else {
            for (std::size_t i = 0; i < table.size(); ++i) {
                if (found->params[i] == table[i]) continue;
                differences.push_back(where + " argument " + std::to_string(i + 1) + ": the host declares " +
                                      found->params[i] + ", the table " + table[i]);
            }
        }
        // The result is compared separately, so one row can give both parameter texts and a result
        // text.
        if (found->result != ResultWord(row->result)) {
            differences.push_back(where + " result: the host declares " + found->result + ", the table " +
                                  std::string(ResultWord(row->result)));
        }
    }
    return differences;
}

}  // namespace orvik::win
