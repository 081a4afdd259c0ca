// Dispatch kinds of the collections (blocks, layers, selection sets), layers and selection sets.
#include <algorithm>
#include <cctype>

#include "win/server/Dialect.h"
#include "win/server/HostDispatch.h"

namespace orvik::win::server {

using host::HostError;
using host::HostErrorKind;

namespace {

// A name arrives as a BSTR, a BSTR by reference, or a VARIANT by reference that holds a BSTR.
// Anything else, a number included, is taken as an index.
bool IsName(const VARIANT& v) {
    const VARTYPE type = v.vt & ~VT_BYREF;
    return type == VT_BSTR || (type == VT_VARIANT && v.vt & VT_BYREF && v.pvarVal->vt == VT_BSTR);
}

// Upper-cases each byte with std::toupper before comparing, so "layer0" matches "LAYER0";
// multibyte UTF-8 letters are compared byte for byte.
bool SameName(std::string a, std::string b) {
    auto upper = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    };
    upper(a);
    upper(b);
    return a == b;
}

// The message carries the missing key, and the error kind is InvalidCall.
[[noreturn]] void NotFound(const std::string& name) {
    throw HostError("Key not found: " + name, HostErrorKind::InvalidCall);
}

// Item(VT_I4 index or VT_BSTR name) of a collection with FindItem.
template <class Collection>
auto ItemOf(Collection& c, Invocation& in) {
    // A non-name argument is read with I4, and the collection's own Item decides what range of
    // indexes it accepts.
    if (!IsName(in.Arg(0))) return c.Item(in.I4(0));
    const std::string name = in.Text(0);
    // A name no item has throws NotFound instead of returning an empty object.
    auto found = c.FindItem(name);
    if (!found) NotFound(name);
    return found;
}

// Each table is built on its first call and kept as a function static, so every wrapped blocks
// object shares one table.
const MemberTable<host::IBlocks>& BlocksTable() {
    using B = host::IBlocks;
    static const MemberTable<B> table{"IGcadBlocks", {{
        Get<B>("ObjectName", [](B&, Invocation& in) { in.Return(MakeText(ServedClassName("AcDbBlockTable"))); }),
        Get<B>("Count", [](B& b, Invocation& in) { in.Return(MakeI4(b.Count())); }),
        Method<B>("Item", 1, 1, [](B& b, Invocation& in) { in.Return(WrapObject(ItemOf(b, in))); }),
        Method<B>("Add", 2, 2, [](B& b, Invocation& in) { in.Return(WrapObject(b.Add(in.Point(0), in.Text(1)))); }),
    }}};
    return table;
}

// Item and Add wrap their results with WrapLayer, so a layer comes back served by the layer table,
// not the generic object wrapper.
const MemberTable<host::ILayers>& LayersTable() {
    using L = host::ILayers;
    static const MemberTable<L> table{"IGcadLayers", {{
        Get<L>("ObjectName", [](L&, Invocation& in) { in.Return(MakeText(ServedClassName("AcDbLayerTable"))); }),
        Get<L>("Count", [](L& l, Invocation& in) { in.Return(MakeI4(l.Count())); }),
        Method<L>("Item", 1, 1, [](L& l, Invocation& in) { in.Return(WrapLayer(ItemOf(l, in))); }),
        Method<L>("Add", 1, 1, [](L& l, Invocation& in) { in.Return(WrapLayer(l.Add(in.Text(0)))); }),
    }}};
    return table;
}

// A layer record serves only three read-only gets: ObjectName, Name and Lock.
const MemberTable<host::ILayer>& LayerTable() {
    using L = host::ILayer;
    static const MemberTable<L> table{"IGcadLayer", {{
        Get<L>("ObjectName", [](L&, Invocation& in) { in.Return(MakeText(ServedClassName("AcDbLayerTableRecord"))); }),
        Get<L>("Name", [](L& l, Invocation& in) { in.Return(MakeText(l.Name())); }),
        Get<L>("Lock", [](L& l, Invocation& in) { in.Return(MakeBool(l.Lock())); }),
    }}};
    return table;
}

// The host's selection sets have no lookup by name: the server scans its own, locally.
std::shared_ptr<host::ISelectionSet> SetNamed(host::ISelectionSets& sets, const std::string& name) {
    // Count is read once, the sets are scanned in index order, and the first one whose name
    // matches ignoring case is returned.
    const int count = sets.Count();
    for (int i = 0; i < count; ++i) {
        auto set = sets.Item(i);
        if (SameName(set->Name(), name)) return set;
    }
    // NotFound never returns, so no final return is needed.
    NotFound(name);
}

const MemberTable<host::ISelectionSets>& SelectionSetsTable() {
    using S = host::ISelectionSets;
    static const MemberTable<S> table{"IGcadSelectionSets", {{
        Get<S>("Count", [](S& s, Invocation& in) { in.Return(MakeI4(s.Count())); }),
        Method<S>("Item", 1, 1, [](S& s, Invocation& in) {
            // A name goes through the local scan in SetNamed; an index goes straight to the host's
            // Item.
            in.Return(WrapSelectionSet(IsName(in.Arg(0)) ? SetNamed(s, in.Text(0)) : s.Item(in.I4(0))));
        }),
        Method<S>("Add", 1, 1, [](S& s, Invocation& in) { in.Return(WrapSelectionSet(s.Add(in.Text(0)))); }),
    }}};
    return table;
}

// SelectByPolygon's points: a flat x, y, z, ... array.
std::vector<host::Point3> PointsOf(const std::vector<double>& flat, UINT slot) {
    // A length that is not a multiple of 3 fails with E_INVALIDARG, blamed on the argument's slot:
    // 6 doubles give two points, 7 fail, and an empty array gives no points.
    if (flat.size() % 3 != 0) throw DispatchFault{E_INVALIDARG, slot};
    std::vector<host::Point3> points;
    for (std::size_t i = 0; i < flat.size(); i += 3) points.push_back({flat[i], flat[i + 1], flat[i + 2]});
    return points;
}

const MemberTable<host::ISelectionSet>& SelectionSetTable() {
    using S = host::ISelectionSet;
    static const MemberTable<S> table{"IGcadSelectionSet", {{
        Get<S>("Name", [](S& s, Invocation& in) { in.Return(MakeText(s.Name())); }),
        Get<S>("Count", [](S& s, Invocation& in) { in.Return(MakeI4(s.Count())); }),
        Method<S>("Item", 1, 1, [](S& s, Invocation& in) { in.Return(WrapObject(s.Item(in.I4(0)))); }),
        Method<S>("Clear", 0, 0, [](S& s, Invocation&) { s.Clear(); }),
        Method<S>("Select", 1, 5, [](S& s, Invocation& in) {
            s.Select(in.I4(0), in.PointOr(1), in.PointOr(2), in.Filter(3));
        }),
        Method<S>("SelectAtPoint", 1, 3, [](S& s, Invocation& in) { s.SelectAtPoint(in.Point(0), in.Filter(1)); }),
        Method<S>("SelectByPolygon", 2, 4, [](S& s, Invocation& in) {
            // The polygon argument is split by PointsOf, which is given that argument's slot so a
            // bad length is reported against it.
            s.SelectByPolygon(in.I4(0), PointsOf(in.Doubles(1), in.Slot(1)), in.Filter(2));
        }),
        Method<S>("SelectOnScreen", 0, 2, [](S& s, Invocation& in) { s.SelectOnScreen(in.Filter(0)); }),
        Method<S>("Delete", 0, 0, [](S& s, Invocation&) { s.Delete(); }),
    }}};
    return table;
}

}  // namespace

// Each call returns the descriptions of all five tables and builds any that are not built yet.
std::vector<ServedInterface> ServedCollections() {
    return {BlocksTable().Served(), LayersTable().Served(), LayerTable().Served(), SelectionSetsTable().Served(),
            SelectionSetTable().Served()};
}

// Each Wrap function pairs the host object with its static table, so one table serves every object
// of that kind.
Variant WrapBlocks(std::shared_ptr<host::IBlocks> blocks) { return WrapAs(std::move(blocks), BlocksTable()); }
Variant WrapLayers(std::shared_ptr<host::ILayers> layers) { return WrapAs(std::move(layers), LayersTable()); }
Variant WrapLayer(std::shared_ptr<host::ILayer> layer) { return WrapAs(std::move(layer), LayerTable()); }
Variant WrapSelectionSets(std::shared_ptr<host::ISelectionSets> sets) {
    return WrapAs(std::move(sets), SelectionSetsTable());
}
Variant WrapSelectionSet(std::shared_ptr<host::ISelectionSet> set) {
    return WrapAs(std::move(set), SelectionSetTable());
}

}  // namespace orvik::win::server
