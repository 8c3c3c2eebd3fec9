/*
 * Hands out clsFile items under keys it numbers itself and takes the numbers back when items go.
 * Remove puts a key's number into freed_, NextKey prefers the smallest freed number to next_, and
 * Add books the number only once the item is stored. After three Adds and the removal of FILE2,
 * the next two Adds make FILE2 and FILE4.
 */
#include "tools/appmanager/colFiles.h"

#include <limits>

#include "platform/automation/ComError.h"

namespace appdesk {

using namespace platform::automation;

namespace {
constexpr std::string_view kKeyPrefix = "FILE";

// The number of a key Add made ("FILE12"); 0 for any other text.
int32_t numberOf(const std::string& key) {
    if (key.size() <= kKeyPrefix.size() || key.compare(0, kKeyPrefix.size(), kKeyPrefix) != 0) return 0;
    int32_t n = 0;
    for (std::size_t i = kKeyPrefix.size(); i < key.size(); ++i) {
        // The limit is tested before the multiplication, so n never passes 1,000,009 and cannot
        // overflow an int32_t.
        if (key[i] < '0' || key[i] > '9' || n > 100000) return 0;
        n = n * 10 + (key[i] - '0');
    }
    return n;
}
}  // namespace

bool colFiles::Exists(const Variant& sKey) const noexcept {
    try {
        if (sKey.isString()) return files_.Exists(sKey.text());
        // Any other type goes through Item, which raises for a missing one; the catch turns that
        // into false.
        files_.Item(sKey);
        return true;
    } catch (...) {
        return false;
    }
}

std::shared_ptr<clsFile> colFiles::Item(const Variant& vntIndexKey) const { return files_.Item(vntIndexKey); }

void colFiles::Remove(const Variant& vntIndexKey) {
    // Read the key first: after the removal the same position would name the next item or none.
    const std::string key = files_.Item(vntIndexKey)->sKey();
    files_.Remove(vntIndexKey);
    if (const int32_t n = numberOf(key); n > 0 && n < next_) freed_.insert(n);
}

std::string colFiles::NextKey() const {
    const int32_t n = freed_.empty() ? next_ : *freed_.begin();
    if (n > std::numeric_limits<int16_t>::max()) throw ComError(errors::Overflow, "colFiles", "Overflow");
    return std::string(kKeyPrefix) + std::to_string(n);
}

std::shared_ptr<clsFile> colFiles::Add() {
    const std::string key = NextKey();
    auto file = std::make_shared<clsFile>();
    file->sKey(key);
    files_.Add(file, key);
    const int32_t n = numberOf(key);
    // A number that was not in freed_ came from next_, so only then does the counter move on.
    if (!freed_.erase(n)) next_ = n + 1;
    return file;
}

Variant colFiles::NewEnum() const {
    std::vector<Variant> items;
    for (const auto& file : files_) items.emplace_back(std::static_pointer_cast<Dispatch>(file));
    return Variant(SafeArray::ofVariants(std::move(items)));
}

const MemberTable& colFiles::memberTable() const {
    using C = colFiles;
    static const MemberTable table("colFiles", {
                                                   method<&C::Exists>("Exists"),
                                                   method<&C::Item>("Item", dispids::Value),
                                                   method<&C::Remove>("Remove"),
                                                   method<&C::Add>("Add"),
                                                   getter<&C::Count>("Count"),
                                                   getter<&C::NewEnum>("NewEnum", dispids::NewEnum),
                                               });
    return table;
}

}  // namespace appdesk
