// The event log file appdesk.xml: loading, saving, clearing, the text forms of its fields, and
// files that are missing, damaged or lack parts of their event template.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/automation/OleDate.h"
#include "platform/xml/Document.h"
#include "platform/xml/XmlObjects.h"
#include "platform/system/tests/InterruptedSave.h"
#include "shared/eventlog/tests/TestSupport.h"
#include "shared/eventlog/clsEventLog.h"
#include "shared/eventlog/mod_Utility.h"

namespace ovevent {
namespace {

using platform::automation::DateSerial;
using platform::automation::TimeSerial;
using platform::automation::Variant;

// Drives the log object against XML files in a temporary folder and checks what reaches memory and
// what reaches disk. A typical test puts a fixture or hand-written bytes in place, loads or saves
// through a clsEventLog, then reads the file back as raw text, as a parsed document or through a
// second log. The first clsEvent in colEvents is a template, so counts taken from a file leave it
// out. Failures show up twice: as a False result and, in many cases, as an extra event whose
// source names the step that failed. The helpers here count events in a file, fetch one by its
// 1-based position and count those from one source.
class EventLogFile : public testing::TempFolderTest {
protected:
    // The events of colEvents in a file, the template not counted.
    static int savedEventCount(const std::string& file) {
        // Reads the file anew through the parser, so the count comes from what was written and not
        // from a log in memory. A file with just the template gives 1 - 1 = 0, and a colEvents
        // without even a template gives -1.
        auto document = platform::xml::Document::create();
        EXPECT_TRUE(document->Load(file));
        return document->selectNodes("//colEvents/*").length() - 1;
    }
    static std::shared_ptr<clsEvent> event(clsEventLog& log, int32_t index) { return log.colEvents()->Item(index); }
    static int countFrom(const clsEventLog& log, const std::string& source) {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of events whose source matches
        // exactly, letter case included.
        for (const auto& e : *log.colEvents()) n += e->sSource() == source;
        return n;
    }
};

// Saving and clearing a log of some megabytes killed half-way: the file stays as it was, and the
// next save or clear leaves no temporary file. Under a file-size limit the save fails with its
// event and the program lives on.
TEST_F(EventLogFile, InterruptedSavesAndClearsLeaveNothingBehind) {
    const std::string file = copyFixture("appdesk.xml");
    clsEventLog log;
    // 8000 events with 400 characters each make at least 3,200,000 bytes of descriptions. The size
    // gives the kill time to land during the save, and it also puts the file well past the size
    // limit used further down.
    const std::string description(400, 'd');
    for (int i = 0; i < 8000; ++i) log.AddEvent(std::nullopt, "Source" + std::to_string(i), description, 48);
    const std::string before = read(file);

    bool caught = false;
    // An attempt whose save finished before the kill wrote the file: each attempt starts again
    // from the old file, so the one that is caught is measured against it.
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        ovtest::writeFile(file, before);
        // False as the first argument writes every event whatever its saved mark says, so each
        // attempt has the full amount of text to write.
        caught = ovtest::killDuringSave(file, [&] { log.SaveEvents(false, file); });
    }
    ASSERT_TRUE(caught) << "the kill never landed during the save";
    EXPECT_EQ(read(file), before);
    // The same log now saves undisturbed. The file held no events before, so a count of exactly
    // 8000 below shows that nothing of the killed attempts was left in it.
    ASSERT_TRUE(log.SaveEvents(false, file));
    EXPECT_TRUE(ovtest::replacementsOf(file).empty());
    EXPECT_EQ(savedEventCount(file), 8000);
    // Kept as the second reference: from here on the file is either this full text or a cleared
    // one.
    const std::string saved = read(file);

    caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt)
        caught = ovtest::killDuringSave(file, [&] {
            // A fresh log, with nothing loaded, is enough to clear a file, because the path is
            // given and the template comes from the file itself.
            clsEventLog other;
            other.ClearLogFile(file);
        });
    // Clearing writes only the template, which can be done before the kill lands; the file is
    // whole either way.
    const std::string now = read(file);
    // The count is taken only when the text differs from the full save. A half-written file would
    // fail here, either on the load inside the count or on a count other than 0.
    EXPECT_TRUE(now == saved || savedEventCount(file) == 0);
    clsEventLog clearing;
    ASSERT_TRUE(clearing.ClearLogFile(file));
    EXPECT_EQ(savedEventCount(file), 0);
    EXPECT_TRUE(ovtest::replacementsOf(file).empty());

    // 1 << 20 is 1,048,576 bytes, about a third of what the descriptions alone need, so the save
    // must run into the limit. The lambda's result tells the cases apart: 1 for a save that
    // claimed success, 2 for a wrong number of events, 3 for an event without the expected reason,
    // and a negative result for a process that ended.
    const int result = ovtest::runUnderFileSizeLimit(1 << 20, [&] {
        const int before = log.colEvents()->Count();
        if (log.SaveEvents(false, file)) return 1;
        if (log.colEvents()->Count() != before + 1) return 2;
        // Positions start at 1, so the failure event, added last, sits at the old count plus one.
        const auto event = log.colEvents()->Item(before + 1);
        return event->sDescription().find("File too large") != std::string::npos ? 0 : 3;
    });
    EXPECT_EQ(result, 0) << (result < 0 ? "the save ended the process" : "no failure with its event");
    // The file was cleared before the limited save, so it must still hold the template alone: a
    // save that fails must not replace it.
    EXPECT_EQ(savedEventCount(file), 0);
    EXPECT_TRUE(ovtest::replacementsOf(file).empty());
}

// An event text made of entities that would expand to 900 million characters: the file is
// refused as it is parsed, quickly, and the log says why.
TEST_F(EventLogFile, AnEntityBombIsRefusedWithItsEvent) {
    const std::string file =
        write("appdesk.xml", ovtest::readFile(ovtest::sourcePath("platform/xml/tests/fixtures/entity_expansion.xml")));
    // The steady clock is used because it never jumps when the system time is set. One second is
    // generous for a refusal, but far too short for building the expanded text.
    const auto start = std::chrono::steady_clock::now();
    clsEventLog log;
    EXPECT_FALSE(log.LoadEvents(file));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    // The refusal leaves exactly one event, the one that explains it, and nothing of the file's
    // own content.
    ASSERT_EQ(log.colEvents()->Count(), 1);
    EXPECT_NE(log.colEvents()->Item(1)->sDescription().find("entities would expand"), std::string::npos)
        << log.colEvents()->Item(1)->sDescription();
}

TEST_F(EventLogFile, TemplateOnlyLoadsNothing) {
    clsEventLog log;
    EXPECT_TRUE(log.LoadEvents(copyFixture("appdesk.xml")));
    EXPECT_EQ(log.colEvents()->Count(), 0);
    // A finished load moves the index to one past the last event, here 0 + 1, so that whatever is
    // added next counts as new.
    EXPECT_EQ(log.iNewEventIndex(), 1);
    EXPECT_EQ(log.sFile(), "");  // loading does not set the file
    EXPECT_TRUE(log.bClear());
    EXPECT_FALSE(log.bChanged());
}

// The event added first takes EVT1, so the two in the file become EVT2 and EVT3. The sink is
// connected after that first event, which means any count above 0 comes from the load. An event
// read from the file is marked as saved, which keeps a later append from writing it a second time.
TEST_F(EventLogFile, LoadsEventsByElementNameWithoutEventAdded) {
    clsEventLog log;
    log.AddEvent(std::nullopt, "Before");
    int raised = 0;
    auto sink = log.colEvents()->EventAdded.connect([&](const std::string&) { ++raised; });
    EXPECT_TRUE(log.LoadEvents(copyFixture("appdesk_events.xml")));
    EXPECT_EQ(raised, 0);
    ASSERT_EQ(log.colEvents()->Count(), 3);
    EXPECT_EQ(log.iNewEventIndex(), 4);  // loaded events appended after the one there

    auto first = event(log, 2);
    EXPECT_EQ(first->sKey(), "EVT2");
    EXPECT_DOUBLE_EQ(first->dDate(), DateSerial(2026, 12, 19) + TimeSerial(16, 5, 0));
    EXPECT_EQ(first->iHelpContext(), 12);
    EXPECT_EQ(first->iLastDLLError(), 2);
    EXPECT_EQ(first->iNumber(), 53);
    EXPECT_EQ(first->iType(), 16);
    EXPECT_EQ(first->sDescription(), "File not found");
    EXPECT_EQ(first->sHelpFile(), "help.chm");
    EXPECT_EQ(first->sSource(), "Project.OpenFile");
    EXPECT_TRUE(first->bSaved());

    auto second = event(log, 3);  // children in another order, ISO date, empty number
    EXPECT_DOUBLE_EQ(second->dDate(), DateSerial(2026, 3, 1) + TimeSerial(8, 30, 15));
    EXPECT_EQ(second->iNumber(), 0);
    EXPECT_EQ(second->iType(), 64);
    EXPECT_EQ(second->sDescription(), "Definitions <loaded> & checked");
    EXPECT_TRUE(second->bSaved());
}

TEST_F(EventLogFile, SaveAndLoadRoundTripKeepsTheRestOfTheFile) {
    const std::string file = copyFixture("appdesk.xml");
    clsEventLog log;
    // Carries angle brackets, an ampersand and quotes in the description, so the round trip also
    // shows that markup characters are escaped on the way out and restored on the way in.
    ErrObject error(-2147024894, "clsOVXML.Load", "Fehler: Datei <nicht> gefunden & \"so\"");
    error.HelpFile = "suite.chm";
    error.HelpContext = 7;
    error.LastDllError = 3;
    // Empty source and description fall back to those of the error object, which is why the
    // reloaded description is compared with error.Description at the end.
    auto a = log.AddEvent(error, "", "", 16);
    // AddEvent stamps the current time. A fixed date replaces it so that the exact text in the
    // file can be checked.
    a->dDate(DateSerial(2026, 12, 19) + TimeSerial(16, 5, 0));
    auto b = log.AddEvent(std::nullopt, "Project.Save", "  padded text  ", 64);
    b->dDate(DateSerial(2026, 1, 2));  // midnight: the date alone
    // The path given to a save is remembered in sFile, unlike the path given to a load.
    EXPECT_TRUE(log.SaveEvents(true, file));
    EXPECT_EQ(log.sFile(), file);
    EXPECT_TRUE(a->bSaved() && b->bSaved());
    EXPECT_TRUE(log.bChanged());  // left True after writing

    const std::string text = read(file);
    EXPECT_NE(text.find("<dDate>12/19/2026 4:05:00 PM</dDate>"), std::string::npos);
    EXPECT_NE(text.find("<dDate>1/2/2026</dDate>"), std::string::npos);
    // Neither this attribute nor the sFileName element belongs to an event. Both must survive,
    // since a save puts events into the document that is already there instead of writing a new
    // one.
    EXPECT_NE(text.find("Project=\"KestrelPave Test\""), std::string::npos);
    EXPECT_NE(text.find("<sFileName ObjectType=\"Property\" DataType=\"String\">ovevent.so</sFileName>"),
              std::string::npos);

    clsEventLog reloaded;
    EXPECT_TRUE(reloaded.LoadEvents(file));
    ASSERT_EQ(reloaded.colEvents()->Count(), 2);
    // Descriptions are left out of this loop because the second one does not come back as it was
    // saved; both are checked on their own below.
    for (int32_t i = 1; i <= 2; ++i) {
        const auto& saved = *log.colEvents()->Item(i);
        const auto& loaded = *reloaded.colEvents()->Item(i);
        EXPECT_DOUBLE_EQ(loaded.dDate(), saved.dDate());
        EXPECT_EQ(loaded.iHelpContext(), saved.iHelpContext());
        EXPECT_EQ(loaded.iLastDLLError(), saved.iLastDLLError());
        EXPECT_EQ(loaded.iNumber(), saved.iNumber());
        EXPECT_EQ(loaded.iType(), saved.iType());
        EXPECT_EQ(loaded.sHelpFile(), saved.sHelpFile());
        EXPECT_EQ(loaded.sSource(), saved.sSource());
    }
    EXPECT_EQ(reloaded.colEvents()->Item(1)->sDescription(), error.Description);
    // Text content comes back as the parser gives it, blanks around it trimmed.
    EXPECT_EQ(reloaded.colEvents()->Item(2)->sDescription(), "padded text");
}

TEST_F(EventLogFile, AppendWritesEachEventOnceAndAFullSaveWritesAllAgain) {
    const std::string file = copyFixture("appdesk_events.xml");
    clsEventLog log;
    // Loading leaves sFile alone, so it is set by hand here; the saves below give no path and
    // depend on it.
    log.sFile(file);
    ASSERT_TRUE(log.LoadEvents(file));
    log.AddEvent(std::nullopt, "New");
    // The fixture's two events were marked as saved by the load, so appending writes just the new
    // one: 2 + 1 = 3. The full save at the end ignores the marks and adds all three again: 3 + 3 =
    // 6.
    EXPECT_TRUE(log.SaveEvents(true));
    EXPECT_EQ(savedEventCount(file), 3);
    EXPECT_TRUE(log.SaveEvents(true));  // nothing new: written back as it was
    EXPECT_EQ(savedEventCount(file), 3);
    EXPECT_TRUE(log.SaveEvents(false));  // every event again, after those in the file
    EXPECT_EQ(savedEventCount(file), 6);
}

TEST_F(EventLogFile, AddEvent2WritesAtOnce) {
    const std::string file = copyFixture("appdesk.xml");
    clsEventLog log;
    // Must come before AddEvent2, which takes no path and saves to sFile as soon as the event is
    // in the collection.
    log.sFile(file);
    auto e = log.AddEvent2(std::nullopt, "Engine.Callback", "Step failed");
    EXPECT_TRUE(e->bSaved());
    EXPECT_EQ(savedEventCount(file), 1);
}

TEST_F(EventLogFile, SaveNeedsAChangeAndAnExistingFile) {
    const std::string file = copyFixture("appdesk.xml");
    const std::string before = read(file);
    clsEventLog unchanged;
    // With no event added bChanged is False, and the save returns False before it alters the file.
    EXPECT_FALSE(unchanged.SaveEvents(true, file));
    EXPECT_EQ(read(file), before);

    clsEventLog log;
    auto e = log.AddEvent(std::nullopt, "x");
    const std::string missing = path("nowhere.xml");
    // A save works on the document already on disk, since that is where the template comes from.
    // Without a file there is nothing to copy, so none is created and the event stays unsaved for
    // a later attempt.
    EXPECT_FALSE(log.SaveEvents(true, missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(e->bSaved());
    EXPECT_EQ(log.colEvents()->Count(), 1);  // no failure event for a missing file
}

TEST_F(EventLogFile, MissingFileGivesOneFailureEventCountedAsOld) {
    clsEventLog log;
    EXPECT_FALSE(log.LoadEvents(path("absent.xml")));
    ASSERT_EQ(log.colEvents()->Count(), 1);
    EXPECT_EQ(log.colEvents()->Item(1)->sSource(), "LoadEventsFromXML");
    EXPECT_EQ(log.colEvents()->Item(1)->iType(), 48);
    // The index is one past the failure event, 1 + 1 = 2, so the report of a failed load does not
    // appear among the new events.
    EXPECT_EQ(log.iNewEventIndex(), 2);
}

TEST_F(EventLogFile, XmlTextLoadsWithoutTouchingsFile) {
    clsEventLog log;
    log.sFile("/somewhere/appdesk.xml");
    const std::string text =
        "<Application><clsEventLog><colEvents><clsEvent/>"
        "<clsEvent><dDate>not a date</dDate><iHelpContext>2.5</iHelpContext><iLastDLLError>3.5</iLastDLLError>"
        "<iNumber>-7</iNumber><iType>abc</iType><sDescription>d</sDescription><sHelpFile/><sSource>s</sSource>"
        "</clsEvent></colEvents></clsEventLog></Application>";
    // The argument is the XML itself here and not a path. The empty clsEvent in front is the
    // template and is skipped, so two elements give one event. Values that cannot be read as a
    // date or number become zero instead of stopping the load.
    EXPECT_TRUE(log.LoadEvents(text));
    EXPECT_EQ(log.sFile(), "/somewhere/appdesk.xml");
    ASSERT_EQ(log.colEvents()->Count(), 1);
    auto e = event(log, 1);
    EXPECT_EQ(e->dDate(), 0.0);       // unreadable date: the zero date, and no new event
    EXPECT_EQ(e->iHelpContext(), 2);  // halves to even
    EXPECT_EQ(e->iLastDLLError(), 4);
    EXPECT_EQ(e->iNumber(), -7);
    EXPECT_EQ(e->iType(), 0);
}

TEST(EventLogTextForms, IntegersAndDates) {
    // Text that is no number gives 0, blanks around a number and grouping commas are accepted, and
    // halves go to the even neighbour: 0.5 to 0, 1.5 to 2, -2.5 to -2. The two 32-bit limits
    // themselves must still convert.
    const struct {
        const char* text;
        int32_t value;
    } longs[] = {{"0", 0},
                 {"42", 42},
                 {"-42", -42},
                 {" 12 ", 12},
                 {"", 0},
                 {"x1", 0},
                 {"1,000", 1000},
                 {"2147483647", 2147483647},
                 {"-2147483648", INT32_MIN},
                 {"0.5", 0},
                 {"1.5", 2},
                 {"-2.5", -2}};
    for (const auto& c : longs) EXPECT_EQ(LongFromText(c.text), c.value) << c.text;
    // One more than the largest 32-bit value. It raises an error instead of wrapping round or
    // turning into 0, and so differs from text that is no number at all.
    EXPECT_THROW(LongFromText("2147483648"), platform::automation::ComError);
    EXPECT_EQ(LongToText(-15), "-15");

    const double when = DateSerial(2026, 12, 19) + TimeSerial(16, 5, 0);
    EXPECT_EQ(DateToText(when), "12/19/2026 4:05:00 PM");
    EXPECT_DOUBLE_EQ(DateFromText(DateToText(when)), when);
    // The Z does not shift the time: 16:05 in the text is 16:05 in the date, whatever the time
    // zone of the machine.
    EXPECT_DOUBLE_EQ(DateFromText("2026-12-19T16:05:00Z"), when);
    // A time alone gives a date with no day part, just the fraction of a day: 965 of 1440 minutes,
    // about 0.67.
    EXPECT_DOUBLE_EQ(DateFromText("4:05:00 PM"), TimeSerial(16, 5, 0));
    EXPECT_EQ(DateFromText(""), 0.0);
    // Day-first text with dots is not understood and gives the zero date.
    EXPECT_EQ(DateFromText("19.12.2026"), 0.0);
    // February has no 30th, and the date does not roll over into March; it counts as unreadable.
    EXPECT_EQ(DateFromText("2/30/2026"), 0.0);
}

// Whatever an event's texts hold, the file stays readable: one odd message must not cost the
// log file and every event in it.
TEST_F(EventLogFile, OddTextsNeverMakeTheFileUnreadable) {
    const std::string file = copyFixture("appdesk_events.xml");
    clsEventLog log;
    log.sFile(file);
    // The source is split after \x01 because a hex escape takes in every hex digit that follows,
    // and the C and a of Callback are such digits. The length 19 is given for the description
    // because a plain C string would end at the zero byte after "step". The last byte, \xE9, is
    // not valid UTF-8 on its own.
    auto odd = log.AddEvent(std::nullopt,
                            "Engine\x01"
                            "Callback",
                            std::string("step\0failed in caf\xE9", 19));
    odd->sHelpFile("help\x1B.chm");
    EXPECT_TRUE(log.SaveEvents(true));
    EXPECT_EQ(odd->sSource(),
              "Engine\x01"
              "Callback");  // the event in memory keeps its texts

    clsEventLog reloaded;
    EXPECT_TRUE(reloaded.LoadEvents(file));
    ASSERT_EQ(reloaded.colEvents()->Count(), 3);
    const auto& back = *reloaded.colEvents()->Item(3);
    // The bytes EF BF BD are U+FFFD, the replacement character. Each control character or stray
    // byte becomes one of them, so the text around it stays intact and in place.
    EXPECT_EQ(back.sSource(),
              "Engine\xEF\xBF\xBD"
              "Callback");
    EXPECT_EQ(back.sDescription(),
              "step\xEF\xBF\xBD"
              "failed in caf\xEF\xBF\xBD");
    EXPECT_EQ(back.sHelpFile(), "help\xEF\xBF\xBD.chm");
    // Clearing has to parse the file first, so this also shows that the odd texts left it readable
    // for that path.
    EXPECT_TRUE(log.ClearLogFile());
}

TEST_F(EventLogFile, ABadEventStopsTheLoadThere) {
    // Both bad events carry a readable iHelpContext of 1 ahead of the fault, which lets the test
    // see how far the reading got.
    const struct {
        const char* name;
        const char* badEvent;
    } cases[] = {
        {"missing child",
         "<clsEvent><dDate/><iHelpContext>1</iHelpContext><iLastDLLError/><iNumber>9</iNumber></clsEvent>"},
        {"number beyond 32 bits",
         "<clsEvent><dDate/><iHelpContext>1</iHelpContext><iLastDLLError/><iNumber>99999999999</iNumber><iType/>"
         "<sDescription/><sHelpFile/><sSource/></clsEvent>"},
    };
    const std::string good =
        "<clsEvent><dDate/><iHelpContext/><iLastDLLError/><iNumber>1</iNumber><iType/><sDescription>ok</sDescription>"
        "<sHelpFile/><sSource/></clsEvent>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The order is template, good, bad, good. The last one is well formed but comes after the
        // fault, and it must not be loaded.
        const std::string file = write("bad.xml", "<Application><clsEventLog><colEvents><clsEvent/>" + good +
                                                      c.badEvent + good + "</colEvents></clsEventLog></Application>");
        clsEventLog log;
        EXPECT_FALSE(log.LoadEvents(file));
        ASSERT_EQ(log.colEvents()->Count(), 3);  // the good one, the bad one as far as read, the failure
        // The saved mark is set once an event has been read completely. The half-read one in
        // second place therefore stays unmarked, while keeping the fields read before the fault.
        EXPECT_TRUE(event(log, 1)->bSaved());
        EXPECT_FALSE(event(log, 2)->bSaved());
        EXPECT_EQ(event(log, 2)->iHelpContext(), 1);
        EXPECT_EQ(event(log, 3)->sSource(), "LoadEventsFromXML");
        // The load turns this off to keep EventAdded quiet. It must be back on after a failure
        // too, or later events would be added without any sink hearing of them.
        EXPECT_TRUE(log.colEvents()->bAllowEvents());
        EXPECT_EQ(log.iNewEventIndex(), 4);
    }
}

TEST_F(EventLogFile, CopiesFromAnotherLogShareTheEventsUnderTheirKeys) {
    auto source = std::make_shared<clsEventLog>();
    source->AddEvent(std::nullopt, "one");
    source->AddEvent(std::nullopt, "two");
    clsEventLog target;
    // With an empty text the second argument is the source. It may be a log, a collection, a
    // document or a node, and it is passed as a late-bound object.
    EXPECT_TRUE(target.LoadEvents("", Variant(std::static_pointer_cast<platform::automation::Dispatch>(source))));
    ASSERT_EQ(target.colEvents()->Count(), 2);
    // Compares pointers: both logs hold the same object, so a change made through one is seen in
    // the other.
    EXPECT_EQ(target.colEvents()->Item(Variant("EVT1")), source->colEvents()->Item(1));
    EXPECT_EQ(target.colEvents()->Item(2)->sKey(), "EVT2");
    EXPECT_EQ(target.iNewEventIndex(), 3);

    // A collection as the source; keys already in the target stop the copy.
    clsEventLog clash;
    // Takes EVT1 in this log, the key that the second event of the other collection will also
    // have.
    clash.AddEvent(std::nullopt, "mine");
    auto other = std::make_shared<colEvents>();
    auto e2 = std::make_shared<clsEvent>();
    e2->sKey("EVT2");
    // Goes in first, so the copy meets EVT2 before EVT1. EVT2 is copied, then EVT1 clashes and the
    // copy stops; with "mine" that makes the count of 2 below, as what was copied before the clash
    // stays.
    other->Add(e2);
    other->Add();  // EVT1: taken in clash
    EXPECT_FALSE(clash.LoadEvents("", Variant(std::static_pointer_cast<platform::automation::Dispatch>(other))));
    EXPECT_EQ(clash.colEvents()->Count(), 2);
    EXPECT_TRUE(clash.colEvents()->bAllowEvents());

    // Anything else loads nothing.
    EXPECT_FALSE(clash.LoadEvents("", Variant(int32_t{5})));
    EXPECT_FALSE(clash.LoadEvents());
}

// An object that calls itself a log but has no events collection.
class NotALog : public platform::automation::Dispatch {
public:
    const platform::automation::MemberTable& memberTable() const override {
        // The table names the class clsEventLog but lists no members, so the object is taken for a
        // log and then fails when its collection is asked for. It is static because the function
        // returns a reference that must outlive the call.
        static const platform::automation::MemberTable table("clsEventLog", {});
        return table;
    }
};

TEST_F(EventLogFile, AFailureOfLoadEventsItselfLeavesTheNewIndex) {
    clsEventLog log;
    // Any value other than 0 or 2 would do. A load that moved the index would set it to one past
    // the single failure event, which is 2, so a 7 left in place shows it was not touched.
    log.iNewEventIndex(7);
    EXPECT_FALSE(log.LoadEvents(
        "", Variant(std::static_pointer_cast<platform::automation::Dispatch>(std::make_shared<NotALog>()))));
    ASSERT_EQ(log.colEvents()->Count(), 1);
    EXPECT_EQ(event(log, 1)->sSource(), "LoadEvents");
    // 438 is the Automation error for an object that does not support the member asked for.
    EXPECT_EQ(event(log, 1)->iNumber(), 438);
    EXPECT_EQ(log.iNewEventIndex(), 7);
}

TEST_F(EventLogFile, LoadsFromADocumentObjectAndANode) {
    auto documentObject = std::make_shared<platform::xml::DOMDocumentObject>();
    // The root is colEvents itself, the form in which a document object is accepted. The empty
    // clsEvent is again the template.
    ASSERT_TRUE(documentObject->loadXML(
        "<colEvents><clsEvent/><clsEvent><dDate/><iHelpContext/><iLastDLLError/><iNumber>4</iNumber><iType/>"
        "<sDescription/><sHelpFile/><sSource>doc</sSource></clsEvent></colEvents>"));
    clsEventLog log;
    EXPECT_TRUE(log.LoadEvents("", Variant(std::static_pointer_cast<platform::automation::Dispatch>(documentObject))));
    ASSERT_EQ(log.colEvents()->Count(), 1);
    EXPECT_EQ(event(log, 1)->sSource(), "doc");

    auto wrapped = platform::xml::Document::create();
    ASSERT_TRUE(
        wrapped->loadXML("<clsEventLog>" + documentObject->document()->documentElement().xml() + "</clsEventLog>"));
    // The element around colEvents is accepted as a node. The event comes in a second time, beside
    // the one already there, since a load adds to the collection and does not replace it.
    EXPECT_TRUE(log.LoadEvents(wrapped->documentElement()));
    EXPECT_EQ(log.colEvents()->Count(), 2);
    EXPECT_FALSE(log.LoadEvents(wrapped->node()));  // a document's colEvents must be its root
    EXPECT_EQ(log.colEvents()->Count(), 2);         // from a node, failures add no event
}

TEST_F(EventLogFile, ClearKeepsTheTemplateAndEverythingElse) {
    const std::string file = copyFixture("appdesk_events.xml");
    clsEventLog log;
    ASSERT_TRUE(log.LoadEvents(file));
    // The path is remembered in sFile, and the later clear without arguments relies on that.
    EXPECT_TRUE(log.ClearLogFile(file));
    EXPECT_EQ(log.sFile(), file);
    EXPECT_EQ(log.colEvents()->Count(), 0);
    EXPECT_EQ(savedEventCount(file), 0);
    const std::string text = read(file);
    // The template must stay in the file, because a later save cannot write an event without it.
    EXPECT_NE(text.find("<clsEvent><dDate/><iHelpContext/>"), std::string::npos);
    EXPECT_NE(text.find("Project=\"KestrelPave Test\""), std::string::npos);
    EXPECT_TRUE(log.ClearLogFile());
    // Clearing a file that is already clear gives the same bytes, so repeated clears do not slowly
    // change the rest of it.
    EXPECT_EQ(read(file), text);
}

TEST_F(EventLogFile, ClearOfAMissingFileKeepsTheEvents) {
    clsEventLog log;
    log.AddEvent(std::nullopt, "kept");
    // The events in memory are dropped only once the file could be cleared, so a failed clear
    // loses nothing.
    EXPECT_FALSE(log.ClearLogFile(path("absent.xml")));
    EXPECT_EQ(log.colEvents()->Count(), 1);
}

// A damaged file is read as far as the parser gets: nothing, one event that says why, and the
// file is never written, whatever is done with the log afterwards.
TEST_F(EventLogFile, DamagedFileGivesOneClearEventAndStaysAsItWas) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", fixture("appdesk_truncated.xml")},
        {"malformed", "<Application><clsEventLog><colEvents><clsEvent></colEvents></Application>"},
        {"not xml", "appdesk"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write("appdesk.xml", c.bytes);
        clsEventLog log;
        log.sFile(file);
        EXPECT_FALSE(log.LoadEvents(file));
        ASSERT_EQ(log.colEvents()->Count(), 1);
        const auto failure = event(log, 1);
        EXPECT_EQ(failure->sSource(), "LoadEventsFromXML");
        // The message must name the trouble, the file and the line, so that whoever reads the log
        // can find the damage without other tools.
        EXPECT_NE(failure->sDescription().find("could not be read"), std::string::npos) << failure->sDescription();
        EXPECT_NE(failure->sDescription().find(file), std::string::npos);
        EXPECT_NE(failure->sDescription().find("line "), std::string::npos);

        EXPECT_FALSE(log.SaveEvents(true));
        // The event itself is added although its save fails, which makes the count 2: the failure
        // of the load and this one.
        log.AddEvent2(std::nullopt, "Later");
        EXPECT_EQ(log.colEvents()->Count(), 2);  // saving adds nothing for a file that does not load
        EXPECT_FALSE(log.ClearLogFile());
        EXPECT_EQ(log.colEvents()->Count(), 3);  // the clear says why it failed, the events stay
        EXPECT_EQ(event(log, 3)->sSource(), "ClearLogFile");
        EXPECT_EQ(read(file), c.bytes);
    }
}

TEST_F(EventLogFile, TemplateFaultIsReportedOnceNotOnEverySave) {
    // The first template has no sHelpFile, and the second case has no template at all. Both files
    // parse, so the fault shows itself only when an event is to be written.
    const struct {
        const char* name;
        const char* content;
    } cases[] = {
        {"template lacks a child",
         "<clsEvent><dDate/><iHelpContext/><iLastDLLError/><iNumber/><iType/><sDescription/><sSource/></clsEvent>"},
        {"no template", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = std::string("<?xml version=\"1.0\"?>\n<Application><clsEventLog><colEvents>") +
                                  c.content + "</colEvents></clsEventLog></Application>\n";
        const std::string file = write("appdesk.xml", bytes);
        clsEventLog log;
        log.sFile(file);
        auto first = log.AddEvent(std::nullopt, "First");
        EXPECT_FALSE(log.SaveEvents(true));
        ASSERT_EQ(log.colEvents()->Count(), 2);
        EXPECT_EQ(event(log, 2)->sSource(), "SaveXML");
        EXPECT_EQ(event(log, 2)->iType(), 48);
        // Each AddEvent2 tries to save and meets the same fault. The count becomes First, one
        // SaveXML and three Again, 5 in all. Reporting each time would make the log grow by an
        // extra event with every attempt.
        for (int i = 0; i < 3; ++i) log.AddEvent2(std::nullopt, "Again");
        EXPECT_EQ(countFrom(log, "SaveXML"), 1);
        EXPECT_EQ(log.colEvents()->Count(), 5);
        EXPECT_FALSE(first->bSaved());
        EXPECT_EQ(read(file), bytes);

        // Once the file is mended, everything is written, the failure event included.
        copyFixture("appdesk.xml");
        // Append mode is enough here: none of the failed saves marked an event, so all five are
        // still waiting to be written.
        EXPECT_TRUE(log.SaveEvents(true));
        EXPECT_EQ(savedEventCount(file), 5);
    }
}

TEST_F(EventLogFile, NoEventPartFailsTheSaveOnlyWhenThereIsSomethingToWrite) {
    // The root has neither clsEventLog nor colEvents, so there is no place for an event to go.
    const std::string bytes = "<?xml version=\"1.0\"?>\n<Application/>\n";
    const std::string file = write("appdesk.xml", bytes);
    clsEventLog log;
    log.sFile(file);
    auto e = log.AddEvent(std::nullopt, "x");
    EXPECT_FALSE(log.SaveEvents(true));
    EXPECT_EQ(countFrom(log, "SaveXML"), 1);
    EXPECT_NE(event(log, 2)->sDescription().find("no colEvents element"), std::string::npos);
    EXPECT_EQ(read(file), bytes);
    // With nothing to write the document goes back unchanged and every event counts as saved.
    for (const auto& ev : *log.colEvents()) ev->bSaved(true);
    // The event and the failure report are both marked by now, so the append finds nothing to
    // write and never needs the missing colEvents.
    EXPECT_TRUE(log.SaveEvents(true));
    auto document = platform::xml::Document::create();
    ASSERT_TRUE(document->Load(file));
    // Compares the parsed root and not the bytes, since writing the document back may lay it out
    // differently.
    EXPECT_EQ(document->documentElement().xml(), "<Application/>");
}

TEST_F(EventLogFile, FileExistsFindsOnlyOrdinaryFiles) {
    const std::string file = copyFixture("appdesk.xml");
    write(".hidden.xml", "<a/>");
    std::filesystem::create_directories(path("folder.xml"));
    EXPECT_TRUE(FileExists(file));
    // A pattern counts as existing when an ordinary file matches it, here appdesk.xml.
    EXPECT_TRUE(FileExists(path("app*.xml")));
    EXPECT_FALSE(FileExists(path(".hidden.xml")));
    EXPECT_FALSE(FileExists(path("folder.xml")));
    EXPECT_FALSE(FileExists(path("none.xml")));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace ovevent
