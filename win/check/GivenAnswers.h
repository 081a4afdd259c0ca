// A host whose user is replaced by answers given in advance, so that commands that ask for
// points run unattended: GetPoint takes the next given point without asking the host, and the
// insertion point of an INSERT the command starts is typed after it through SendCommand, as a
// user would type it at the host's prompt. Everything else goes to the host as it is.
#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "host/Host.h"

namespace orvik::win::check {

struct GivenAnswers {
    std::deque<host::Point3> points;             // for GetPoint, in order
    std::optional<host::Point3> insertionPoint;  // typed after an INSERT
};

// The connector of a host answering from answers; inner must outlive the result.
std::shared_ptr<host::IHostConnector> WithGivenAnswers(host::IHostConnector& inner,
                                                       std::shared_ptr<GivenAnswers> answers);

}  // namespace orvik::win::check
