/*
 * Folds keys to the form the collection's index stores and raises the collection's errors outside
 * the template.
 */
#include "platform/automation/KeyedCollection.h"

namespace platform::automation::detail {

std::string collectionKey(std::string_view key) {
    std::string out(key);
    // Only a to z change, so "colA1" and "COLA1" are one key, while bytes beyond ASCII must match
    // exactly.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

void raiseDuplicateKey() {
    throw ComError(errors::DuplicateKey, "Collection",
                   "This key is already associated with an element of this collection");
}

void raiseMissingKey() {
    throw ComError(errors::InvalidProcedureCall, "Collection", "Invalid procedure call or argument");
}

void raiseBadPosition() { throw ComError(errors::SubscriptOutOfRange, "Collection", "Subscript out of range"); }

}  // namespace platform::automation::detail
