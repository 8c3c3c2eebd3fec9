#pragma once
// The parameters of the evaporative cooling of the last call, which a call with a method other
// than 1 and 2 takes over. Held in the engine's context and set back at the start of every run:
// before any call of a run the curing factor is 0, so such a call gives no flux.
namespace orfkv3 {

struct EvapCoolState {
    double f = 0.0;    // curing factor
    double tc = 3.75;  // time parameter, h
    double n = 1.5;    // shape exponent
};

}  // namespace orfkv3
