#pragma once
// The late-bound faces of the database layer, registered under the ProgIDs callers create:
// "ADODB.Connection", "ADODB.Recordset" and "JRO.JetEngine". Each wraps the C++ class of the
// layer, which C++ callers reach directly through connection(), recordset() and engine().
// Property and argument values are the ADO numbers (cursor location 2 or 3, mode bits, cursor
// and lock types, command types); values outside them raise 3001.
#include "platform/automation/Dispatch.h"
#include "platform/database/Connection.h"
#include "platform/database/JetEngine.h"
#include "platform/database/Recordset.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::database {

class AdoConnection : public automation::Dispatch {
public:
    AdoConnection() : connection_(std::make_shared<Connection>()) {}
    const std::shared_ptr<Connection>& connection() const { return connection_; }

    std::string ConnectionString() const { return connection_->connectionString(); }
    void SetConnectionString(std::string text) { connection_->setConnectionString(text); }
    int32_t Mode() const { return connection_->mode(); }
    void SetMode(int32_t mode) { connection_->setMode(mode); }
    int32_t CursorLocation() const { return static_cast<int32_t>(connection_->cursorLocation()); }
    void SetCursorLocation(int32_t location);
    std::string Provider() const { return connection_->provider(); }
    void SetProvider(std::string provider) { connection_->setProvider(std::move(provider)); }
    int32_t State() const { return static_cast<int32_t>(connection_->state()); }
    int32_t CommandTimeout() const { return connection_->commandTimeout(); }
    void SetCommandTimeout(int32_t seconds) { connection_->setCommandTimeout(seconds); }
    // User id and password are accepted and not needed.
    void Open(std::optional<std::string> connectionString, std::optional<std::string> userId,
              std::optional<std::string> password, std::optional<int32_t> options);
    void Close() { connection_->close(); }

    const automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<Connection> connection_;
};

class AdoRecordset : public automation::Dispatch {
public:
    AdoRecordset() : recordset_(std::make_shared<Recordset>()) {}
    const std::shared_ptr<Recordset>& recordset() const { return recordset_; }

    // Source: a stored query, table or SQL text; activeConnection: an ADODB.Connection (left out:
    // the one set before). Options: the command type (-1 or left out: unknown).
    void Open(automation::Variant source, automation::Variant activeConnection, std::optional<int32_t> cursorType,
              std::optional<int32_t> lockType, std::optional<int32_t> options);
    void Close() { recordset_->close(); }
    int32_t State() const { return static_cast<int32_t>(recordset_->state()); }
    std::shared_ptr<AdoConnection> ActiveConnection() const;
    void SetActiveConnection(std::shared_ptr<AdoConnection> connection);
    bool BOF() const { return recordset_->bof(); }
    bool EOF_() const { return recordset_->eof(); }
    void MoveNext() { recordset_->moveNext(); }
    int32_t EditMode() const { return static_cast<int32_t>(recordset_->editMode()); }
    std::shared_ptr<automation::Dispatch> Fields();
    automation::Variant GetRows(std::optional<int32_t> rows);
    void Update() { recordset_->update(); }
    void CancelUpdate() { recordset_->cancelUpdate(); }
    int32_t MaxRecords() const { return recordset_->maxRecords(); }
    void SetMaxRecords(int32_t rows) { recordset_->setMaxRecords(rows); }
    int32_t CacheSize() const { return recordset_->cacheSize(); }
    void SetCacheSize(int32_t rows) { recordset_->setCacheSize(rows); }
    int32_t CursorLocation() const { return static_cast<int32_t>(recordset_->cursorLocation()); }
    void SetCursorLocation(int32_t location);
    int32_t CursorType() const { return static_cast<int32_t>(recordset_->cursorType()); }
    void SetCursorType(int32_t type);
    int32_t LockType() const { return static_cast<int32_t>(recordset_->lockType()); }
    void SetLockType(int32_t type);

    const automation::MemberTable& memberTable() const override;

private:
    std::shared_ptr<Recordset> recordset_;
    std::shared_ptr<AdoConnection> connectionObject_;
};

class AdoJetEngine : public automation::Dispatch {
public:
    void CompactDatabase(std::string sourceConnection, std::string destConnection) {
        engine_.compactDatabase(sourceConnection, destConnection);
    }
    JetEngine& engine() { return engine_; }

    const automation::MemberTable& memberTable() const override;

private:
    JetEngine engine_;
};

}  // namespace platform::database
