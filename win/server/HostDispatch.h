// The host interfaces of host/Host.h as dispatch objects, one kind per interface, with the
// members, argument order and VARIANT types of the host's automation model. Serves any
// implementation of the interfaces (the embedded engine in orvik-host.exe).
#pragma once

#include <memory>
#include <vector>

#include "host/Host.h"
#include "win/com/ComValue.h"
#include "win/server/DispatchObject.h"

namespace orvik::win::server {

// VT_DISPATCH VARIANTs of new dispatch objects. WrapObject picks the kind from the object's
// interface (line, polyline, text, circle, block reference, other entity, block).
Variant WrapObject(std::shared_ptr<host::IAcadObject> object);
Variant WrapDocument(std::shared_ptr<host::IDocument> document);
Variant WrapDocuments(std::shared_ptr<host::IDocuments> documents);
Variant WrapGcadState(std::shared_ptr<host::IGcadState> state);
Variant WrapUtility(std::shared_ptr<host::IUtility> utility);
Variant WrapBlocks(std::shared_ptr<host::IBlocks> blocks);
Variant WrapLayers(std::shared_ptr<host::ILayers> layers);
Variant WrapLayer(std::shared_ptr<host::ILayer> layer);
Variant WrapSelectionSets(std::shared_ptr<host::ISelectionSets> sets);
Variant WrapSelectionSet(std::shared_ptr<host::ISelectionSet> set);

// Every kind of object this server serves, with its members (test controls left out), for the
// check against the published members of GcadVbaLib.
std::vector<ServedInterface> ServedInterfaces();
std::vector<ServedInterface> ServedDrawingObjects();  // EntityDispatch.cpp
std::vector<ServedInterface> ServedDocumentObjects();  // DocumentDispatch.cpp
std::vector<ServedInterface> ServedCollections();      // CollectionDispatch.cpp

// A new dispatch object of table's kind over object; HostError when the host gave none.
template <class T>
Variant WrapAs(std::shared_ptr<T> object, const MemberTable<T>& table) {
    if (!object) throw host::HostError("The host returned no object");
    return HostDispatch<T>::Make(std::move(object), table);
}

// The application's members, for any type that is a host::IApplication (a server adds members
// of its own to the same table).
template <class App>
std::vector<Member<App>> ApplicationMembers() {
    return {
        Get<App>("ActiveDocument", [](App& a, Invocation& in) { in.Return(WrapDocument(a.ActiveDocument())); }),
        Get<App>("HWND", [](App& a, Invocation& in) {
            in.Return(MakeI8(static_cast<std::int64_t>(a.HWND())));
        }),
        Method<App>("GetGcadState", 0, 0, [](App& a, Invocation& in) { in.Return(WrapGcadState(a.GetGcadState())); }),
        Get<App>("Documents", [](App& a, Invocation& in) { in.Return(WrapDocuments(a.Documents())); }),
        Get<App>("Version", [](App& a, Invocation& in) { in.Return(MakeText(a.Version())); }),
        Method<App>("Update", 0, 0, [](App& a, Invocation&) { a.Update(); }),
    };
}

}  // namespace orvik::win::server
