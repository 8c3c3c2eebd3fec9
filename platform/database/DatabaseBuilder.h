#pragma once
// Building a new database file (generators of the suite's sample data): statements and rows
// written inside one transaction into a private file beside the target, which replaces the
// target only when finish() succeeds, so a failed build never leaves a half-written database.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Variant.h"

namespace platform::database {

class DatabaseBuilder {
public:
    // Starts a new, empty database for `path`; raises DatabaseError when it cannot.
    explicit DatabaseBuilder(std::string path);
    ~DatabaseBuilder();  // an unfinished build is discarded
    DatabaseBuilder(const DatabaseBuilder&) = delete;
    DatabaseBuilder& operator=(const DatabaseBuilder&) = delete;

    // Runs one statement (a table or view definition). Raises DatabaseError.
    void execute(std::string_view sql);

    // A prepared insert, run once per row with its values bound in order.
    class Insert {
    public:
        ~Insert();
        void row(const std::vector<automation::Variant>& values);

    private:
        friend class DatabaseBuilder;
        struct State;
        explicit Insert(std::unique_ptr<State> state);
        std::unique_ptr<State> state_;
    };
    Insert prepare(std::string_view sql);

    // Commits and puts the file in place. Raises DatabaseError.
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::database
