// The 28-day modulus prediction with the real engine.
#include "bridge/marshaller/tests/StrategyFixture.h"

namespace KV3WrapperZEHA::testing {
namespace {

using platform::automation::Variant;

class PredictionTest : public StrategyFixture {
protected:
    // The value PredictPCCMod stored in s28DayModulus.
    float predict(const FakePtr& strategy) {
        wrapper = std::make_shared<Wrapper>();
        wrapper->setEngineLibrary(ORFKV3_PATH);
        EXPECT_EQ(wrapper->PredictPCCMod(strategy), 1);
        const auto stored = strategy->child("clsPCC")->callsOf("SetPropValue");
        // ADD_FAILURE does not end the function, so the early return is what keeps stored[0] from
        // being read when nothing was stored.
        if (stored.size() != 1) {
            ADD_FAILURE() << "stored " << stored.size() << " times";
            return 0.0f;
        }
        EXPECT_EQ(stored[0].args[0].toLong(), 9);
        // An index of -1 is what the fake records when SetPropValue is called without one.
        EXPECT_EQ(stored[0].args[2].toLong(), -1);
        return stored[0].args[1].toSingle();
    }
};

TEST_F(PredictionTest, ACompressiveStrengthOf4000PsiGivesTheEnginesModulus) {
    const FakePtr strategy = earlyAge("EA", 3);
    EXPECT_NEAR(predict(strategy), 3597501.9f, 0.5f);
}

TEST_F(PredictionTest, TheModulusIsConvertedIntoThePropertysUnit) {
    const FakePtr strategy = earlyAge("EA", 3);
    // The new unit replaces the one set by populate, so the same modulus is expected divided by
    // 1000: 3597501.9 becomes 3597.5019.
    strategy->child("clsPCC")->set(9, Variant("4000"), 60);  // held in ksi
    EXPECT_NEAR(predict(strategy), 3597.5019f, 0.001f);
}

}  // namespace
}  // namespace KV3WrapperZEHA::testing
