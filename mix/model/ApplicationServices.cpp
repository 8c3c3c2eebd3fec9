/*
 * Puts event writing on top of the application's own log accessor and publishes the local data
 * folder to callers that go by dispatch id.
 */
#include "mix/model/ApplicationServices.h"

namespace ovvantodom {

using namespace platform::automation;

std::string ApplicationServices::logEvent(const std::optional<ovevent::ErrObject>& error, const std::string& source,
                                          const std::string& description, int32_t type, int32_t number) const {
    // The pointer is fetched once, so the test and the call work on the same log.
    const auto log = AppManager();
    if (!log) return {};
    return log->EventLogAdd(error, source, description, type, number);
}

const MemberTable& ApplicationServices::memberTable() const {
    static const MemberTable table("Application", {
                                                      getter<&ApplicationServices::sLocalAppDataPath>(
                                                          "sLocalAppDataPath", kApplicationLocalAppDataPath),
                                                  });
    return table;
}

}  // namespace ovvantodom
