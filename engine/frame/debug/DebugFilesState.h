#pragma once
// The state of the engine's numbered units: which file each unit 11 to 99 has open, and the
// last built file name. Held in the engine's context.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/frame/debug/ORF_FILEUTIL.h"

namespace orfkv3::debug {

struct Unit {
    std::FILE* file = nullptr;
    std::string path;      // as opened on the file system
    bool scratch = false;  // removed when closed
};

// The units 11 to 99. Whatever is still open when the table goes (the end of the process, or a
// reset of the context) is closed then, and scratch files are removed.
class UnitTable {
public:
    UnitTable() = default;
    UnitTable(const UnitTable&) = delete;
    UnitTable& operator=(const UnitTable&) = delete;
    UnitTable(UnitTable&& other) noexcept : units_(std::exchange(other.units_, {})) {}
    UnitTable& operator=(UnitTable&& other) noexcept {
        if (this != &other) {
            close_all();
            units_ = std::exchange(other.units_, {});
        }
        return *this;
    }
    ~UnitTable() { close_all(); }

    Unit* find(int32_t unit) {
        if (unit < kFirstUnit || unit > kLastUnit) return nullptr;
        Unit& u = units_[static_cast<std::size_t>(unit - kFirstUnit)];
        return u.file != nullptr ? &u : nullptr;
    }

    // The first unit not connected to an open file, or -1.
    int32_t free_unit() const {
        for (std::size_t i = 0; i < units_.size(); ++i)
            if (units_[i].file == nullptr) return kFirstUnit + static_cast<int32_t>(i);
        return -1;
    }

    void connect(int32_t unit, std::FILE* file, std::string path, bool scratch) {
        units_[static_cast<std::size_t>(unit - kFirstUnit)] = Unit{file, std::move(path), scratch};
    }

    void close(int32_t unit, CloseStatus status) {
        Unit* u = find(unit);
        if (u == nullptr) return;
        std::fclose(u->file);
        if (u->scratch || status == CloseStatus::Delete) ::unlink(u->path.c_str());
        *u = Unit{};
    }

    void close_all() {
        for (int32_t unit = kFirstUnit; unit <= kLastUnit; ++unit) close(unit, CloseStatus::Keep);
    }

private:
    std::array<Unit, kLastUnit - kFirstUnit + 1> units_{};
};

struct DebugFilesState {
    UnitTable units;
    std::string last_name = std::string(kFileNameLength, ' ');  // blank-padded
};

}  // namespace orfkv3::debug
