#pragma once
// The error being handled, as the logs take it (the event log's error object: number, source,
// description, help file and context, last system error code); none when a failure is not an
// error (a false load). Failure handlers take it from the exception they caught.
#include <optional>
#include <string>

#include "shared/eventlog/ErrObject.h"

namespace ovdatlib {

using ErrInfo = std::optional<ovevent::ErrObject>;

// Inside a catch block: the error being handled.
inline ErrInfo currentError() { return ovevent::currentErrObject(); }

// The error's description, or the empty text without an error.
inline std::string errDescription(const ErrInfo& err) { return err ? err->Description : std::string(); }

}  // namespace ovdatlib
