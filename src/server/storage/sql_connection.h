#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/storage/sql.h"

namespace tarvo {

/// What `Sql` asks of one kind of database. Every failure throws `StorageError`.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  /// Adds the rows of the result to `rows`, and returns the number of rows that the statement changed.
  virtual int Execute(SqlText statement, Sql::Parameters parameters, std::vector<SqlRow>& rows) = 0;
  virtual void RunScript(SqlText script) = 0;
  virtual void Begin(SqlTransaction kind) = 0;
  virtual void MakeReadOnly() = 0;
  virtual bool InTransaction() const = 0;
  virtual void AbandonTransaction() noexcept = 0;
  virtual void AwaitAnswersFor(std::chrono::milliseconds atLeast) = 0;
  virtual void WatchLog(std::function<void(int pages)> grown) = 0;
  virtual Sql::LogCopy CopyLog(bool restart) = 0;
  virtual void DeferLogFlush() = 0;
  virtual void FlushLog() const = 0;
  virtual void HoldFileRoom() = 0;
};

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& file);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& address,
                                            std::shared_ptr<const SqlPatience> patience);

}  // namespace tarvo
