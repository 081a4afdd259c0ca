/*
 * Gathers every interface the server serves into one list: the application interface made from its
 * member table comes first, then the drawing-object, document-object and collection entries,
 * appended in that order.
 */
#include "win/server/HostDispatch.h"

namespace orvik::win::server {

std::vector<ServedInterface> ServedInterfaces() {
    std::vector<ServedInterface> served{
        MemberTable<host::IApplication>{"IGcadApplication", {ApplicationMembers<host::IApplication>()}}.Served()};
    for (auto part : {ServedDrawingObjects(), ServedDocumentObjects(), ServedCollections()}) {
        served.insert(served.end(), part.begin(), part.end());
    }
    return served;
}

}  // namespace orvik::win::server
