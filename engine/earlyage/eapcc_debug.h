#pragma once
// The early-age analysis' debug tables: files on the engine's numbered units, rows of numbers
// in a fixed-width exponent form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/frame/debug/FortranFormat.h"
#include "engine/frame/records/EngineRecords.h"

namespace orfkv3::eadebug {

// Opens the debug file of stem in the general record's folder on a new unit (-1 when it fails;
// the failure is in the error state). New files after the first are opened empty, without the
// banner.
void open(const general& t_gen, std::string_view stem, int32_t& unit, bool banner);

// One line to an open unit; nothing when the unit is not open.
void line(int32_t unit, std::string_view text);

// Closes the unit when it is open and marks it closed.
void close(int32_t& unit);

// One row of numbers.
class row {
public:
    row& i(int64_t value) {
        text_ += debug::format_i(value, 6);
        return *this;
    }
    row& f(double value) {
        text_ += debug::format_e(value, 14, 6);
        return *this;
    }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

}  // namespace orfkv3::eadebug
