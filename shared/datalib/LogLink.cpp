/*
 * Packs a failure's error, texts and numbers into one late-bound call on the log object it is
 * given.
 */
#include "shared/datalib/LogLink.h"

#include "platform/automation/ComError.h"

namespace ovdatlib::loglink {

using namespace platform::automation;

void eventLogAdd(const std::shared_ptr<Dispatch>& appManager, const ErrInfo& err, const std::string& source,
                 const std::string& description, int32_t type, int32_t number) {
    if (!appManager) throw ComError(91, "", "Object variable or With block variable not set");
    // Without an error the argument goes as omitted, so the four arguments after it keep their
    // positions.
    const Variant errArgument =
        err ? Variant(std::static_pointer_cast<Dispatch>(std::make_shared<ovevent::ErrObjectDispatch>(*err)))
            : Variant::missing();
    appManager->invoke("EventLogAdd", CallKind::Method,
                       {Arg(errArgument), Arg(source), Arg(description), Arg(type), Arg(number)});
}

}  // namespace ovdatlib::loglink
