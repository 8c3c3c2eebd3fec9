// Loading a full event log file (32767 events, the most a log holds with generated keys) and
// adding events to a log that has many.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/xml/XmlObjects.h"
#include "shared/eventlog/clsEventLog.h"

namespace {

std::string fullLogFile() {
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "ovevent_bench_appdesk.xml").string();
        std::string text =
            "<?xml version=\"1.0\"?>\n<Application><clsEventLog><colEvents><clsEvent><dDate/><iHelpContext/>"
            "<iLastDLLError/><iNumber/><iType/><sDescription/><sHelpFile/><sSource/></clsEvent>";
        for (int i = 1; i <= 32767; ++i)
            text +=
                "<clsEvent><dDate>12/19/2026 4:05:00 PM</dDate><iHelpContext>0</iHelpContext>"
                "<iLastDLLError>0</iLastDLLError><iNumber>" +
                std::to_string(i) +
                "</iNumber><iType>48</iType><sDescription>Something went wrong</sDescription><sHelpFile/>"
                "<sSource>Project.Save</sSource></clsEvent>";
        text += "</colEvents></clsEventLog></Application>\n";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }();
    return path;
}

void BM_LoadFullLog(benchmark::State& state) {
    platform::xml::registerXmlClasses();
    const std::string file = fullLogFile();
    for (auto _ : state) {
        ovevent::clsEventLog log;
        const bool ok = log.LoadEvents(file);
        if (!ok || log.colEvents()->Count() != 32767) state.SkipWithError("the full log did not load");
        benchmark::DoNotOptimize(log.colEvents()->Count());
    }
}
BENCHMARK(BM_LoadFullLog)->Unit(benchmark::kMillisecond);

// Adding to a log of 32000 events after removing its last: the free key is found without a
// search from EVT1.
void BM_AddEventToLargeLog(benchmark::State& state) {
    ovevent::clsEventLog log;
    log.colEvents()->bAllowEvents(false);
    for (int i = 0; i < 32000; ++i) log.colEvents()->Add();
    for (auto _ : state) {
        log.colEvents()->Remove(platform::automation::Variant(log.colEvents()->Count()));
        benchmark::DoNotOptimize(log.AddEvent(std::nullopt, "Bench"));
    }
}
BENCHMARK(BM_AddEventToLargeLog);

}  // namespace
