/*
 * Fake automation objects that let tests run the engine's exports without a real project. The
 * project hands out its application as Parent, and the application supplies the folder, so a
 * folder lookup passes through both. Each call leaves its thread id, and events are stored for the
 * test to inspect.
 */
#include "mix/engine/tests/FakeProject.h"

#include "platform/automation/ComError.h"
#include "testsupport/TestSupport.h"

namespace orf_vanto::testing_support {

using namespace platform::automation;

// The table is a function-local static, built at the first call and shared by all instances.
const MemberTable& FakeApplication::memberTable() const {
    static const MemberTable table("Application",
                                   {
                                       getter<&FakeApplication::GetsLocalAppDataPath>("sLocalAppDataPath", 0x68030005),
                                   });
    return table;
}

std::string FakeApplication::GetsLocalAppDataPath() {
    // Recorded before the possible throw, so a failing call can be checked as well.
    threads.push_back(std::this_thread::get_id());
    if (fails) throw ComError(5, "Application", "no folder");
    return folder;
}

const MemberTable& FakeProject::memberTable() const {
    static const MemberTable table("Project", {
                                                  getter<&FakeProject::GetParent>("Parent", 0x68030003),
                                                  method<&FakeProject::AddEventTech>("AddEventTech", 0x60030017),
                                              });
    return table;
}

Variant FakeProject::GetParent() {
    // Counted ahead of the failure test, so refused calls are included.
    ++parentCalls;
    threads.push_back(std::this_thread::get_id());
    if (parentFails) throw ComError(5, "Project", "no parent");
    return Variant(std::static_pointer_cast<Dispatch>(application));
}

bool FakeProject::AddEventTech(Variant sDescription, Variant sSource, Variant iNumber, Variant iType) {
    threads.push_back(std::this_thread::get_id());
    events.push_back(Event{sDescription.toString(), sSource.toString(), iNumber.toLong(), iType.toLong()});
    return true;
}

// The application gets the same fresh folder that the test keeps, so both look in one place for
// the reports.
CallerArrays::CallerArrays() : folder(fresh_folder()) { project.project->application->folder = folder; }

// Short, so that the debug files' names fit the engine's 128 characters of folder and name
// wherever the tree is checked out (a deep build folder cut the name and the file failed to open).
std::string fresh_folder() { return ovtest::shortFolder("vanto").string() + "/"; }

}  // namespace orf_vanto::testing_support
