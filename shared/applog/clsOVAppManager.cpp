/*
 * Keeps an event log in one XML document, held in memory and written out whole. Setting the path
 * loads the document; an add clones the template event, fills it, numbers it from iNextID, appends
 * it and saves, and a clear drops the logged events and saves. A path has to be set first: without
 * a document an add does nothing and a clear answers false. Both turn failures into a return value
 * instead of an exception.
 */
#include "shared/applog/clsOVAppManager.h"

#include "platform/automation/OleDate.h"
#include "platform/automation/Rounding.h"
#include "platform/system/SystemPath.h"
#include "shared/applog/mod_Utility.h"

namespace OVAppManager {

using namespace platform::automation;
using platform::xml::Node;

namespace {

constexpr int32_t kObjectNotSet = 91;
constexpr const char* kTemplatePath = "AppManager/EventLog/Event[@original='True']";
constexpr const char* kEventLogPath = "AppManager/EventLog";

}  // namespace

clsOVAppManager::~clsOVAppManager() {
    try {
        // After sAppDeskFile("") the document and loadedFrom_ remain but the paths differ, so
        // nothing is written. The try block matters because an exception must not leave a
        // destructor.
        if (document_ && !loadedFrom_.empty() && loadedFrom_ == sAppDeskFile_) save();
    } catch (...) {
        // The file stays as it was: saving replaces it whole or not at all.
    }
}

void clsOVAppManager::sAppDeskFile(const std::string& value) {
    sAppDeskFile_ = value;
    if (value.empty()) return;
    // Cleared before the load, so that a failed one leaves it empty and the destructor does not
    // write over that file.
    loadedFrom_.clear();
    document_ = CreateXMLDOM(false, false, false, true);
    if (document_ && document_->Load(platform::system::toSystemPath(value))) loadedFrom_ = value;
}

void clsOVAppManager::save() const { document_->save(platform::system::toSystemPath(sAppDeskFile_)); }

void clsOVAppManager::appendEvent(const std::optional<ErrObject>& error, const std::string& source,
                                  const std::string& description, int32_t type, int32_t number) {
    if (!document_) return;
    const auto& document = document_->document();
    const Node eventTemplate = document->selectSingleNode(kTemplatePath);
    if (!eventTemplate) return;
    Node copy = eventTemplate.cloneNode(true);
    // With the mark left on, EventLogClear would take the copy for a template and keep it.
    RemoveAttribute(copy, "original");

    std::string eventDescription = description, eventSource = source;
    if (error) {
        if (eventDescription.empty()) eventDescription = error->Description;
        if (eventSource.empty()) eventSource = error->Source;
        // Zero and below count as not given: with an error numbered 53, -3 becomes 53 while 5
        // stays.
        if (number <= 0) number = error->Number;
    }
    // Texts go in as the file can hold them, so that one odd message never makes it unreadable.
    SetChildText(copy, "sDescription", eventDescription);
    SetChildText(copy, "sSource", eventSource);
    SetChildText(copy, "iNumber", std::to_string(number));
    SetChildText(copy, "dDate", DateText(Now()));
    // Only -1 selects the default of 48; a type of 0 is written as 0.
    SetChildText(copy, "iType", std::to_string(type == -1 ? 48 : type));

    Node eventLog = document->selectSingleNode(kEventLogPath);
    std::string nextId;
    GetAttributeText(eventLog, "iNextID", nextId);
    // Takes the leading number: "12abc" gives iID 12 and iNextID 13. A missing iNextID reads as 0
    // and is not created below, so each event then gets 0. The sum is 64-bit because adding 1 to
    // the largest int32_t would overflow.
    const int32_t n = RoundHalfEvenToLong(Val(nextId));
    SetAttributeText(copy, "iID", std::to_string(n), false);
    SetAttributeText(eventLog, "iNextID", std::to_string(static_cast<int64_t>(n) + 1), false);

    // The copy joins the document only once filled, so a failure while setting its texts leaves no
    // partial event.
    eventLog.appendChild(copy);
    save();
}

std::string clsOVAppManager::EventLogAdd(const std::optional<ErrObject>& ao_ErrObject, const std::string& as_Source,
                                         const std::string& as_Description, int32_t ai_Type, int32_t ai_Number) {
    try {
        appendEvent(ao_ErrObject, as_Source, as_Description, ai_Type, ai_Number);
    } catch (...) {
        // Silent: what changed in the document reaches the file with the next save.
    }
    return {};
}

bool clsOVAppManager::EventLogClear() {
    try {
        Node eventLog = document_ ? document_->document()->selectSingleNode(kEventLogPath) : Node();
        if (!eventLog) throw ComError(kObjectNotSet, {}, "The application log has no AppManager/EventLog element");
        std::string ignored;
        for (Node child = eventLog.lastChild(); child;) {
            // Fetched before the removal, which cuts the child off from its siblings.
            const Node previous = child.previousSibling();
            // Text nodes have no attributes and answer missing too, so white space between events
            // goes as well; a child whose check fails is kept.
            if (GetAttributeText(child, "original", ignored) == kXmlMissing) eventLog.removeChild(child);
            child = previous;
        }
        SetAttributeText(eventLog, "iNextID", "1", false);
        save();
        return true;
    } catch (...) {
        // The failed clear is itself logged, its description taken from the error; without a
        // template event this adds nothing.
        EventLogAdd(ovevent::currentErrObject(), "EventLogClear", "", 48, 0);
        return false;
    }
}

std::string clsOVAppManager::EventLogAddValue(std::optional<Variant> ao_ErrObject, std::optional<std::string> as_Source,
                                              std::optional<std::string> as_Description, std::optional<int32_t> ai_Type,
                                              std::optional<int32_t> ai_Number) {
    std::optional<ErrObject> error;
    try {
        error = ovevent::errObjectFrom(ao_ErrObject.value_or(Variant()));
    } catch (const ComError&) {
        return {};  // not an error object: the add fails silently like any other failure
    }
    return EventLogAdd(error, as_Source.value_or(""), as_Description.value_or(""), ai_Type.value_or(-1),
                       ai_Number.value_or(0));
}

const MemberTable& clsOVAppManager::memberTable() const {
    using C = clsOVAppManager;
    // Built on the first call and shared by all objects. Late-bound EventLogAdd goes to
    // EventLogAddValue, which supplies the defaults, and the cast picks the setter of the two
    // sAppDeskFile overloads.
    static const MemberTable table(
        "clsOVAppManager", {
                               letter<static_cast<void (C::*)(const std::string&)>(&C::sAppDeskFile)>("sAppDeskFile"),
                               getter<&C::XMLDOMAppManagerValue>("XMLDOMAppManager"),
                               method<&C::EventLogAddValue>("EventLogAdd"),
                               method<&C::EventLogClear>("EventLogClear"),
                           });
    return table;
}

}  // namespace OVAppManager
