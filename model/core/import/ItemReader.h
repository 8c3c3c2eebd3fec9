#pragma once
// The reader of the older sequential project files: a stream of items separated by commas or
// line ends, read one after another as text, never looking ahead.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kv3dom {

class ItemReader {
public:
    // Reads the whole file (UTF-8 when valid, else Windows-1252). Raises File not found (53)
    // when it cannot be opened.
    static ItemReader open(const std::string& path);
    // Over a text already in memory (UTF-8).
    explicit ItemReader(std::string text) : text_(std::move(text)) {}

    // The next item: blanks (spaces, tabs) in front are skipped; an item that begins with a
    // double quote runs to the next double quote (commas inside belong to it, the quotes do
    // not, anything between the closing quote and the separator is dropped); any other item runs
    // to the next comma or line end, without its trailing blanks. A comma directly followed by
    // a line end is one separator; an empty item between two separators is "". Raises Input
    // past end of file (62) when no item is left.
    std::string next();
    // The number of items read so far.
    int32_t itemsRead() const noexcept { return read_; }

private:
    bool atLineEnd() const;
    void skipLineEnd();
    std::string text_;
    std::size_t at_ = 0;
    int32_t read_ = 0;
};

// The value of an item: the number its text begins with, 0 when none.
double ItemValue(const std::string& item);
// The value taken to the nearest whole number, halves to the even neighbour.
int32_t ItemWholeValue(const std::string& item);
// A unit flag: metric when the value is not 0.
bool ItemIsMetric(const std::string& item);

}  // namespace kv3dom
