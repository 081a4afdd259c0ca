// Dispatch kinds of drawing objects: entities by type, and blocks (model space or definitions).
#include <cstdint>
#include <limits>
#include <string>

#include "win/server/Dialect.h"
#include "win/server/HostDispatch.h"

namespace orvik::win::server {

using host::HostError;
using host::HostErrorKind;

namespace {

// A property put's value of the wrong type is a type mismatch of the value.
template <class F>
auto PutAs(const VARIANT& value, F convert) {
    // Only an InvalidCall from the conversion becomes DISP_E_TYPEMISMATCH with argument 0; any
    // other kind is rethrown unchanged for Invoke to report.
    try {
        return convert(value);
    } catch (const HostError& e) {
        if (e.kind() != HostErrorKind::InvalidCall) throw;
        throw DispatchFault{DISP_E_TYPEMISMATCH, 0u};
    }
}

// The class name ObjectName answers, in the served spelling.
std::string ClassName(host::IEntity& e) { return ServedClassName(e.EntityName()); }
// Blocks and plain objects have fixed class names, still spelled through the dialect:
// "AcDbBlockTableRecord" becomes "GcDbBlockTableRecord" with host class names.
std::string ClassName(host::IBlock&) { return ServedClassName("AcDbBlockTableRecord"); }
std::string ClassName(host::IAcadObject&) { return ServedClassName("AcDbObject"); }

// Members of every object (T derives from host::IAcadObject). ObjectName is one of them, as in
// the host's model: a client asks it of any object of a type it does not know yet.
template <class T>
std::vector<Member<T>> ObjectMembers() {
    // ObjectName calls ClassName with the static type T, so overload resolution takes the nearest
    // of the three base overloads T derives from.
    return {
        Get<T>("ObjectID", [](T& o, Invocation& in) { in.Return(MakeI8(o.ObjectID())); }),
        Get<T>("ObjectID32", [](T& o, Invocation& in) {
            const host::ObjectId id = o.ObjectID();
            // An id of 2147483648 exceeds the int32 maximum and fails as InvalidCall, which Invoke
            // reports as DISP_E_EXCEPTION with scode E_INVALIDARG.
            if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max())
                throw HostError("The object id does not fit in 32 bits", HostErrorKind::InvalidCall);
            in.Return(MakeI4(static_cast<std::int32_t>(id)));
        }),
        Method<T>("GetXData", 3, 3, [](T& o, Invocation& in) {
            // GetXData(AppName, XDataType, XDataValue): arguments 1 and 2 are outputs, and
            // argument 0 names the application whose data is read.
            const host::XData data = o.GetXData(in.Text(0));
            // With no data, both outputs are set to a default Variant instead of empty arrays.
            if (data.empty()) {
                in.SetOut(1, Variant());
                in.SetOut(2, Variant());
                return;
            }
            // The data is split into two parallel arrays, types and values, one for each output.
            XDataArgs args = MakeXData(data);
            in.SetOut(1, std::move(args.types));
            in.SetOut(2, std::move(args.values));
        }),
        Method<T>("SetXData", 2, 2, [](T& o, Invocation& in) { o.SetXData(in.XData(0)); }),
        Method<T>("Delete", 0, 0, [](T& o, Invocation&) { o.Delete(); }),
        Method<T>("Erase", 0, 0, [](T& o, Invocation&) { o.Erase(); }),
        Get<T>("ObjectName", [](T& o, Invocation& in) { in.Return(MakeText(ClassName(o))); }),
    };
}

// Members of every entity (T derives from host::IEntity).
template <class T>
std::vector<Member<T>> EntityMembers() {
    // EntityName answers the same served class name as ObjectName; the Layer put converts its
    // value through PutAs so a wrong type reports DISP_E_TYPEMISMATCH.
    return {
        Get<T>("EntityName", [](T& e, Invocation& in) { in.Return(MakeText(ClassName(e))); }),
        GetPut<T>("Layer", [](T& e, Invocation& in) { in.Return(MakeText(e.Layer())); },
                  [](T& e, Invocation& in) { e.SetLayer(PutAs(in.PutValue(), [](const VARIANT& v) { return ToText(v); })); }),
        Method<T>("Rotate", 2, 2, [](T& e, Invocation& in) { e.Rotate(in.Point(0), in.R8(1)); }),
        Method<T>("Update", 0, 0, [](T& e, Invocation&) { e.Update(); }),
    };
}

template <class T>
MemberTable<T> EntityTable(const char* interfaceName, std::vector<Member<T>> own) {
    // Members are listed in this order: those of every object, then those of every entity, then
    // the type's own.
    return MemberTable<T>{interfaceName, {ObjectMembers<T>(), EntityMembers<T>(), std::move(own)}};
}

const MemberTable<host::ILine>& LineTable() {
    using L = host::ILine;
    // Start and end points are read-only here, so a put on them answers DISP_E_MEMBERNOTFOUND from
    // Run.
    static const MemberTable<L> table = EntityTable<L>("IGcadLine", {
        Get<L>("StartPoint", [](L& l, Invocation& in) { in.Return(MakePoint(l.StartPoint())); }),
        Get<L>("EndPoint", [](L& l, Invocation& in) { in.Return(MakePoint(l.EndPoint())); }),
    });
    return table;
}

const MemberTable<host::ILwPolyline>& PolylineTable() {
    using P = host::ILwPolyline;
    // GetBulge takes the vertex index as I4; Coordinates comes back as one array of doubles.
    static const MemberTable<P> table = EntityTable<P>("IGcadLWPolyline", {
        Get<P>("Coordinates", [](P& p, Invocation& in) { in.Return(MakeDoubles(p.Coordinates())); }),
        Get<P>("Closed", [](P& p, Invocation& in) { in.Return(MakeBool(p.Closed())); }),
        Method<P>("GetBulge", 1, 1, [](P& p, Invocation& in) { in.Return(MakeR8(p.Bulge(in.I4(0)))); }),
    });
    return table;
}

const MemberTable<host::IText>& TextTable() {
    using T = host::IText;
    // Every property here can be read and written; each put goes through PutAs, so only an
    // InvalidCall conversion becomes a type mismatch.
    static const MemberTable<T> table = EntityTable<T>("IGcadText", {
        GetPut<T>("TextString", [](T& t, Invocation& in) { in.Return(MakeText(t.TextString())); },
                  [](T& t, Invocation& in) { t.SetTextString(PutAs(in.PutValue(), [](const VARIANT& v) { return ToText(v); })); }),
        GetPut<T>("Height", [](T& t, Invocation& in) { in.Return(MakeR8(t.Height())); },
                  [](T& t, Invocation& in) { t.SetHeight(PutAs(in.PutValue(), [](const VARIANT& v) { return ToR8(v); })); }),
        GetPut<T>("Alignment", [](T& t, Invocation& in) { in.Return(MakeI4(t.Alignment())); },
                  [](T& t, Invocation& in) { t.SetAlignment(PutAs(in.PutValue(), [](const VARIANT& v) { return ToI4(v); })); }),
        GetPut<T>("Rotation", [](T& t, Invocation& in) { in.Return(MakeR8(t.Rotation())); },
                  [](T& t, Invocation& in) { t.SetRotation(PutAs(in.PutValue(), [](const VARIANT& v) { return ToR8(v); })); }),
        GetPut<T>("InsertionPoint", [](T& t, Invocation& in) { in.Return(MakePoint(t.InsertionPoint())); },
                  [](T& t, Invocation& in) { t.SetInsertionPoint(PutAs(in.PutValue(), [](const VARIANT& v) { return ToPoint(v); })); }),
        GetPut<T>("TextAlignmentPoint", [](T& t, Invocation& in) { in.Return(MakePoint(t.TextAlignmentPoint())); },
                  [](T& t, Invocation& in) {
                      t.SetTextAlignmentPoint(PutAs(in.PutValue(), [](const VARIANT& v) { return ToPoint(v); }));
                  }),
    });
    return table;
}

const MemberTable<host::ICircle>& CircleTable() {
    using C = host::ICircle;
    // Center and Radius have no put, so writing them answers DISP_E_MEMBERNOTFOUND.
    static const MemberTable<C> table = EntityTable<C>("IGcadCircle", {
        Get<C>("Center", [](C& c, Invocation& in) { in.Return(MakePoint(c.Center())); }),
        Get<C>("Radius", [](C& c, Invocation& in) { in.Return(MakeR8(c.Radius())); }),
    });
    return table;
}

const MemberTable<host::IBlockReference>& BlockReferenceTable() {
    using B = host::IBlockReference;
    static const MemberTable<B> table = EntityTable<B>("IGcadBlockReference", {
        Get<B>("InsertionPoint", [](B& b, Invocation& in) { in.Return(MakePoint(b.InsertionPoint())); }),
        Get<B>("Name", [](B& b, Invocation& in) { in.Return(MakeText(b.Name())); }),
        Method<B>("Explode", 0, 0, [](B& b, Invocation& in) {
            // Parts are wrapped one by one through WrapObject, so each part answers with the
            // members of its own type.
            const auto parts = b.Explode();
            const bool objects = ServedDialect().explodeToObjects;
            // The element type follows the dialect: VT_DISPATCH stores each part's IDispatch
            // pointer, VT_VARIANT stores the VARIANT itself; three parts give elements 0 to 2.
            SafeArray array(objects ? VT_DISPATCH : VT_VARIANT, parts.size());
            for (std::size_t i = 0; i < parts.size(); ++i) {
                Variant part = WrapObject(parts[i]);
                array.Put(static_cast<long>(i), objects ? static_cast<void*>(part.get()->pdispVal) : part.get());
            }
            in.Return(MakeArray(std::move(array)));
        }),
    });
    return table;
}

const MemberTable<host::IEntity>& OtherEntityTable() {
    // Entities of no listed type get only the object and entity members.
    static const MemberTable<host::IEntity> table = EntityTable<host::IEntity>("IGcadEntity", {});
    return table;
}

const MemberTable<host::IBlock>& BlockTable() {
    using B = host::IBlock;
    // A block gets the object members and its own, but no entity members; AddCircle reads its
    // radius as R8 even where the Altered type information declares it a long.
    static const MemberTable<B> table{"IGcadBlock", {
        ObjectMembers<B>(),
        {
            Get<B>("Name", [](B& b, Invocation& in) { in.Return(MakeText(b.Name())); }),
            Method<B>("AddLine", 2, 2, [](B& b, Invocation& in) { in.Return(WrapObject(b.AddLine(in.Point(0), in.Point(1)))); }),
            Method<B>("AddCircle", 2, 2, [](B& b, Invocation& in) { in.Return(WrapObject(b.AddCircle(in.Point(0), in.R8(1)))); }),
            Method<B>("AddText", 3, 3, [](B& b, Invocation& in) {
                // AddText(text, insertion point, height), returned wrapped as the new object's own
                // type.
                in.Return(WrapObject(b.AddText(in.Text(0), in.Point(1), in.R8(2))));
            }),
        },
    }};
    return table;
}

const MemberTable<host::IAcadObject>& OtherObjectTable() {
    using O = host::IAcadObject;
    // The fallback for objects of no known type: only the members every object has.
    static const MemberTable<O> table{"IGcadObject", {ObjectMembers<O>()}};
    return table;
}

template <class T>
bool TryWrap(const std::shared_ptr<host::IAcadObject>& object, const MemberTable<T>& table, Variant& out) {
    // When the object is not a T, out is left untouched and the next candidate is tried.
    auto typed = host::As<T>(object);
    if (!typed) return false;
    out = WrapAs(std::move(typed), table);
    return true;
}

}  // namespace

std::vector<ServedInterface> ServedDrawingObjects() {
    // Listed in the same order as the tables that WrapObject tries.
    return {LineTable().Served(),   PolylineTable().Served(),       TextTable().Served(),
            CircleTable().Served(), BlockReferenceTable().Served(), OtherEntityTable().Served(),
            BlockTable().Served(),  OtherObjectTable().Served()};
}

Variant WrapObject(std::shared_ptr<host::IAcadObject> object) {
    Variant out;
    // Order matters: the specific entity tables come before OtherEntityTable because every one of
    // those types is also an entity, and a line tried against IEntity first would lose its own
    // members.
    if (TryWrap(object, LineTable(), out) || TryWrap(object, PolylineTable(), out) ||
        TryWrap(object, TextTable(), out) || TryWrap(object, CircleTable(), out) ||
        TryWrap(object, BlockReferenceTable(), out) || TryWrap(object, OtherEntityTable(), out) ||
        TryWrap(object, BlockTable(), out)) {
        return out;
    }
    // Anything that is neither an entity nor a block is served with the object members alone.
    return WrapAs(std::move(object), OtherObjectTable());
}

}  // namespace orvik::win::server
