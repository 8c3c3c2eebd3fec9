#pragma once
// The grid control's two tables: its public properties in the order of its interface (name,
// type, access, what they do and whether they mark the change), from which the control's member
// table is made, and the keys of its property bag in the order they are written, with their
// defaults. Everything that walks properties or bag keys walks these tables.
#include <cstdint>
#include <span>
#include <string_view>

#include "controls/grid/Export.h"

namespace OVIGrid {

enum class PropType { Boolean, Long, Integer, Single, String, Colour, GridEnum, Object };

namespace access {
inline constexpr uint8_t Get = 1, Let = 2, Set = 4;
}

enum class Behaviour {
    InnerGrid,         // the inner grid's property of the same name
    InnerGridInteger,  // the same, the value converted to an Integer first (and read as one)
    Own,               // steps of the control's own
};

enum class Marks { Yes, No, NotApplicable, UnlessUnchanged, AsAutonewrow };

struct GridProperty {
    std::string_view name;
    PropType type;
    uint8_t access;
    Behaviour behaviour;
    Marks marks;
    int indexes;  // leading index arguments: 0, 1 (Index) or 2 (Row, Col)
};

inline constexpr std::size_t kPropertyCount = 95;
OVIGRID_API std::span<const GridProperty> gridProperties();

enum class BagSource { InnerGrid, Enabled, Font, MouseIcon, CurrentRow, ModuleState };

struct BagKey {
    std::string_view key;
    BagSource source;
    PropType type;          // Long, Boolean, Integer, String or Object
    double number;          // the default of a number or Boolean (non-zero: True)
    std::string_view text;  // the default of a String
    bool differentReadDefault = false;
    double readNumber = 0;  // the default when reading, where it differs
};

// The 46 keys in the order written; the first 37 are read in the same order.
OVIGRID_API std::span<const BagKey> gridBagKeys();
inline constexpr std::size_t kKeysReadInOrder = 37;

}  // namespace OVIGrid
