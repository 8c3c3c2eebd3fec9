#pragma once
// The mix project template: the readable table of data/mix (one row per property) and the
// project XML built from it, which the build packs into the installed Default.xml and the tests
// check against.
#include <cstdint>
#include <string>
#include <vector>

namespace ovvantodom {

struct TemplateProperty {
    int32_t id = 0;
    std::string sName;
    bool bIsArray = false;
    // The children's texts; an empty one leaves that child out.
    std::string iUnit, iUnitDefaultMetric, iUnitDefaultUSCS, iStringID, iNumSigDigits;
    std::vector<std::string> values;  // the ArrayElement texts, or the one vValue of a scalar
};

// Reads the table; raises std::runtime_error for a malformed file.
std::vector<TemplateProperty> readTemplateTable(const std::string& path);

// The project XML of the template: root Project, one Property element per row.
std::string templateXml(const std::vector<TemplateProperty>& properties);

}  // namespace ovvantodom
