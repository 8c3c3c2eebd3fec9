// The project report as the user prints and previews it: Report.html of the installed template's
// three strategy types printed to PDF by the browser pane and read back with poppler's tools
// (text, images, pages), and the preview of a long report of 20 strategies.
#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BrowserTestApp.h"
#include "ReportTestSupport.h"
#include "platform/browser/PdfPreviewDialog.h"
#include "testsupport/PeakMemory.h"

namespace kv3dom::testing {
namespace {

using platform::automation::Variant;
using platform::browser::BrowserPane;
using platform::browser::PdfPreviewDialog;

// A poppler tool's output (its standard output as text); empty when it does not run.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Runs of white space as one space, for comparing page text with the page's words.
QString simplified(const QString& text) { return text.simplified(); }

// The texts of the page's elements of one kind (h1, h2 ...), markup and entities resolved.
std::vector<QString> elementTexts(const QString& html, const QString& tag) {
    std::vector<QString> out;
    const QRegularExpression element("<" + tag + "[^>]*>(.*?)</" + tag + ">",
                                     QRegularExpression::DotMatchesEverythingOption);
    for (auto it = element.globalMatch(html); it.hasNext();) {
        QString text = it.next().captured(1);
        text.remove(QRegularExpression("<[^>]*>"));
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        text = simplified(text);
        if (!text.isEmpty()) out.push_back(text);
    }
    return out;
}

class ReportPdfTest : public platform::browser::testing::WithBrowserApplication, public TemplateProjectTest {
protected:
    void SetUp() override {
        TemplateProjectTest::SetUp();
        sharedState().stationDatabasePath = (kProgramFolder / "wstation.mdb").string();
        sharedState().traffic.library.setPath(AXLECONV_PATH);
        for (const char* n : {"styles.css", "header-logo.gif"})
            std::filesystem::copy_file(kProgramFolder / "Reports" / n, path(n),
                                       std::filesystem::copy_options::overwrite_existing);
        pane_.resize(800, 600);
        pane_.show();
    }
    // Report.html of the strategy shown in the pane.
    bool showReport(const std::shared_ptr<clsStrategy>& s) {
        if (!project->PrintItems2(s, nullptr, true)) return false;
        return platform::browser::testing::navigateAndWait(pane_, path("Report.html"));
    }
    bool printPdf(const std::string& file) {
        QSignalSpy printed(&pane_, &BrowserPane::printFinished);
        pane_.printToPdf(file);
        return printed.wait(120000) && printed.takeFirst().at(0).toBool();
    }

    BrowserPane pane_;
};

// Each strategy type's report in the engine's PDF: its headings and table numbers as text,
// one image per picture of the page (the charts and the logo), text on every page, no page
// ending in a heading, and a file of a few hundred kilobytes rather than page images.
TEST_F(ReportPdfTest, EachStrategyTypesReportPrintsAsTextWithOneImagePerChart) {
    struct Case {
        const char* key;
        const char* type;
    };
    for (const Case c : {Case{"KV3ST1", "early-life CRCP"}, Case{"KV3ST2", "early-age JPCP"},
                         Case{"KV3ST3", "long-term JPCP"}}) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(showReport(strategy(c.key))) << eventsText();
        EXPECT_EQ(eventsText(), "");
        const QString html = QString::fromStdString(read(path("Report.html")));
        const std::string pdf = path(std::string(c.key) + ".pdf");
        ASSERT_TRUE(printPdf(pdf));

        // Every picture the page names was written, and each is one image of the PDF.
        std::set<QString> pictures;
        const QRegularExpression img("<img src=\"([^\"]+)\"");
        for (auto it = img.globalMatch(html); it.hasNext();) pictures.insert(it.next().captured(1));
        ASSERT_GT(pictures.size(), 3u);
        for (const QString& p : pictures) EXPECT_TRUE(std::filesystem::exists(path(p.toStdString()))) << p.toStdString();
        const QString list = runTool("pdfimages", {"-list", QString::fromStdString(pdf)});
        int images = 0;
        for (const QString& line : list.split('\n'))
            if (line.simplified().section(' ', 2, 2) == "image") ++images;
        EXPECT_EQ(images, static_cast<int>(pictures.size())) << list.toStdString();

        const QString text = runTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        ASSERT_FALSE(text.isEmpty());
        const QString flat = simplified(text);
        std::vector<QString> headings;
        for (const char* tag : {"h1", "h2", "h3"})
            for (const QString& h : elementTexts(html, tag)) headings.push_back(h);
        ASSERT_GT(headings.size(), 3u);
        for (const QString& h : headings) EXPECT_TRUE(flat.contains(h)) << h.toStdString();
        int numbers = 0;
        for (const QString& cell : elementTexts(html, "td")) {
            bool isNumber = false;
            cell.toDouble(&isNumber);
            if (!isNumber || !cell.contains('.')) continue;
            ++numbers;
            EXPECT_TRUE(flat.contains(cell)) << cell.toStdString();
        }
        EXPECT_GT(numbers, 0);
        // The series (the hourly values, the results' arrays) are rounded as the result pages
        // round them: two decimals, more only for values below 0.01.
        const QRegularExpression series("<td class=\"series\">(.*?)</td>", QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpression longNumber("-?\\d+\\.\\d{3,}");
        for (auto it = series.globalMatch(html); it.hasNext();) {
            const QString cell = it.next().captured(1);
            for (auto n = longNumber.globalMatch(cell); n.hasNext();) {
                const QString number = n.next().captured(0);
                EXPECT_LT(std::abs(number.toDouble()), 0.01) << number.toStdString();
            }
        }

        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        ASSERT_GT(pages.size(), 1);
        for (int n = 0; n < pages.size(); ++n) {
            QStringList lines = pages[n].split('\n', Qt::SkipEmptyParts);
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
            if (lines.isEmpty()) {
                if (n + 1 < pages.size()) ADD_FAILURE() << "page " << n + 1 << " has no text";
                continue;
            }
            const QString last = simplified(lines.last());
            for (const QString& h : headings)
                EXPECT_NE(last, h) << "page " << n + 1 << " ends with its heading";
        }
        EXPECT_LT(std::filesystem::file_size(pdf), 5u * 1024 * 1024);
    }
}

// The report of a long-term strategy of a 20-strategy project keeps the other types' strategies:
// many pages. Its preview shows every page of the one PDF, and the test process's memory grows
// by far less than pages drawn at printer resolution would take.
TEST_F(ReportPdfTest, APreviewOfA20StrategyReportShowsEveryPageInBoundedMemory) {
    for (int i = 1; i <= 16; ++i) copyOf("KV3ST1", "CRCP" + std::to_string(i), "CRCP case " + std::to_string(i));
    copyOf("KV3ST2", "EA-BASE", "Base case");
    const auto info =
        std::dynamic_pointer_cast<PropertyTableObject>(strategy("KV3ST3")->child(StrategyChild::StrategyInfo));
    info->SetPropValue(9, Variant("EA-BASE"));
    info->SetPropValue(10, Variant("KV3ST2"));
    ASSERT_EQ(project->colStrategies()->Count(), 20);
    ASSERT_TRUE(showReport(strategy("KV3ST3"))) << eventsText();
    const std::string pdf = path("long.pdf");
    ASSERT_TRUE(printPdf(pdf));
    const int expected = runTool("pdfinfo", {QString::fromStdString(pdf)})
                             .section(QRegularExpression("Pages:\\s*"), 1)
                             .section('\n', 0, 0)
                             .toInt();
    ASSERT_GT(expected, 20);

    ovtest::PeakMemory memory;
    int shown = 0;
    bool everyPage = false;
    platform::browser::testing::withPreviewPages([this] { pane_.printPreview(); }, [&](PdfPreviewDialog& dialog) {
        shown = dialog.pageCount();
        everyPage = platform::browser::testing::scrollThroughEveryPage(dialog);
    });
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(everyPage);
    EXPECT_LT(memory.growthBytes(), 300LL * 1024 * 1024);
}

}  // namespace
}  // namespace kv3dom::testing
