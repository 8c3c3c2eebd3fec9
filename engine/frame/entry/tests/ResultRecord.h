#pragma once
// The numbers a run hands to its host, recorded as text (one "label value" a line, 17 digits)
// and compared with a file of the same numbers recorded earlier, to a relative tolerance. Runs
// with OV_RECORD_RESULTS set write the file instead (to record a new reference on purpose).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/frame/entry/tests/FakeHost.h"
#include "testsupport/TestSupport.h"

namespace orfkv3::testing_support {

class ResultRecord {
public:
    void add(const std::string& label, double value) { values_.emplace_back(label, value); }

    // Every point of a plot array: index, x and y.
    template <class Plot>
    void add_plot(const std::string& label, const Plot& plot) {
        for (std::size_t row = 1; row <= Plot::rows; ++row)
            for (std::size_t column = 1; column <= Plot::columns; ++column) {
                const auto& p = plot.at(column, row);
                const std::string at = label + "(" + std::to_string(column) + "," + std::to_string(row) + ")";
                add(at + ".i", p.iIndex);
                add(at + ".x", p.xX);
                add(at + ".y", p.xY);
            }
    }

    // The numeric arguments of one host call, labelled by the member and its count of calls
    // (so that calls of other members, cancel polls among them, leave the labels as they are).
    void add_call(const FakeHost::Call& call) {
        const std::string label = call.member + "#" + std::to_string(++calls_[call.member]);
        for (std::size_t a = 0; a < call.args.size(); ++a)
            if (call.args[a].isNumberKind()) add(label + "." + std::to_string(a), call.args[a].toDouble());
    }
    // The label of the member's latest call.
    std::string last_call(const std::string& member) const {
        const auto it = calls_.find(member);
        return member + "#" + std::to_string(it == calls_.end() ? 0 : it->second);
    }

    std::string text() const {
        std::string out;
        char number[40];
        for (const auto& [label, value] : values_) {
            std::snprintf(number, sizeof number, "%.17g", value);
            out += label + " " + number + "\n";
        }
        return out;
    }

    // Compares with the recorded file (below the source tree) to `relative` of each value, or
    // writes it under OV_RECORD_RESULTS.
    void expect_same_as(const std::string& file, double relative) const {
        const std::filesystem::path path = ovtest::sourcePath(file);
        if (std::getenv("OV_RECORD_RESULTS") != nullptr) {
            ovtest::writeFile(path, text());
            return;
        }
        std::istringstream in(ovtest::readFile(path));
        std::vector<std::pair<std::string, double>> recorded;
        std::string label;
        double value = 0.0;
        while (in >> label >> value) recorded.emplace_back(label, value);
        ASSERT_EQ(recorded.size(), values_.size()) << path;
        int differences = 0;
        for (std::size_t i = 0; i < values_.size(); ++i) {
            ASSERT_EQ(recorded[i].first, values_[i].first) << path;
            const double a = recorded[i].second, b = values_[i].second;
            if (std::abs(a - b) > relative * std::max(std::abs(a), std::abs(b)) && differences++ < 20)
                ADD_FAILURE() << values_[i].first << ": recorded " << a << ", now " << b;
        }
        EXPECT_EQ(differences, 0) << "values of " << path << " differ";
    }

private:
    std::vector<std::pair<std::string, double>> values_;
    std::map<std::string, int> calls_;
};

}  // namespace orfkv3::testing_support
