// Members every remote object and every remote entity has, shared by the typed proxies.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "host/Host.h"
#include "win/com/ComValue.h"
#include "win/com/Dispatch.h"
#include "win/com/HResult.h"

namespace orvik::win {

// An out argument: VT_BYREF|VT_VARIANT pointing at target.
inline Variant OutVariant(Variant& target) {
    Variant v;
    v.get()->vt = VT_BYREF | VT_VARIANT;
    v.get()->pvarVal = target.get();
    return v;
}

template <class Interface>
class ObjectProxy : public Interface {
public:
    explicit ObjectProxy(Remote remote) : remote_(std::move(remote)) {}

    // Object ids never change: asked once. A host that answers only the 32-bit form is noted
    // in the session, so that the 64-bit form is tried once per host.
    host::ObjectId ObjectID() override {
        if (id_) return *id_;
        Dispatcher& d = remote_.session->dispatcher;
        if (!d.thirtyTwoBitIds) {
            try {
                id_ = ToI8(*remote_.Get("ObjectID").get());
                return *id_;
            } catch (const host::HostError& e) {
                if (!IsMissingForm(e)) throw;
                d.thirtyTwoBitIds = true;
            }
        }
        id_ = ToI4(*remote_.Get("ObjectID32").get());
        return *id_;
    }

    host::XData GetXData(const std::string& appName) override {
        const Variant app = MakeText(appName);
        Variant types;
        Variant values;
        const Variant typesOut = OutVariant(types);
        const Variant valuesOut = OutVariant(values);
        remote_.Call("GetXData", {&app, &typesOut, &valuesOut});
        return ToXData(*types.get(), *values.get());
    }

    void SetXData(const host::XData& data) override {
        const XDataArgs args = MakeXData(data);
        remote_.Call("SetXData", {&args.types, &args.values});
    }

    void Delete() override { remote_.Call("Delete"); }
    void Erase() override { remote_.Call("Erase"); }

protected:
    const Remote& remote() const { return remote_; }
    const std::shared_ptr<ComSession>& session() const { return remote_.session; }

private:
    Remote remote_;
    std::optional<host::ObjectId> id_;
};

template <class Interface>
class EntityProxy : public ObjectProxy<Interface> {
public:
    using ObjectProxy<Interface>::ObjectProxy;

    std::string Layer() override { return ToText(*this->remote().Get("Layer").get()); }
    void SetLayer(const std::string& name) override { this->remote().Put("Layer", MakeText(name)); }
    void Rotate(const host::Point3& base, double angle) override {
        const Variant p = MakePoint(base);
        const Variant a = MakeR8(angle);
        this->remote().Call("Rotate", {&p, &a});
    }
    void Update() override { this->remote().Call("Update"); }
    // The class name: what ObjectName answered when the proxy was made.
    std::string EntityName() override { return this->remote().type; }
};

}  // namespace orvik::win
