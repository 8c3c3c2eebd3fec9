#pragma once
// The global class of the mix document model.
#include "platform/automation/Dispatch.h"

namespace ovvantodom {

// The global class of the mix document model: one Boolean that nothing here reads.
class clsOVVantoGlobals : public platform::automation::Dispatch {
public:
    bool gb_DebugPrint() const noexcept { return gb_DebugPrint_; }
    void Setgb_DebugPrint(bool value) { gb_DebugPrint_ = value; }
    const platform::automation::MemberTable& memberTable() const override;

private:
    bool gb_DebugPrint_ = false;
};

}  // namespace ovvantodom
