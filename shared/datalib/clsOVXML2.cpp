/*
 * Does the same loading and creating of a DOM document as clsOVXML, but reports failures to an
 * application manager object and remembers a file name between loads. Optional parser settings are
 * bundled by optionsOf, the shared functions work on document_, and a callback or a direct call
 * forwards the failure. The manager should be assigned before loading.
 */
#include "shared/datalib/clsOVXML2.h"

#include "shared/datalib/OVXMLLoad.h"

namespace ovdatlib {

using namespace platform::automation;

clsOVXML2::~clsOVXML2() {
    appManager_.reset();
    document_.reset();
}

bool clsOVXML2::OVLoadXMLData(Variant& vData, std::optional<bool> ab_Async, std::optional<bool> ab_FreeThreaded,
                              std::optional<bool> ab_CrossThreadedCompatible, std::optional<bool> ab_ValidateOnParse,
                              std::optional<bool> ab_ResolveExternals, std::optional<bool> ab_PreserveWhiteSpace) {
    // The loader is given the member lastFile_ instead of a local variable, so the name lives as
    // long as the instance and is there again at the next load.
    return ovxml::loadXmlData(document_, vData,
                              ovxml::optionsOf(ab_Async, ab_FreeThreaded, ab_CrossThreadedCompatible,
                                               ab_ValidateOnParse, ab_ResolveExternals, ab_PreserveWhiteSpace),
                              "clsOVXML2.OVLoadXMLData", true, lastFile_,
                              [this](const ErrInfo& err, const platform::xml::Node& node, const std::string& source,
                                     const std::string& description, int32_t type) {
                                  // appManager_ is read when a failure occurs, not when the
                                  // callback is made.
                                  LogXMLEventToAppManager(appManager_, err, node, source, description, type);
                              });
}

bool clsOVXML2::OVCreateXMLDOM(std::optional<bool> ab_Async, std::optional<bool> ab_FreeThreaded,
                               std::optional<bool> ab_CrossThreadedCompatible, std::optional<bool> ab_ValidateOnParse,
                               std::optional<bool> ab_ResolveExternals, std::optional<bool> ab_PreserveWhiteSpace) {
    if (ovxml::createDocument(
            document_, ovxml::optionsOf(ab_Async, ab_FreeThreaded, ab_CrossThreadedCompatible, ab_ValidateOnParse,
                                        ab_ResolveExternals, ab_PreserveWhiteSpace)))
        return true;
    // Only the False result signals this failure, so the event goes out with no error details and
    // an empty node.
    LogXMLEventToAppManager(appManager_, std::nullopt, {}, "clsOVXML2.OVCreateXMLDOM", "Could not create XML Document",
                            -1);
    return false;
}

// One table serves all instances. The manager has a setter but no getter, so callers by name can
// assign it and not read it back.
const MemberTable& clsOVXML2::memberTable() const {
    static const MemberTable table("clsOVXML2", {
                                                    getter<&clsOVXML2::XMLDOMDocument>("XMLDOMDocument"),
                                                    setter<&clsOVXML2::setClsOVAppManager>("clsOVAppManager"),
                                                    method<&clsOVXML2::OVLoadXMLData>("OVLoadXMLData"),
                                                    method<&clsOVXML2::OVCreateXMLDOM>("OVCreateXMLDOM"),
                                                });
    return table;
}

}  // namespace ovdatlib
