/*
 * Looks up, searches and filters the records of the reference database. Ids enter an XPath
 * expression only after IsPlainId has accepted them, while words typed by the user are compared in
 * code as case-folded text. A title or keyword search runs from TextPredicates to RecordsMeeting;
 * the ids that AuthorIdsMatching finds suit FilterRecordsByItems, which removes the records that
 * don't fit.
 */
#include "tools/refdb/RefQueries.h"

#include <QString>

#include <stdexcept>


namespace ovrefdb {

using platform::xml::Node;
using platform::xml::NodeList;

namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A missing field throws, and joinNames doesn't catch it, so one incomplete author ends the whole
// list of names. CategoryNames takes a missing name as empty instead.
std::string requiredText(const Node& record, const char* name) {
    const Node field = record.selectSingleNode(name);
    if (!field) throw std::runtime_error("Object variable or With block variable not set");
    return field.text();
}

// Joins the texts that `nameOf` gives for the records the items name.
template <class NameOf>
std::string joinNames(const NodeList& items, const Node& root, const std::string& table, NameOf nameOf) {
    std::string names;
    // A flag is used because a name may itself be empty: an unnamed first category followed by "B"
    // gives ", B".
    bool first = true;
    for (const Node item : items) {
        const std::string id = item.text();
        if (id.empty()) continue;
        const Node record = RecordById(root, table, id);
        if (!record) continue;
        if (!first) names += ", ";
        names += nameOf(record);
        first = false;
    }
    return names;
}

// Adds one condition for each part between single blanks, so "a  b" gives "a", an empty text and
// "b". An empty condition is met by every record, as is the one that a text of blanks alone gives.
void appendWordConditions(std::vector<TextCondition>& conditions, std::string_view text, const char* field) {
    if (text.empty()) return;
    text = trimBlanks(text);
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        const std::string_view part = text.substr(start, blank == std::string_view::npos ? blank : blank - start);
        conditions.push_back({field, FoldedText(trimBlanks(part))});
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
}

}  // namespace

// Digits alone can't alter the expression the id is put into, and at most nine of them keep the
// value within 32 bits.
bool IsPlainId(std::string_view text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

Node RecordById(const Node& root, const std::string& table, std::string_view id) {
    if (!root || !IsPlainId(id)) return Node();
    // The id stands unquoted, so XPath compares numbers: "007" finds the record whose ID is 7.
    return root.selectSingleNode(table + "/Record[ID=" + std::string(id) + "]");
}

std::string AuthorNames(const NodeList& items, const Node& root) {
    return joinNames(items, root, "tbl_Authors", [](const Node& author) {
        return requiredText(author, "FirstName") + " " + requiredText(author, "LastName");
    });
}

std::string CategoryNames(const NodeList& items, const Node& root) {
    return joinNames(items, root, "tbl_SuperCategory", [](const Node& category) {
        const Node name = category.selectSingleNode("SuperCategory");
        return name ? name.text() : std::string();
    });
}

std::string FoldedText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded().toStdString();
}

// The condition's text must already be folded, as only the field is folded here. A missing field
// counts as empty text.
bool FoldedContains(const Node& record, const TextCondition& condition) {
    const Node field = record.selectSingleNode(condition.field);
    return FoldedText(field ? field.text() : std::string()).find(condition.foldedText) != std::string::npos;
}

std::vector<TextCondition> TextPredicates(std::string_view title, std::string_view keywords) {
    std::vector<TextCondition> conditions;
    appendWordConditions(conditions, title, "Title");
    appendWordConditions(conditions, keywords, "Keywords");
    return conditions;
}

// A record must meet all conditions; with none given, every record is returned.
std::vector<Node> RecordsMeeting(const Node& table, const std::vector<TextCondition>& conditions) {
    std::vector<Node> records;
    for (const Node record : table.selectNodes("Record")) {
        bool meets = true;
        for (const TextCondition& condition : conditions) meets = meets && FoldedContains(record, condition);
        if (meets) records.push_back(record);
    }
    return records;
}

std::vector<std::string> AuthorIdsMatching(const Node& root, std::string_view userText) {
    std::vector<std::string> ids;
    // Matches any part of the last name, so an empty text selects every author.
    const TextCondition lastName{"LastName", FoldedText(userText)};
    for (const Node author : root.selectNodes("tbl_Authors/Record")) {
        if (!FoldedContains(author, lastName)) continue;
        const Node id = author.selectSingleNode("ID");
        ids.push_back(id ? id.text() : std::string());
    }
    return ids;
}

bool FilterRecordsByItems(Node records, const std::vector<std::string>& ids, const std::string& listName,
                          const std::function<void()>& yield) {
    try {
        std::string anyId;
        for (const std::string& id : ids) {
            if (id.empty() || !IsPlainId(id)) continue;
            anyId += (anyId.empty() ? ". = " : " or . = ") + id;
        }
        // The ids 3 and 12 with the list name "L" give "L/item[. = 3 or . = 12]". If no usable id
        // is left the expression is empty, and the loop then removes every record.
        const std::string expression = anyId.empty() ? std::string() : listName + "/item[" + anyId + "]";
        // The records are copied into a vector first, so removing one doesn't disturb the walk.
        const std::vector<Node> list = records.selectNodes("Record").toVector();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (expression.empty() || !it->selectSingleNode(expression)) records.removeChild(*it);
            if (yield) yield();
        }
        return true;
    } catch (...) {
        // An exception, from yield as well, ends the filtering with false; records already removed
        // stay removed.
        return false;
    }
}

}  // namespace ovrefdb
