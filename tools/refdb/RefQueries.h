#pragma once
// The XPath pieces of the viewer: records found by identifier, author and category names,
// and the search conditions. Identifiers from the file enter an expression only as plain
// decimal numbers; text the user typed only as a string literal.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Node.h"

namespace ovrefdb {

// Decimal digits only (at most nine): the only identifiers that are put into an expression.
bool IsPlainId(std::string_view text);

// The record of a table below `root` ("tbl_Authors", "tbl_SuperCategory" ...) whose ID equals
// the identifier; none for a missing record and for an identifier that is not plain.
platform::xml::Node RecordById(const platform::xml::Node& root, const std::string& table, std::string_view id);

// First name, a blank and last name of each author the items name, joined by ", ". Empty
// items and items naming no author are skipped; an author without FirstName or LastName
// raises (std::runtime_error).
std::string AuthorNames(const platform::xml::NodeList& items, const platform::xml::Node& root);
// The names of the categories the items name, joined by ", "; the others are skipped.
std::string CategoryNames(const platform::xml::NodeList& items, const platform::xml::Node& root);

// The user's text lower-cased, as it enters a search.
std::string LowerUserText(std::string_view text);
// The condition "the field, its capitals A to Z folded, contains the text" (text lower-cased
// by the caller).
std::string FoldedContains(std::string_view field, std::string_view loweredText);
// The title and keyword conditions: each trimmed text split at every single blank, one
// condition per part (an empty part, from blanks in a row, is met by every record).
std::vector<std::string> TextPredicates(std::string_view title, std::string_view keywords);

// The expression that selects the records of a table meeting every condition ("Record" for none).
std::string RecordsMeeting(const std::vector<std::string>& conditions);

// The ID texts, in document order, of the authors below `root` whose last name, its capitals
// A to Z folded, contains the user's text.
std::vector<std::string> AuthorIdsMatching(const platform::xml::Node& root, std::string_view userText);

// Removes, from the last record to the first, the records of `records` (the search copy's
// table) whose list element `listName` has no item equal, as a number, to one of the non-empty
// identifiers. `yield` runs after each record. False when it stopped at an error.
bool FilterRecordsByItems(platform::xml::Node records, const std::vector<std::string>& ids, const std::string& listName,
                          const std::function<void()>& yield);

}  // namespace ovrefdb
