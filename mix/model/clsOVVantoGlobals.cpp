/*
 * Publishes the gb_DebugPrint flag by name, its getter and letter sharing one member name. The
 * static table is built once and serves each object of the class.
 */
#include "mix/model/clsOVVantoGlobals.h"

namespace ovvantodom {

using namespace platform::automation;

const MemberTable& clsOVVantoGlobals::memberTable() const {
    static const MemberTable table("clsOVVantoGlobals",
                                   {
                                       getter<&clsOVVantoGlobals::gb_DebugPrint>("gb_DebugPrint"),
                                       letter<&clsOVVantoGlobals::Setgb_DebugPrint>("gb_DebugPrint"),
                                   });
    return table;
}

}  // namespace ovvantodom
