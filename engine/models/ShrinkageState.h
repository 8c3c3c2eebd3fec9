#pragma once
// The shrinkage model's JH value of its last evaluation, which a call that does not evaluate the
// JH model (w/c of 0.5 or below) takes into the maximum. Held in the engine's context and set
// back to 0, its value before any evaluation, at the start of every run, so that a run gives the
// shrinkage of a fresh process whatever ran before it.
namespace orfkv3 {

struct ShrinkageState {
    double jh = 0.0;  // microstrain
};

}  // namespace orfkv3
