#pragma once
// The database class: one connection to a database file, record sets opened on it, single
// fields read and written, and compaction of a database file. Every failure of a method goes to
// the shared event log; no error leaves the methods. The connection and record sets are the
// ADODB objects of the object factory, driven by their members.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "shared/datalib/ErrObject.h"
#include "shared/datalib/LogLink.h"
#include "shared/datalib/Export.h"

namespace ovdatlib {

enum eADOCursorLocation : int32_t { ADOUseServer = 2, ADOUseClient = 3 };
enum eADOCursorTypes : int32_t {
    ADOCursorForwardOnly = 0,
    ADOCursorKeyset = 1,
    ADOCursorDynamic = 2,
    ADOCursorStatic = 3
};
enum eADOLockTypes : int32_t {
    ADOLockReadOnly = 1,
    ADOLockPessimistic = 2,
    ADOLockOptimistic = 3,
    ADOLockBatchOptimistic = 4
};
enum eADOStates : int32_t {
    ADOStateClosed = 0,
    ADOStateOpen = 1,
    ADOStateConnecting = 2,
    ADOStateExecuting = 4,
    ADOStateFetching = 8
};
enum eADOCommandType : int32_t {
    ADOCommandUnspecified = -1,
    ADOCommandText = 1,
    ADOCommandTable = 2,
    ADOCommandStoredProc = 4,
    ADOCommandUnknown = 8,
    ADOCommandFile = 256,
    ADOCommandTableDirect = 512
};
enum eADOConnMode : int32_t {
    ADOConnModeRead = 1,
    ADOConnModeWrite = 2,
    ADOConnModeReadWrite = 3,
    ADOConnModeShareDenyRead = 4,
    ADOConnModeShareDenyWrite = 8,
    ADOConnModeShareDenyExclusive = 12,
    ADOConnModeShareDenyNone = 16
};
enum eADOProvider : int32_t { ADOProviderJet35 = 1, ADOProviderJet40 = 2, ADOProviderDataShaping = 3 };

class OVDAT_API clsDBFunctions : public platform::automation::Dispatch {
public:
    using DispatchPtr = std::shared_ptr<platform::automation::Dispatch>;
    using Variant = platform::automation::Variant;

    // Creates the connection object through the object factory (none when it fails).
    clsDBFunctions();
    ~clsDBFunctions() override;

    EventLogPtr clsEventLog() const { return eventLog_; }
    void setClsEventLog(EventLogPtr eventLog) { eventLog_ = std::move(eventLog); }

    // Opens with Jet 3.51 and, when that fails, with Jet 4.0 (only 4.0 with bOnlyUse40).
    bool OpenConnection(const std::string& sFile, bool bReadOnly, std::optional<bool> bOnlyUse40 = std::nullopt,
                        std::optional<bool> bClientSideCursor = std::nullopt,
                        std::optional<bool> bUseShaping = std::nullopt,
                        std::optional<std::string> sPassword = std::nullopt);
    // Open the existing connection with one provider; refused (False, nothing logged) while the
    // event log is not clear.
    bool OpenConnection35(const std::string& sFile, bool bReadOnly, std::optional<bool> bUseShaping = std::nullopt,
                          std::optional<std::string> sPassword = std::nullopt);
    bool OpenConnection40(const std::string& sFile, bool bReadOnly, std::optional<bool> bUseShaping = std::nullopt,
                          std::optional<std::string> sPassword = std::nullopt);
    bool CloseConnection();
    // Opens a record set on the connection into ao_RS (created when none is given); refused
    // (False, nothing logged) while the event log is not clear or without a connection.
    bool OpenRecordSet(DispatchPtr& ao_RS, const std::string& sRecordSetString, int32_t iCursor, int32_t iLock,
                       std::optional<int32_t> iCommandType = std::nullopt,
                       std::optional<int16_t> iCacheSize = std::nullopt,
                       std::optional<bool> bDisconnected = std::nullopt);
    bool CloseRecordSet(DispatchPtr& ao_RS, std::optional<bool> bUpdate = std::nullopt);
    bool OpenField(DispatchPtr& ao_RS, const std::string& FieldName, Variant& NewData,
                   std::optional<bool> bStripLag = std::nullopt);
    bool SaveField(DispatchPtr& ao_RS, const std::string& FieldName, Variant& NewData);
    // Compacts SourceFile into DestFile (replacing a DestFile that can be deleted).
    bool CompactDatabase(const std::string& SourceFile, const std::string& DestFile);
    // Raises what the connection raises.
    bool ConnectionIsOpen() const;
    DispatchPtr ADOConnection() const { return connection_; }
    // Bounds for reading a file from outside (C++ callers only): the record set ao_RS holds at
    // most iMaxRecords rows, and each query on the connection runs at most iSeconds.
    void BoundReads(const DispatchPtr& ao_RS, int32_t iMaxRecords, int32_t iSeconds);
    // Whether the open database holds a table (the schema says so, not a view) with at least
    // these columns (C++ callers only).
    bool HoldsTable(const std::string& sTable, const std::vector<std::string>& columns) const;
    bool OVOpenConnectionADO(const std::string& as_File, std::optional<int32_t> ai_CursorLocation = std::nullopt,
                             std::optional<int32_t> ai_Mode = std::nullopt,
                             std::optional<int32_t> ai_Provider = std::nullopt,
                             std::optional<std::string> as_Password = std::nullopt);

    const platform::automation::MemberTable& memberTable() const override;

private:
    bool logIsClear() const;
    void LogDBEvent(const ErrInfo& err, const std::string& source, const std::string& description = {}) const;
    void ensureConnection();
    bool openWithPrefix(const std::string& source, const std::string& prefix, const std::string& sFile,
                        bool bUseShaping, const std::optional<std::string>& sPassword);

    EventLogPtr eventLog_;
    DispatchPtr connection_;
};

}  // namespace ovdatlib
