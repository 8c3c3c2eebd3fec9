/*
 * Builds the exception that carries an automation error's fields from the place it is raised to
 * its handler.
 */
#include "platform/automation/ComError.h"

#include <utility>

namespace platform::automation {

// The base is built first and copies description for what(), so the string can then be moved into
// description_.
ComError::ComError(int32_t number, std::string source, std::string description, std::string helpFile,
                   int32_t helpContext)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

}  // namespace platform::automation
