// The creatable classes of ovutillib, registered under the classes root by the build and by
// the registration tool.
#include "platform/automation/Component.h"
#include "shared/utility/clsOVFileLibrary.h"
#include "shared/utility/clsOVRegistry.h"
#include "shared/utility/clsOVzlib.h"
#include "shared/utility/clsMsgBoxServer.h"
#include "shared/utility/clsOVSubclass.h"
#include "shared/utility/clsOVWindowLibrary.h"
#include "shared/utility/UnitConversion.h"
#include "shared/utility/clsOVFileDialog.h"
#include "shared/utility/clsOVMRU.h"
#include "shared/utility/clsOVMenu.h"
#include "shared/utility/clsOVTooltip.h"
#include "shared/utility/clsOVTrackMouse.h"
#include "shared/utility/clsScrollbar.h"

using platform::automation::createObject;

// Each row pairs a dotted name and a short description with a pointer to the createObject
// instantiation for one C++ class. The name is plain text that the compiler does not compare with
// the template argument: a row that names clsOVMenu but points at
// createObject<ovutillib::clsOVMRU> still builds, and the name then stands for the wrong class.
// The part before the dot is projOVUtilityLibrary in all rows although the classes live in
// ovutillib, so neither follows from the other. A new class needs its header included above as
// well as a row here, because the template argument must be declared.
OV_COMPONENT_CLASSES(
    {"projOVUtilityLibrary.clsOVFileLibrary", nullptr, "File and path services and the object factory",
     &createObject<ovutillib::clsOVFileLibrary>},
    {"projOVUtilityLibrary.clsOVzlib", nullptr, "Compression object", &createObject<ovutillib::clsOVzlib>},
    {"projOVUtilityLibrary.clsOVRegistry", nullptr, "Registry key object", &createObject<ovutillib::clsOVRegistry>},
    {"projOVUtilityLibrary.clsOVSubclass", nullptr, "Window subclassing", &createObject<ovutillib::clsOVSubclass>},
    {"projOVUtilityLibrary.clsOVWindowLibrary", nullptr, "Window library",
     &createObject<ovutillib::clsOVWindowLibrary>},
    {"projOVUtilityLibrary.clsMsgBoxServer", nullptr, "Message box with remembered answers",
     &createObject<ovutillib::clsMsgBoxServer>},
    {"projOVUtilityLibrary.clsOVMRU", nullptr, "Recent-file list", &createObject<ovutillib::clsOVMRU>},
    {"projOVUtilityLibrary.clsOVFileDialog", nullptr, "File dialogs", &createObject<ovutillib::clsOVFileDialog>},
    {"projOVUtilityLibrary.clsOVMenu", nullptr, "Pop-up menu", &createObject<ovutillib::clsOVMenu>},
    {"projOVUtilityLibrary.UnitConversion", nullptr, "Unit conversion", &createObject<ovutillib::UnitConversion>},
    {"projOVUtilityLibrary.clsOVTooltip", nullptr, "Tooltip", &createObject<ovutillib::clsOVTooltip>},
    {"projOVUtilityLibrary.clsOVTrackMouse", nullptr, "Mouse tracking", &createObject<ovutillib::clsOVTrackMouse>},
    {"projOVUtilityLibrary.clsScrollbar", nullptr, "Scroll bars", &createObject<ovutillib::clsScrollbar>})
