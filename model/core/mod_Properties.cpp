/*
 * Turns Property elements of an XML document into two parallel tables, one of property records and
 * one of typed arrays, both indexed by property id. The table loader sizes them from the last
 * element's id and hands each element to the routine that reads its definition, which in turn
 * calls the unit list and array readers. Errors within one element are logged and the loading goes
 * on with the next. When the caller asks for refused values, texts that do not fit their property
 * are held back and reported instead of converted.
 */
#include "model/core/mod_Properties.h"

#include "model/core/ModelEvents.h"
#include "model/core/RangeCheck.h"
#include "model/core/mod_Utility.h"
#include "model/core/mod_XML.h"
#include "platform/system/YieldHook.h"

namespace kv3dom {

using namespace platform::automation;
using platform::xml::Node;
using platform::xml::NodeList;

namespace {

[[noreturn]] void subscriptOutOfRange() { throw ComError(errors::SubscriptOutOfRange, "", "Subscript out of range"); }

// A child as a 32-bit number: missing gives 0; `strict` texts that are not numbers raise, others
// give 0.
int32_t longChild(const Node& node, const char* name, bool strict) {
    // A strict child is fetched as text so that toLong raises on something like "abc"; fetched as
    // a Long it would already have become 0. The two data type ids are read strictly, and such a
    // raise ends the reading of that element.
    const Variant v = GetChildValue(node, name, strict ? DataTypeString : DataTypeLong);
    return v.isEmpty() ? 0 : v.toLong();
}

bool booleanChild(const Node& node, const char* name) {
    const Variant v = GetChildValue(node, name, DataTypeBoolean);
    return !v.isEmpty() && v.toBoolean();
}

// The element's text in the data type of the array.
void setElement(tArray& a, std::size_t i, int32_t iDataType, const std::string& text) {
    const Variant v(text);
    switch (iDataType) {
    case DataTypeInteger: a.iInteger[i] = v.toInteger(); break;
    case DataTypeLong: a.iLong[i] = v.toLong(); break;
    // Val takes the leading number, so "12abc" gives 12 and a text without a number gives 0, where
    // the conversions of the other numeric types can raise.
    case DataTypeSingle: a.xSingle[i] = static_cast<float>(Val(text)); break;
    case DataTypeDouble: a.xDouble[i] = v.toDouble(); break;
    case DataTypeDate: a.dDate[i] = v.toDate(); break;
    case DataTypeString: a.sString[i] = text; break;
    case DataTypeByte: a.iByte[i] = v.toByte(); break;
    default: break;
    }
}

// Only the vector of the given type is sized and zeroed. This has to come before setElement, which
// indexes that vector without a bounds check.
void sizeTypedArray(tArray& a, int32_t iDataType, std::size_t n) {
    switch (iDataType) {
    case DataTypeInteger: a.iInteger.assign(n, 0); break;
    case DataTypeLong: a.iLong.assign(n, 0); break;
    case DataTypeSingle: a.xSingle.assign(n, 0.0f); break;
    case DataTypeDouble: a.xDouble.assign(n, 0.0); break;
    case DataTypeDate: a.dDate.assign(n, 0.0); break;
    case DataTypeString: a.sString.assign(n, std::string()); break;
    case DataTypeByte: a.iByte.assign(n, 0); break;
    default: break;
    }
}

}  // namespace

void LoadProperties(const std::optional<NodeList>& nodes, bool bLoadValues, std::vector<tProperty>& properties,
                    std::vector<tArray>& arrays, int32_t& iNumProperties, std::vector<RefusedValue>* refused) {
    if (!nodes) return;
    const int32_t length = nodes->length();
    int32_t n = 0;
    if (length > 0) {
        // The last element's id sets the size, so the list is expected to end with its highest id:
        // "12" gives records 0 to 12. A missing id counts as 0 and leaves one zero record, with no
        // element read.
        const auto lastId = nodes->item(length - 1).getAttribute("iID");
        n = RoundHalfEvenToLong(Val(lastId.value_or("")));
        if (n < 0 || n > kMaxPropertyId) subscriptOutOfRange();
    }
    iNumProperties = n;
    // One more than n, because ids serve directly as indices and n itself must be valid.
    properties.assign(static_cast<std::size_t>(n) + 1, tProperty{});
    arrays.assign(static_cast<std::size_t>(n) + 1, tArray{});
    // This counts positions, not ids: with a last id of 3 and five elements, only the first three
    // are read.
    for (int32_t i = 0; i < n && i < length; ++i) {
        const Node node = nodes->item(i);
        const Variant idText(node.getAttribute("iID").value_or(""));
        if (!IsNumeric(idText) || idText.text().empty()) continue;
        try {
            const int32_t id = idText.toLong();
            // Thrown inside the try, so a stray id costs only its own element, whereas a bad last
            // id above ends the whole load.
            if (id < 0 || id > n)
                throw ComError(
                    errors::SubscriptOutOfRange, "",
                    "Property id " + std::to_string(id) + " lies outside the table (0 to " + std::to_string(n) + ")");
            // A fresh text for each element keeps one refusal from being reported again under the
            // next id. The null pointer passed when there is no list also switches the fit test
            // off.
            std::optional<std::string> refusedText;
            DefinePropertyDetails(node, properties[static_cast<std::size_t>(id)], bLoadValues,
                                  arrays[static_cast<std::size_t>(id)], refused ? &refusedText : nullptr);
            if (refused && refusedText) refused->push_back({id, std::move(*refusedText)});
        } catch (...) {
            logEvent(currentError(), "DefinePropertyDetails");
        }
        platform::system::yieldEvents();
    }
}

void DefinePropertyDetails(const Node& node, tProperty& p, bool bLoadValues, tArray& a,
                           std::optional<std::string>* refused) {
    try {
        p.iDataType = longChild(node, "iDataType", true);
        p.iStoredDataType = longChild(node, "iStoredDataType", true);
        p.iStringID = longChild(node, "iStringID", false);
        p.bHasRange = booleanChild(node, "bHasRange");
        p.iLookupID = longChild(node, "iLookupID", false);
        if (p.bHasRange) {
            p.iRangeUnit = longChild(node, "iRangeUnit", false);
            // Limits are read in the stored type when there is one, so a property held as text but
            // stored as a number gets numeric limits.
            const int32_t rangeType = p.iStoredDataType != 0 ? p.iStoredDataType : p.iDataType;
            p.vMin = GetChildValue(node, "vMin", rangeType);
            p.vMax = GetChildValue(node, "vMax", rangeType);
        }
        p.bHasUnits = booleanChild(node, "bHasUnits");
        if (p.bHasUnits) {
            p.iUnit = longChild(node, "iUnit", false);
            p.iDefaultUnitMetric = longChild(node, "iDefaultUnitMetric", false);
            p.iDefaultUnitUSCS = longChild(node, "iDefaultUnitUSCS", false);
            const Variant list = GetChildValue(node, "iUnitList", DataTypeString);
            SetUnitList(p, list.isEmpty() ? std::string() : list.toString());
        }
        p.bIsArray = booleanChild(node, "bIsArray");
        if (p.bIsArray) {
            const auto elements = node.selectNodes("ArrayElement");
            std::optional<std::string> bad;
            // The search ends at the first element that does not fit, and only that text is
            // reported.
            if (bLoadValues && refused)
                for (const Node element : elements)
                    if (const std::string text = element.text(); !fileValueFits(p, text)) {
                        bad = text;
                        break;
                    }
            // One bad element holds back the whole array: "1", "x", "3" gives three zeros and
            // reports "x". GetArray still runs, because the sizes and caption ids are needed
            // either way.
            GetArray(a, elements, p.iDataType, bLoadValues && !bad);
            if (bad) *refused = std::move(bad);
        }
        if (bLoadValues && !p.bIsArray) {
            const Node value = node.selectSingleNode("vValue");
            // The fit test looks at p itself, so the types and the range must be filled in before
            // this point. A refused value leaves vValue as it was, which is Empty in a newly built
            // table.
            if (refused && value && !fileValueFits(p, value.text())) *refused = value.text();
            else p.vValue = GetChildValue(node, "vValue", p.iDataType);
        }
    } catch (...) {
        logEvent(currentError(), "DefinePropertyDetails");
    }
}

void SetUnitList(tProperty& p, const std::string& sList) {
    if (sList.empty()) return;
    // The ids are gathered in a local list and moved in at the end, so an entry that fails to
    // convert leaves the old unit list whole.
    std::vector<int32_t> units;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = sList.find(',', start);
        // Without a further comma the length is far larger than the rest, and substr then stops at
        // the end of the text: "7,2" gives 7 and then 2.
        units.push_back(Variant(sList.substr(start, comma - start)).toLong());
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    p.iUnitList = std::move(units);
}

void GetArray(tArray& a, const std::optional<NodeList>& elements, int32_t iDataType, bool bLoadValues) {
    if (!elements) return;
    try {
        const int32_t length = elements->length();
        a.iLowerBound = 0;
        a.iUpperBound = length - 1;
        a.iNumElements = length;
        // An empty list leaves bounds 0 and -1 with a count of 0, and the vectors keep what they
        // held.
        if (length == 0) return;
        const auto n = static_cast<std::size_t>(length);
        a.iStringID.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const Variant id(elements->item(static_cast<int32_t>(i)).getAttribute("iStringID").value_or(""));
            if (IsNumeric(id) && !id.text().empty()) a.iStringID[i] = id.toLong();
        }
        // Sizing comes before the bLoadValues test, so an array read without values still has its
        // full length in zeros.
        sizeTypedArray(a, iDataType, n);
        if (!bLoadValues) return;
        // The first text that raises ends the loop: "1", "x", "3" as Long gives 1, 0, 0.
        for (std::size_t i = 0; i < n; ++i) setElement(a, i, iDataType, elements->item(static_cast<int32_t>(i)).text());
    } catch (...) {
        logEvent(currentError(), "mod_XML.GetArray");
    }
}

void DimArray(int32_t n, tArray& a, int32_t iDataType) {
    if (n > 0) {
        a.iNumElements = n;
        a.iLowerBound = 0;
        a.iUpperBound = n - 1;
    } else {
        a.iNumElements = 0;
        // Both bounds are -1 here, while GetArray leaves an empty array with 0 and -1;
        // iNumElements is 0 in both cases and is the surer test for emptiness.
        a.iLowerBound = a.iUpperBound = -1;
    }
    const auto size = static_cast<std::size_t>(n > 0 ? n : 0);
    if (iDataType == DataTypeLong) a.iLong.assign(size, 0);
    if (iDataType == DataTypeSingle) a.xSingle.assign(size, 0.0f);
}

}  // namespace kv3dom
