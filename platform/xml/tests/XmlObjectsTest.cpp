// The parser classes by ProgID: in-process, and from the registry like an installed component.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/ObjectFactory.h"
#include "platform/xml/XmlObjects.h"
#include "platform/xml/tests/TestSupport.h"

namespace platform::xml {
namespace {

using automation::CallKind;

TEST(XmlObjects, EveryProgIdCreatesItsClass) {
    registerXmlClasses();
    for (std::string_view progId : xmlClassProgIds()) {
        auto object = automation::tryCreateObject(progId);
        ASSERT_TRUE(object) << progId;
        // The ProgID text alone decides which class is expected. The factory returns a common base
        // pointer, so the dynamic cast proves the real type and gives null for a wrong one.
        const bool isTemplate = progId.find("XSLTemplate") != std::string_view::npos;
        if (isTemplate) {
            auto templ = std::dynamic_pointer_cast<XSLTemplateObject>(object);
            ASSERT_TRUE(templ) << progId;
            EXPECT_TRUE(templ->xslTemplate());
        } else {
            auto document = std::dynamic_pointer_cast<DOMDocumentObject>(object);
            ASSERT_TRUE(document) << progId;
            // The flag has to agree with the name in both directions: a ProgID containing
            // "FreeThreaded" must give true, and a plain document ProgID must give false.
            EXPECT_EQ(document->freeThreaded(), progId.find("FreeThreaded") != std::string_view::npos) << progId;
        }
        for (std::string_view id : xmlClassProgIds()) automation::unregisterClass(id);
    }
    // Pins the size of the list, so adding or dropping a ProgID has to be done here as well.
    EXPECT_EQ(xmlClassProgIds().size(), 11u);
}

TEST(XmlObjects, DocumentMembersAreReachedByName) {
    registerXmlClasses();
    auto object = automation::createObject("MSXML2.DOMDocument.4.0");
    // Each option is set to false and then to true, so a getter that returned a fixed value would
    // fail one of the two checks. The loop leaves all four options on, and the steps below depend
    // on that for preserveWhiteSpace.
    for (const char* option : {"async", "validateOnParse", "resolveExternals", "preserveWhiteSpace"}) {
        object->invoke(option, CallKind::PropertyLet, {false});
        EXPECT_FALSE(object->invoke(option, CallKind::PropertyGet).toBoolean()) << option;
        object->invoke(option, CallKind::PropertyLet, {true});
        EXPECT_TRUE(object->invoke(option, CallKind::PropertyGet).toBoolean()) << option;
    }
    EXPECT_TRUE(object->invoke("loadXML", CallKind::Method, {"<a> <b/> </a>"}).toBoolean());
    // Both blanks around <b/> survive because preserveWhiteSpace is still true from the loop. The
    // closing newline was not in the input; it comes from the xml property.
    EXPECT_EQ(object->invoke("xml", CallKind::PropertyGet).toString(), "<a> <b/> </a>\n");
    // Goes past the by-name interface to the document underneath, to show that the option set by
    // name arrived there.
    auto document = std::dynamic_pointer_cast<DOMDocumentObject>(object)->document();
    EXPECT_TRUE(document->preserveWhiteSpace());

    const auto path = testing::tempDir() / "saved.xml";
    object->invoke("save", CallKind::Method, {path.string()});
    EXPECT_TRUE(object->invoke("Load", CallKind::Method, {path.string()}).toBoolean());
    // saved.xml is a regular file by now, so a path that treats it as a folder cannot be opened.
    // The failure must surface as ComError, the error type of the automation layer.
    EXPECT_THROW(object->invoke("save", CallKind::Method, {(path / "not a folder" / "x").string()}),
                 automation::ComError);
    // Registrations outlive a test within the process. Left in place, they could answer the
    // lookups that the next test expects to fail.
    for (std::string_view id : xmlClassProgIds()) automation::unregisterClass(id);
}

TEST(XmlObjects, TheLibraryRegistersLikeAnInstalledComponent) {
    const auto dir = testing::tempDir();
    // tryCreateObject is given no store, so the same two folders go into the environment as well.
    // Both routes must name the same folders, or the lookup would miss what registerComponent
    // wrote.
    registry::Locations locations;
    locations.userDir = dir / "user";
    locations.machineDir = dir / "machine";
    ::setenv("OV_REGISTRY_DIR", locations.userDir.c_str(), 1);
    ::setenv("OV_MACHINE_REGISTRY_DIR", locations.machineDir.c_str(), 1);
    locations.writeMachineInstall = true;
    registry::Store store(locations);
    const auto classes = automation::registerComponent(OV_XML_LIBRARY, store);
    EXPECT_EQ(classes.size(), xmlClassProgIds().size());

    // The creators' fallback chains: the first ProgID that the factory creates wins.
    auto document = automation::tryCreateObject("MSXML2.FreeThreadedDOMDocument");
    ASSERT_TRUE(std::dynamic_pointer_cast<DOMDocumentObject>(document));
    EXPECT_TRUE(std::dynamic_pointer_cast<DOMDocumentObject>(document)->freeThreaded());
    EXPECT_TRUE(std::dynamic_pointer_cast<XSLTemplateObject>(automation::tryCreateObject("MSXML2.XSLTemplate.3.0")));
    // A ProgID that is not registered gives an empty result and no exception, which lets a caller
    // go on to the next name in its chain.
    EXPECT_FALSE(automation::tryCreateObject("MSXML2.DOMDocument.6.0"));

    automation::unregisterComponent(OV_XML_LIBRARY, store);
    EXPECT_FALSE(automation::tryCreateObject("MSXML2.DOMDocument.4.0"));
    ::unsetenv("OV_REGISTRY_DIR");
    ::unsetenv("OV_MACHINE_REGISTRY_DIR");
}

}  // namespace
}  // namespace platform::xml
