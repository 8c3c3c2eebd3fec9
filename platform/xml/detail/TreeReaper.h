#pragma once
// Freeing a document's libxml2 tree, here or on the layer's one background thread (internal to
// the layer). Only trees that share nothing with any other (their own dictionary of names, no
// node of theirs in another tree) may be freed in the background.
#include <libxml/tree.h>

#include <vector>

namespace platform::xml::detail {

struct FreedTree {
    xmlDocPtr doc = nullptr;
    std::vector<xmlNodePtr> parked;  // nodes outside the tree, freed before the document
};

void freeTreeNow(const FreedTree& tree);
void freeTreeInBackground(FreedTree tree);

}  // namespace platform::xml::detail
