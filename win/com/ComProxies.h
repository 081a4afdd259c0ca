// Proxies: the interfaces of host/Host.h over remote IDispatch objects.
#pragma once

#include <memory>
#include <string>

#include "host/Host.h"
#include "win/com/Dispatch.h"

namespace orvik::win {

std::shared_ptr<host::IApplication> MakeApplication(std::shared_ptr<ComSession> session,
                                                    ComPtr<IDispatch> application);

// Typed proxies for objects whose type the call does not fix (Item, ObjectIdToObject, Explode,
// GetEntity): objectName is asked once (one call) when not given.
std::shared_ptr<host::IAcadObject> MakeObject(const std::shared_ptr<ComSession>& session,
                                              ComPtr<IDispatch> object,
                                              std::string objectName = {});
std::shared_ptr<host::IEntity> MakeEntity(const std::shared_ptr<ComSession>& session,
                                          ComPtr<IDispatch> object, std::string objectName = {});
std::shared_ptr<host::IBlock> MakeBlock(const std::shared_ptr<ComSession>& session,
                                        ComPtr<IDispatch> block);

}  // namespace orvik::win
