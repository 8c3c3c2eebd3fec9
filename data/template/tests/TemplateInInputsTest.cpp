// The input classes of the document model filled from the installed template: the ids and
// definitions the template gives are the ones their dependent updates work on.
#include <gtest/gtest.h>

#include "model/inputs/clsCement.h"
#include "model/inputs/clsEAConstruction.h"
#include "model/inputs/clsSlabSupport.h"
#include "TemplateSupport.h"

namespace kv3template {
namespace {

using platform::automation::Variant;

// Adds to the installed template's fixture a way to fill one model object from one strategy's
// class. The tests then change a property and look at the properties that depend on it.
class TemplateInInputs : public testing::InstalledTemplate {
protected:
    // Picks the strategy by its key and the class by its name, then hands over only the Property
    // elements directly below that class.
    void fill(kv3dom::PropertyTableObject& object, const char* key, const std::string& cls) const {
        object.LoadProperties(root_.selectNodes(std::string("colStrategies/clsStrategy[@Key='") + key +
                                                "']/Class[@sName='" + cls + "']/Property"),
                              true);
    }
};

TEST_F(TemplateInInputs, TheSlabSupportTakesTheDefaultRestraintOfANewBaseType) {
    for (const TemplateEntry& t : kTemplateStrategies) {
        SCOPED_TRACE(t.key);
        kv3dom::clsSlabSupport support;
        fill(support, t.key, "clsSlabSupport");
        EXPECT_EQ(support.iNumProperties(), 14);
        // The template's restraint is the default of its base type.
        const auto defaults = kv3dom::defaultRestraintOf(support.GetPropValue(1).toLong());
        // The values are kept as text, so they are parsed and compared as floats rather than by
        // their spelling.
        EXPECT_FLOAT_EQ(std::stof(support.GetPropValue(10).toString()), defaults.forcePsi);
        EXPECT_FLOAT_EQ(std::stof(support.GetPropValue(11).toString()), defaults.movementInches);
        // Only the base type, property 1, is set. Properties 10 and 11 must follow by themselves,
        // to 15 and 0.001.
        support.SetPropValue(1, Variant(int32_t{5}));
        EXPECT_FLOAT_EQ(std::stof(support.GetPropValue(10).toString()), 15.0f);
        EXPECT_FLOAT_EQ(std::stof(support.GetPropValue(11).toString()), 0.001f);
    }
}

TEST_F(TemplateInInputs, TheCementEstimatesTheFinenessOfItsType) {
    for (const TemplateEntry& t : kTemplateStrategies) {
        SCOPED_TRACE(t.key);
        kv3dom::clsCement cement;
        fill(cement, t.key, "clsCement");
        EXPECT_EQ(cement.GetPropValue(4).toString(), "381");  // the estimate of its Type I
        // Setting the type replaces the fineness in property 4, which goes from 381 to 547 without
        // being set here.
        cement.SetPropValue(1, Variant(int32_t{5}));          // Type III
        EXPECT_FLOAT_EQ(std::stof(cement.GetPropValue(4).toString()), 547.0f);
        EXPECT_EQ(cement.GetArrayUDT(8).iNumElements, 7);
        EXPECT_EQ(cement.GetArrayUDT(9).iNumElements, 8);
    }
}

TEST_F(TemplateInInputs, TheSawCutTimeBoundsTheTimingOfTheEarlyAgeTemplates) {
    for (const char* key : {"KV3ST1", "KV3ST2"}) {
        SCOPED_TRACE(key);
        kv3dom::clsEAConstruction construction;
        fill(construction, key, "clsEAConstruction");
        // The lower limit of property 12 is not a constant: it equals the value of property 10 as
        // soon as the template is loaded.
        EXPECT_EQ(construction.GetPropUDT(12).vMin.toDouble(), std::stod(construction.GetPropValue(10).toString()));
        // Moving property 10 to 6.5 moves the lower limit of property 12 to 6.5, while its upper
        // limit stays at 73.
        construction.SetPropValue(10, Variant("6.5"));
        EXPECT_DOUBLE_EQ(construction.GetPropUDT(12).vMin.toDouble(), 6.5);
        EXPECT_EQ(construction.GetPropUDT(12).vMax.toDouble(), 73.0);
    }
}

}  // namespace
}  // namespace kv3template
