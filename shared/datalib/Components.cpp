// The creatable classes of ovdatlib, registered under the classes root by the build and by the
// registration tool.
#include "platform/automation/Component.h"
#include "shared/datalib/clsDBFunctions.h"
#include "shared/datalib/clsOVXML.h"
#include "shared/datalib/clsOVXML2.h"
#include "shared/datalib/clsOVXMLFunctions.h"
#include "shared/datalib/clsOVXSLTemplate.h"
#include "shared/datalib/clsOVXSLTemplate2.h"
#include "shared/datalib/clsXMLFunctions.h"

using platform::automation::createObject;

// Pairs the text names of seven classes with functions that create them, so that a class can be
// made by a caller that knows it by name alone. An entry holds the name, a null second field, a
// description and the address of a createObject instantiation for its class, which is why the
// header of each class is included above. A changed name no longer matches callers that create the
// class by the old one.
OV_COMPONENT_CLASSES({"projOVDataLibrary.clsXMLFunctions", nullptr, "XML functions and object mapping",
                      &createObject<ovdatlib::clsXMLFunctions>},
                     {"projOVDataLibrary.clsDBFunctions", nullptr, "Database services",
                      &createObject<ovdatlib::clsDBFunctions>},
                     {"projOVDataLibrary.clsOVXML", nullptr, "XML document", &createObject<ovdatlib::clsOVXML>},
                     {"projOVDataLibrary.clsOVXML2", nullptr, "XML document (application manager log)",
                      &createObject<ovdatlib::clsOVXML2>},
                     {"projOVDataLibrary.clsOVXMLFunctions", nullptr, "XML attribute and logging functions",
                      &createObject<ovdatlib::clsOVXMLFunctions>},
                     {"projOVDataLibrary.clsOVXSLTemplate", nullptr, "XSL template",
                      &createObject<ovdatlib::clsOVXSLTemplate>},
                     {"projOVDataLibrary.clsOVXSLTemplate2", nullptr, "XSL template (application manager log)",
                      &createObject<ovdatlib::clsOVXSLTemplate2>})
