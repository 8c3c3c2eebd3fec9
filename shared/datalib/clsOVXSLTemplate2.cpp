/*
 * Loads an XSLT stylesheet into a newly created template and reports failures through the
 * application manager. A document object is given to the template directly; text or a file name
 * goes through a temporary clsOVXML2 that gets the same manager. The manager must be set before
 * LoadStylesheet, since logging without one does nothing.
 */
#include "shared/datalib/clsOVXSLTemplate2.h"

#include "shared/datalib/OVXMLLoad.h"
#include "shared/datalib/clsOVXML2.h"

namespace ovdatlib {

using namespace platform::automation;

clsOVXSLTemplate2::~clsOVXSLTemplate2() {
    appManager_.reset();
    template_.reset();
}

bool clsOVXSLTemplate2::LoadStylesheet(Variant& vData) {
    static const std::string source = "clsOVXSLTemplate2.LoadStylesheet";
    // This replaces the held template before the input is looked at, so a load that fails later
    // leaves a new template without a stylesheet, not the earlier one.
    if (!CreateXSLTemplate(template_)) {
        LogXMLEventToAppManager(appManager_, std::nullopt, {}, source, "Could not create XSL Template.", -1);
        return false;
    }
    std::shared_ptr<clsOVXML2> loader;
    try {
        if (vData.isObject()) {
            ovxml::setStylesheet(template_, vData.toObject());
            return true;
        }
        loader = std::make_shared<clsOVXML2>();
        loader->setClsOVAppManager(appManager_);
        const ovxml::DOMOptions o = ovxml::stylesheetOptions(vData);
        if (!loader->OVLoadXMLData(vData, o.async, o.freeThreaded, false, false, false, false)) return false;
        ovxml::setStylesheet(template_, loader->XMLDOMDocument());
        return true;
    } catch (...) {
        // A loader that already exists supplies its document, whose parse error then describes the
        // failure.
        LogXMLEventToAppManager(appManager_, currentError(),
                                loader ? ovxml::nodeOf(loader->XMLDOMDocument()) : platform::xml::Node(), source, {},
                                -1);
    }
    return false;
}

const MemberTable& clsOVXSLTemplate2::memberTable() const {
    static const MemberTable table("clsOVXSLTemplate2",
                                   {
                                       getter<&clsOVXSLTemplate2::XSLTemplate>("XSLTemplate"),
                                       setter<&clsOVXSLTemplate2::setClsOVAppManager>("clsOVAppManager"),
                                       method<&clsOVXSLTemplate2::LoadStylesheet>("LoadStylesheet"),
                                   });
    return table;
}

}  // namespace ovdatlib
