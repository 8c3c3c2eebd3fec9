/*
 * Converts the general record between its host layout and the engine's 8-bit layout, and reads or
 * replaces the folder in the host layout. Both conversions transcode the folder and copy the
 * number block behind it byte for byte, so new number fields need no code here. Text shorter than
 * the field is filled up with blanks, which folderText strips again.
 */
#include "bridge/marshaller/EngineInputs.h"

#include <algorithm>

#include "bridge/common/TextForms.h"
#include "numeric/errhandler/FixedText.h"

namespace KV3WrapperZEHA {

namespace {
constexpr std::size_t kFolderChars = sizeof(orfkv3::general::c_path);
// The raw copies start at byte 80 of the engine record, so c_path has to stay its first member
// with the numbers directly behind it.
static_assert(sizeof(general_wide::numbers) == sizeof(orfkv3::general) - kFolderChars);
}  // namespace

orfkv3::general toEngineForm(const general_wide& wide) {
    orfkv3::general engine{};
    const std::u16string_view folder(wide.c_path, kFolderChars);
    orfkv3::set_fixed(engine.c_path, bridge::utf8FromUtf16(folder));
    std::memcpy(reinterpret_cast<char*>(&engine) + kFolderChars, wide.numbers, sizeof wide.numbers);
    return engine;
}

general_wide fromEngineForm(const orfkv3::general& engine) {
    general_wide wide{};
    std::u16string folder = bridge::utf16FromUtf8(std::string_view(engine.c_path, kFolderChars));
    // Characters of several bytes give fewer than 80 units: 40 two-byte characters fill the 80
    // bytes but yield 40 units. The padding keeps the copy below within the string.
    folder.resize(kFolderChars, u' ');
    std::copy_n(folder.begin(), kFolderChars, wide.c_path);
    std::memcpy(wide.numbers, reinterpret_cast<const char*>(&engine) + kFolderChars, sizeof wide.numbers);
    return wide;
}

std::string folderText(const general_wide& wide) {
    std::u16string_view folder(wide.c_path, kFolderChars);
    while (!folder.empty() && (folder.back() == u' ' || folder.back() == u'\0')) folder.remove_suffix(1);
    return bridge::utf8FromUtf16(folder);
}

void setFolder(general_wide& wide, const std::string& utf8) {
    std::u16string folder = bridge::utf16FromUtf8(utf8);
    // Never keep half of a surrogate pair.
    if (folder.size() > kFolderChars) {
        folder.resize(kFolderChars);
        // Only the last kept unit can have lost its partner: a high half at index 79 whose low
        // half stood at index 80 becomes a blank.
        if (folder.back() >= 0xD800 && folder.back() <= 0xDBFF) folder.back() = u' ';
    }
    folder.resize(kFolderChars, u' ');
    std::copy_n(folder.begin(), kFolderChars, wide.c_path);
}

void ZeroBytes(void* address, std::size_t count) noexcept {
    if (address != nullptr && count > 0) std::memset(address, 0, count);
}

}  // namespace KV3WrapperZEHA
