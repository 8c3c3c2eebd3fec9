#pragma once
// The installed reference files of the pavement program, built from the readable tables of
// data/: the definitions document (lookup lists and unit texts) and the language document
// (the string table), as XML documents ready for the container writer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/core/tools/DataTable.h"
#include "platform/xml/Document.h"

namespace kv3dom {

// clsDefinitions with one Definition (iID, sName) per list id in table order, each entry an
// Item with its iData, then Units with one Unit per unit id in id order. Raises
// std::runtime_error for lists or units that are not numbered 1, 2, 3 ... without gaps.
std::shared_ptr<platform::xml::Document> definitionsDocument(const DataTable& lists, const DataTable& units);

// clsLanguage with iLanguageID, sName and sStringTable holding ids 0 to the highest in order
// (ids the table leaves out are empty). Raises std::runtime_error for ids not ascending.
std::shared_ptr<platform::xml::Document> languageDocument(const DataTable& strings, int32_t languageId,
                                                          const std::string& name);

// The string table with the rows (id, text) of further tables merged in by id, as the template
// project's captions join it. Raises std::runtime_error for an id given two different texts.
DataTable mergeStrings(DataTable strings, const std::vector<DataTable>& more);

// Writes an installed document with the model's container writer (SaveXMLCompressed), the
// target's folder made first. False, with the logged reasons printed to stderr, on failure.
bool writeInstalledDocument(const std::shared_ptr<platform::xml::Document>& document, const std::string& target);

}  // namespace kv3dom
