#pragma once
// Reading and writing the mix document model's compressed XML files (project files, the
// template, definitions and language files) in the suite's container, through a staging copy
// in the process's private staging folder of the local data folder (its name + "1") that exists
// only while a routine runs.
#include <string>

#include "shared/datalib/clsOVXML2.h"

namespace ovvantodom {

class ApplicationServices;

// The staging copy of a path: the process's staging folder in the local data folder + the path's
// file name + "1". Raises 75 when that folder cannot be made.
std::string stagingFile(const ApplicationServices& app, const std::string& sFile);

// Writes the holder's document to sFile. The previous file is replaced only once the new one is
// complete. True when sFile then exists with a length above 0; False without an event when zlib
// fails; any other failure logs "Error opening file: " + sFile ("mo_XML.SaveXMLCompressed").
bool SaveXMLCompressed(const ApplicationServices& app, ovdatlib::clsOVXML2& holder, const std::string& sFile);

// Reads sFile into the holder (default parser flags); the load's result. False without an event
// when the stream does not unpack; a missing, short, damaged or oversized file logs "Error
// opening file: " + sFile ("mo_XML.OpenXMLCompressed").
bool OpenXMLCompressed(const ApplicationServices& app, ovdatlib::clsOVXML2& holder, const std::string& sFile);

}  // namespace ovvantodom
