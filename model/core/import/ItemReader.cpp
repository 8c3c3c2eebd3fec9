/*
 * Splits the text of an older project file into items, in file order. open loads the whole file as
 * UTF-8, and next takes one item and moves past its separator; the position lives in the reader,
 * so a copy can scan ahead without moving the original. The Item functions then turn an item's
 * text into a number or a metric flag.
 */
#include "model/core/import/ItemReader.h"

#include <fstream>
#include <iterator>

#include "platform/automation/ComError.h"
#include "platform/automation/Rounding.h"
#include "platform/automation/Variant.h"
#include "platform/system/Utf8Text.h"

namespace kv3dom {

using platform::automation::ComError;

ItemReader ItemReader::open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ComError(53, "", "File not found");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw ComError(57, "", "Device I/O error");
    return ItemReader(platform::system::legacyTextToUtf8(bytes));
}

bool ItemReader::atLineEnd() const { return at_ < text_.size() && (text_[at_] == '\r' || text_[at_] == '\n'); }

void ItemReader::skipLineEnd() {
    // CR LF, a lone CR and a lone LF each count as one line end, so a blank line yields an empty
    // item.
    if (at_ < text_.size() && text_[at_] == '\r') ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
}

std::string ItemReader::next() {
    const auto isBlank = [&] { return at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'); };
    while (isBlank()) ++at_;
    if (at_ >= text_.size()) throw ComError(62, "", "Input past end of file");
    std::string item;
    if (text_[at_] == '"') {
        const std::size_t close = text_.find('"', at_ + 1);
        // Without a closing quote the item runs to the end of the text. Commas and line ends
        // inside quotes belong to the item.
        const std::size_t end = close == std::string::npos ? text_.size() : close;
        item = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end == text_.size() ? end : end + 1;
        while (at_ < text_.size() && text_[at_] != ',' && !atLineEnd()) ++at_;
    } else {
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && !atLineEnd()) ++at_;
        std::size_t end = at_;
        while (end > start && (text_[end - 1] == ' ' || text_[end - 1] == '\t')) --end;
        item = text_.substr(start, end - start);
    }
    // A comma and the line end after it form one separator, so a trailing comma adds no item,
    // while a,,b has an empty one in the middle.
    if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        while (isBlank()) ++at_;
    }
    skipLineEnd();
    ++read_;
    return item;
}

double ItemValue(const std::string& item) { return platform::automation::Val(item); }

int32_t ItemWholeValue(const std::string& item) { return platform::automation::RoundHalfEvenToLong(ItemValue(item)); }

bool ItemIsMetric(const std::string& item) { return ItemValue(item) != 0; }

}  // namespace kv3dom
