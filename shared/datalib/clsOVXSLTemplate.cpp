/*
 * Loads an XSLT stylesheet into one held template from whatever the Variant carries. A document
 * object is handed straight to the template, while text or a file name is first parsed by a
 * temporary clsOVXML that shares this object's event log. The log therefore has to be set before
 * LoadStylesheet for failures to be recorded.
 */
#include "shared/datalib/clsOVXSLTemplate.h"

#include "shared/datalib/OVXMLLoad.h"
#include "shared/datalib/clsOVXML.h"

namespace ovdatlib {

using namespace platform::automation;

clsOVXSLTemplate::~clsOVXSLTemplate() {
    eventLog_.reset();
    template_.reset();
}

bool clsOVXSLTemplate::LoadStylesheet(Variant& vData) {
    // Declared outside the try so that the catch can reach the loader's document. While it is
    // still null, the event is logged with an empty node and so without parser details.
    std::shared_ptr<clsOVXML> loader;
    try {
        const bool fromDocument = vData.isObject();
        // A document gets a new template; text and files reuse the one held.
        if ((fromDocument || !template_) && !CreateXSLTemplate(template_)) {
            LogXMLEventToEventLog(eventLog_, std::nullopt, {}, "clsOVXSLTemplate.LoadStylesheet",
                                  "Could not create XSL Template.", -1);
            return false;
        }
        if (fromDocument) {
            ovxml::setStylesheet(template_, vData.toObject());
            return true;
        }
        loader = std::make_shared<clsOVXML>();
        loader->setClsEventLog(eventLog_);
        const ovxml::DOMOptions o = ovxml::stylesheetOptions(vData);
        // A load that returns false adds no event here and leaves the held template untouched.
        if (!loader->OVLoadXMLData(vData, o.async, o.freeThreaded, false, false, false, false)) return false;
        ovxml::setStylesheet(template_, loader->XMLDOMDocument());
        return true;
    } catch (...) {
        LogXMLEventToEventLog(eventLog_, currentError(),
                              loader ? ovxml::nodeOf(loader->XMLDOMDocument()) : platform::xml::Node(),
                              "clsOVXML.LoadStylesheet", {}, -1);
    }
    return false;
}

const MemberTable& clsOVXSLTemplate::memberTable() const {
    static const MemberTable table("clsOVXSLTemplate", {
                                                           getter<&clsOVXSLTemplate::XSLTemplate>("XSLTemplate"),
                                                           getter<&clsOVXSLTemplate::clsEventLog>("clsEventLog"),
                                                           setter<&clsOVXSLTemplate::setClsEventLog>("clsEventLog"),
                                                           method<&clsOVXSLTemplate::LoadStylesheet>("LoadStylesheet"),
                                                       });
    return table;
}

}  // namespace ovdatlib
