// The COM state the server holds while it serves, each undone when its holder ends: the
// apartment, the message filter, the class object and the running-object entry.
#pragma once

#include <objbase.h>

#include "win/server/CallGate.h"

namespace orvik::win::server {

// A single-threaded apartment on this thread. Throws std::runtime_error when COM refuses.
class Apartment {
public:
    Apartment();
    ~Apartment();
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
};

// The message filter over gate, for this apartment.
class RegisteredFilter {
public:
    explicit RegisteredFilter(CallGate& gate);
    ~RegisteredFilter();
    RegisteredFilter(const RegisteredFilter&) = delete;
    RegisteredFilter& operator=(const RegisteredFilter&) = delete;

private:
    IMessageFilter* previous_ = nullptr;
};

// The class object of the server's class id (every instance is application).
class RegisteredClass {
public:
    explicit RegisteredClass(IDispatch* application);
    ~RegisteredClass() { Revoke(); }
    RegisteredClass(const RegisteredClass&) = delete;
    RegisteredClass& operator=(const RegisteredClass&) = delete;
    void Revoke();

private:
    DWORD cookie_ = 0;
};

// application as the running object of the server's class id (GetActiveObject finds it).
class RegisteredActiveObject {
public:
    explicit RegisteredActiveObject(IDispatch* application);
    ~RegisteredActiveObject() { Revoke(); }
    RegisteredActiveObject(const RegisteredActiveObject&) = delete;
    RegisteredActiveObject& operator=(const RegisteredActiveObject&) = delete;
    void Revoke();

private:
    DWORD cookie_ = 0;
};

}  // namespace orvik::win::server
