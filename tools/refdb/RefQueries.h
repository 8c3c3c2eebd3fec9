#pragma once
// The XPath pieces of the viewer: records found by identifier, author and category names,
// and the search conditions. Identifiers from the file enter an expression only as plain
// decimal numbers; text the user typed never enters one (it is matched in code).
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

// A search word and the field of a record it must be part of.
struct TextCondition {
    const char* field;        // the record's child element ("Title", "Keywords", "LastName")
    std::string foldedText;   // the word, case-folded
};

// The text case-folded with the full Unicode rules: the user's words and the data's texts are
// both folded so that "Ørnvik" and "ØRNVIK" find "ørnvik". The folding is done here, never by
// an expression built from the user's text.
std::string FoldedText(std::string_view text);
// Whether the record's field, case-folded, contains the condition's text (a missing field
// counts as empty).
bool FoldedContains(const platform::xml::Node& record, const TextCondition& condition);
// The title and keyword conditions: each trimmed text split at every single blank, one
// condition per part (an empty part, from blanks in a row, is met by every record).
std::vector<TextCondition> TextPredicates(std::string_view title, std::string_view keywords);

// The records of a table, in document order, that meet every condition (all for none).
std::vector<platform::xml::Node> RecordsMeeting(const platform::xml::Node& table,
                                                const std::vector<TextCondition>& conditions);

// The ID texts, in document order, of the authors below `root` whose last name, case-folded,
// contains the user's text case-folded.
std::vector<std::string> AuthorIdsMatching(const platform::xml::Node& root, std::string_view userText);

// Removes, from the last record to the first, the records of `records` (the search copy's
// table) whose list element `listName` has no item equal, as a number, to one of the non-empty
// identifiers. `yield` runs after each record. False when it stopped at an error.
bool FilterRecordsByItems(platform::xml::Node records, const std::vector<std::string>& ids, const std::string& listName,
                          const std::function<void()>& yield);

}  // namespace ovrefdb
