/*
 * Connects a DOM document holder to the shared XML loading functions and sends their failures to
 * an event log. Both public methods pack their optional parser settings with optionsOf and pass
 * document_ on to be filled. The log is attached from outside, so it should be set before the
 * first load for failures to reach it.
 */
#include "shared/datalib/clsOVXML.h"

#include "shared/datalib/OVXMLLoad.h"

namespace ovdatlib {

using namespace platform::automation;

clsOVXML::~clsOVXML() {
    eventLog_.reset();
    document_.reset();
}

bool clsOVXML::OVLoadXMLData(Variant& vData, std::optional<bool> ab_Async, std::optional<bool> ab_FreeThreaded,
                             std::optional<bool> ab_CrossThreadedCompatible, std::optional<bool> ab_ValidateOnParse,
                             std::optional<bool> ab_ResolveExternals, std::optional<bool> ab_PreserveWhiteSpace) {
    // The loader takes a file name variable. This class keeps no such name between calls, so a
    // local one is used and dropped on return.
    std::string noFile;
    return ovxml::loadXmlData(document_, vData,
                              ovxml::optionsOf(ab_Async, ab_FreeThreaded, ab_CrossThreadedCompatible,
                                               ab_ValidateOnParse, ab_ResolveExternals, ab_PreserveWhiteSpace),
                              "clsOVXML.OVLoadXMLData", false, noFile,
                              [this](const ErrInfo& err, const platform::xml::Node& node, const std::string& source,
                                     const std::string& description, int32_t type) {
                                  // The callback reads eventLog_ through this at the moment of the
                                  // failure, so it uses the log attached at that time.
                                  LogXMLEventToEventLog(eventLog_, err, node, source, description, type);
                              });
}

bool clsOVXML::OVCreateXMLDOM(std::optional<bool> ab_Async, std::optional<bool> ab_FreeThreaded,
                              std::optional<bool> ab_CrossThreadedCompatible, std::optional<bool> ab_ValidateOnParse,
                              std::optional<bool> ab_ResolveExternals, std::optional<bool> ab_PreserveWhiteSpace) {
    if (ovxml::createDocument(
            document_, ovxml::optionsOf(ab_Async, ab_FreeThreaded, ab_CrossThreadedCompatible, ab_ValidateOnParse,
                                        ab_ResolveExternals, ab_PreserveWhiteSpace)))
        return true;
    // createDocument reports failure by its result here, so there is no error object and no node
    // to describe; the event carries only the source and the fixed text.
    LogXMLEventToEventLog(eventLog_, std::nullopt, {}, "clsOVXML.OVCreateXMLDOM", "Could not create XML Document", -1);
    return false;
}

// Built once and shared by all instances. The document can only be read by name, while the log can
// also be assigned.
const MemberTable& clsOVXML::memberTable() const {
    static const MemberTable table("clsOVXML", {
                                                   getter<&clsOVXML::XMLDOMDocument>("XMLDOMDocument"),
                                                   getter<&clsOVXML::clsEventLog>("clsEventLog"),
                                                   setter<&clsOVXML::setClsEventLog>("clsEventLog"),
                                                   method<&clsOVXML::OVLoadXMLData>("OVLoadXMLData"),
                                                   method<&clsOVXML::OVCreateXMLDOM>("OVCreateXMLDOM"),
                                               });
    return table;
}

}  // namespace ovdatlib
