// Dispatch kinds of the document, its utility and the application's state.
#include "win/server/HostDispatch.h"

namespace orvik::win::server {

namespace {

// Built once on first use and kept for the process, so every wrapper can hold a reference to it.
// Method entries give the least and most positional arguments; outside them Run answers
// DISP_E_BADPARAMCOUNT.
const MemberTable<host::IDocument>& DocumentTable() {
    using D = host::IDocument;
    static const MemberTable<D> table{"IGcadDocument", {{
        Get<D>("ModelSpace", [](D& d, Invocation& in) { in.Return(WrapObject(d.ModelSpace())); }),
        Get<D>("Blocks", [](D& d, Invocation& in) { in.Return(WrapBlocks(d.Blocks())); }),
        Get<D>("Layers", [](D& d, Invocation& in) { in.Return(WrapLayers(d.Layers())); }),
        Get<D>("SelectionSets", [](D& d, Invocation& in) { in.Return(WrapSelectionSets(d.SelectionSets())); }),
        Get<D>("Utility", [](D& d, Invocation& in) { in.Return(WrapUtility(d.Utility())); }),
        Method<D>("ObjectIdToObject", 1, 1, [](D& d, Invocation& in) { in.Return(WrapObject(d.ObjectIdToObject(in.I8(0)))); }),
        Method<D>("ObjectIdToObject32", 1, 1, [](D& d, Invocation& in) {
            // The 32-bit form reads its argument as I4 and reaches the same ObjectIdToObject as
            // the I8 form.
            in.Return(WrapObject(d.ObjectIdToObject(in.I4(0))));
        }),
        Method<D>("GetVariable", 1, 1, [](D& d, Invocation& in) { in.Return(MakeVariable(d.GetVariable(in.Text(0)))); }),
        Method<D>("SetVariable", 2, 2, [](D& d, Invocation& in) { d.SetVariable(in.Text(0), in.Variable(1)); }),
        Method<D>("Regen", 1, 1, [](D& d, Invocation& in) { d.Regen(in.I4(0)); }),
        Method<D>("SendCommand", 1, 1, [](D& d, Invocation& in) { d.SendCommand(in.Text(0)); }),
        Method<D>("StartUndoMark", 0, 0, [](D& d, Invocation&) { d.StartUndoMark(); }),
        Method<D>("EndUndoMark", 0, 0, [](D& d, Invocation&) { d.EndUndoMark(); }),
        Get<D>("Name", [](D& d, Invocation& in) { in.Return(MakeText(d.Name())); }),
        // Close(SaveChanges, FileName): this host never saves on closing.
        Method<D>("Close", 0, 2, [](D& d, Invocation& in) {
            // Only a supplied true SaveChanges fails; an omitted or false one closes, and FileName
            // is accepted but never read.
            if (in.Has(0) && in.Bool(0)) throw host::HostError("Saving on close is not supported");
            d.Close();
        }),
    }}};
    return table;
}

const MemberTable<host::IDocuments>& DocumentsTable() {
    using D = host::IDocuments;
    // Add accepts one optional argument but does not read it.
    static const MemberTable<D> table{"IGcadDocuments", {{
        Get<D>("Count", [](D& d, Invocation& in) { in.Return(MakeI4(d.Count())); }),
        Method<D>("Add", 0, 1, [](D& d, Invocation& in) { in.Return(WrapDocument(d.Add())); }),
    }}};
    return table;
}

const MemberTable<host::IUtility>& UtilityTable() {
    using U = host::IUtility;
    static const MemberTable<U> table{"IGcadUtility", {{
        Method<U>("GetEntity", 2, 3, [](U& u, Invocation& in) {
            // Arguments 0 and 1 are outputs written through SetOut; a call with only those two
            // uses an empty prompt.
            const host::PickedEntity picked = u.GetEntity(in.TextOr(2, ""));
            in.SetOut(0, WrapObject(picked.entity));
            in.SetOut(1, MakePoint(picked.point));
        }),
        Method<U>("GetPoint", 0, 2, [](U& u, Invocation& in) {
            // Both arguments are optional: the base point when given, and the prompt, which
            // defaults to empty.
            in.Return(MakePoint(u.GetPoint(in.PointOr(0), in.TextOr(1, ""))));
        }),
        Method<U>("Prompt", 1, 1, [](U& u, Invocation& in) { u.Prompt(in.Text(0)); }),
    }}};
    return table;
}

// IsQuiescent is served as a property get; under TypeInformation::Altered the type information
// declares it a method, but Run still rejects a call made only as DISPATCH_METHOD with
// DISP_E_MEMBERNOTFOUND.
const MemberTable<host::IGcadState>& GcadStateTable() {
    using S = host::IGcadState;
    static const MemberTable<S> table{"IGcadState", {{
        Get<S>("IsQuiescent", [](S& s, Invocation& in) { in.Return(MakeBool(s.IsQuiescent())); }),
    }}};
    return table;
}

}  // namespace

std::vector<ServedInterface> ServedDocumentObjects() {
    // Each table's Served() description, for the type information; calling this also builds all
    // four tables.
    return {DocumentTable().Served(), DocumentsTable().Served(), UtilityTable().Served(), GcadStateTable().Served()};
}

// Each Wrap function pairs a host object with its static table through WrapAs; the table outlives
// every wrapper that refers to it.
Variant WrapDocument(std::shared_ptr<host::IDocument> document) { return WrapAs(std::move(document), DocumentTable()); }
Variant WrapDocuments(std::shared_ptr<host::IDocuments> documents) {
    return WrapAs(std::move(documents), DocumentsTable());
}
Variant WrapUtility(std::shared_ptr<host::IUtility> utility) { return WrapAs(std::move(utility), UtilityTable()); }
Variant WrapGcadState(std::shared_ptr<host::IGcadState> state) { return WrapAs(std::move(state), GcadStateTable()); }

}  // namespace orvik::win::server
