// The input classes of the document model filled from the installed template: the ids and
// definitions the template gives are the ones their dependent updates work on.
#include <gtest/gtest.h>

#include "model/inputs/clsSlabSupport.h"
#include "TemplateSupport.h"

namespace kv3template {
namespace {

using platform::automation::Variant;

class TemplateInInputs : public testing::InstalledTemplate {};

TEST_F(TemplateInInputs, TheSlabSupportTakesTheDefaultRestraintOfANewBaseType) {
    for (const TemplateEntry& t : kTemplateStrategies) {
        SCOPED_TRACE(t.key);
        kv3dom::clsSlabSupport support;
        support.LoadProperties(
            root_.selectNodes(std::string("colStrategies/clsStrategy[@Key='") + t.key + "']/Class[@sName='clsSlabSupport']/Property"),
            true);
        EXPECT_EQ(support.iNumProperties(), 14);
        // The template's restraint is the default of its base type.
        const auto defaults = kv3dom::defaultRestraintOf(support.GetPropValue(1).toLong());
        EXPECT_FLOAT_EQ(std::stof(support.GetPropValue(10).toString()), defaults.forcePsi);
        EXPECT_FLOAT_EQ(std::stof(support.GetPropValue(11).toString()), defaults.movementInches);
        support.SetPropValue(1, Variant(int32_t{5}));
        EXPECT_FLOAT_EQ(std::stof(support.GetPropValue(10).toString()), 15.0f);
        EXPECT_FLOAT_EQ(std::stof(support.GetPropValue(11).toString()), 0.001f);
    }
}

}  // namespace
}  // namespace kv3template
