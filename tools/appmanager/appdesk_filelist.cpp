// appdesk_filelist: writes the file checker's list into the installed appdesk.xml from what the
// build made: for each file its name, the path macro of its folder, its version (the build's
// version block), the date it was built, read-only False, and the classes it serves, a
// control library's classes flagged as controls.
//
//   appdesk_filelist <output.xml> <template.xml> <file>|<macro>|<kind>...
//
// kind: "library" (its classes are listed), "control" (listed as controls), "program" (no
// classes: a program's class is served out of process and has no in-process server to find).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/automation/ComponentRegistration.h"
#include "platform/automation/Variant.h"
#include "platform/system/DirectoryListing.h"
#include "platform/system/FileVersion.h"
#include "platform/xml/Document.h"

namespace {

using platform::xml::Document;
using platform::xml::Node;

// Gives an element such as sPath with ObjectType "Property", its DataType and the value as text,
// appended behind the earlier children of the parent.
Node property(Document& doc, Node parent, const std::string& name, const std::string& type, const std::string& value) {
    Node element = doc.createElement(name);
    element.setAttribute("ObjectType", "Property");
    element.setAttribute("DataType", type);
    element.setText(value);
    parent.appendChild(element);
    return element;
}

// Describes one class as a call with four arguments. The checker later writes its result into
// sStatus and raises if that element is missing, so it is created here although it is still empty.
void defineObject(Document& doc, Node parent, int index, const std::string& progId, bool control) {
    Node method = doc.createElement("DefineObject");
    method.setAttribute("ObjectType", "Method");
    const std::pair<const char*, std::string> args[] = {{"iIndex", std::to_string(index)},
                                                        {"sObjectName", progId},
                                                        {"sStatus", ""},
                                                        {"bControl", control ? "True" : "False"}};
    for (const auto& [name, value] : args) {
        Node arg = doc.createElement(name);
        arg.setText(value);
        method.appendChild(arg);
    }
    parent.appendChild(method);
}

// The time of day is cut off because the checker compares the listed date with the date part of
// the file found. A missing file raises, which ends the run in main.
std::string builtDate(const std::string& path) {
    const auto entries = platform::system::listFolder(path);
    if (entries.empty()) throw std::runtime_error(path + " does not exist");
    return platform::automation::DateText(
        platform::automation::DatePart(platform::automation::FromCivil(entries.front().modifiedLocal)));
}

}  // namespace

// Fills the template in memory and saves it once at the end, so a bad entry or a missing file
// leaves the output unwritten. Returns 2 for wrong usage, 1 for a failure and 0 for success.
int main(int argc, char** argv) {
    // Entries are optional: with only the two paths the template is saved with its list as it
    // stands.
    if (argc < 3) {
        std::fprintf(stderr, "usage: appdesk_filelist <output.xml> <template.xml> <file>|<macro>|<kind>...\n");
        return 2;
    }
    try {
        auto doc = Document::create();
        if (!doc->Load(argv[2])) throw std::runtime_error(std::string("cannot read ") + argv[2]);
        Node list = doc->selectSingleNode("Application/FileChecker/colFiles");
        if (!list) throw std::runtime_error("the template has no Application/FileChecker/colFiles");
        for (int i = 3; i < argc; ++i) {
            const std::string entry = argv[i];
            const auto bar1 = entry.find('|');
            // Without a first bar, bar1 + 1 wraps to 0 and the search is still valid; the next
            // line then rejects the entry. For "/b/lib/libx.so|@OShared|library" the bars are at
            // 14 and 23, so the macro is the 8 characters from 15 and the kind starts at 24.
            const auto bar2 = entry.find('|', bar1 + 1);
            if (bar1 == std::string::npos || bar2 == std::string::npos) throw std::runtime_error("bad entry " + entry);
            const std::string path = entry.substr(0, bar1);
            const std::string macro = entry.substr(bar1 + 1, bar2 - bar1 - 1);
            const std::string kind = entry.substr(bar2 + 1);
            std::vector<std::string> classes;
            if (kind != "program")
                for (const auto& c : platform::automation::componentClasses(path)) classes.push_back(c.progId);
            // A file without a version block is listed with an empty version.
            const auto version = platform::system::readFileVersion(path);

            Node file = doc->createElement("clsFile");
            file.setAttribute("ObjectType", "CollectionItem");
            list.appendChild(file);
            // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole text is the
            // name.
            property(*doc, file, "sFileName", "String", path.substr(path.find_last_of('/') + 1));
            property(*doc, file, "sPath", "String", macro);
            property(*doc, file, "sVersion", "String", version ? version->text() : "");
            property(*doc, file, "dDate", "Date", builtDate(path));
            property(*doc, file, "bReadOnly", "Boolean", "False");
            // From here on come mostly starting values for what a check finds. They must exist
            // even when empty: the write-back sets the text of existing elements and stops at the
            // first one it cannot find.
            property(*doc, file, "sInstalledLocation", "String", "");
            property(*doc, file, "bCorrectLocation", "Boolean", "False");
            property(*doc, file, "sVersionFound", "String", "");
            // Day zero of automation dates, that is, no date found yet.
            property(*doc, file, "dDateFound", "Date", "12/30/1899");
            property(*doc, file, "bReadOnlyFound", "Boolean", "False");
            property(*doc, file, "sStatus", "String", "");
            property(*doc, file, "sRegistration", "String", "");
            // Must equal the number of DefineObject elements below, since the checker takes a file
            // with 0 here as one without classes.
            property(*doc, file, "iNumObjects", "Long", std::to_string(classes.size()));
            // The position in this loop becomes iIndex and also the order of the elements, by
            // which the write-back assigns the statuses.
            for (std::size_t c = 0; c < classes.size(); ++c)
                defineObject(*doc, file, static_cast<int>(c), classes[c], kind == "control");
        }
        doc->save(argv[1]);
    } catch (const std::exception& e) {
        // Failures raised above arrive here, and the result 1 lets a build stop on them.
        std::fprintf(stderr, "appdesk_filelist: %s\n", e.what());
        return 1;
    }
    return 0;
}
