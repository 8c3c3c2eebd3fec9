#pragma once
// Conventions shared by every input record of the engine.
//
// The records cross the boundary between the input marshaller and the engine by address,
// so their layout is a binary interface: little-endian, every numeric field 4 bytes, no
// padding, texts single-byte and blank-padded without terminator, arrays first element
// first, and in a two-dimensional field the index written last runs fastest.
//
// Every record header wraps its types in `#pragma pack(push, 4)`: no member can be padded
// (all of them are 4 bytes, the one text 80), and the members stay 4-byte aligned, so the
// engine may bind references and pointers to them. Each record's size is pinned by a
// static_assert; the field table (RecordTable.h) pins every offset.
#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the engine's records are little-endian");
static_assert(sizeof(float) == 4 && sizeof(std::int32_t) == 4, "every numeric record field is 4 bytes");

namespace orfkv3 {

// A unit id of the unit conversion library (0: no unit).
using unit_id = std::int32_t;

}  // namespace orfkv3
