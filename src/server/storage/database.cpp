#include "server/storage/database.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <random>
#include <thread>
#include <utility>

#include "base/threads.h"
#include "server/storage/migrations.h"

namespace tarvo {
namespace {

// Writers that run side by side wait for the database server, not for each other, but each holds one of
// its connections, and beyond a few more of them clash more than they gain.
constexpr int WRITER_CONNECTIONS = 8;
// A write that clashes this often with others has met a crowd, such as many players' first changes to
// tables too small to keep them apart, and then runs alone.
constexpr int ATTEMPTS_BESIDE_OTHERS = 3;
constexpr auto FIRST_PAUSE = std::chrono::microseconds(500);

/// Before the next attempt of a write that clashed with another: a random part of a span that doubles with
/// each attempt, so that two that clashed seldom meet again.
void PauseBefore(int attempt) {
  thread_local std::minstd_rand random(std::random_device{}());
  const std::chrono::microseconds span = FIRST_PAUSE * (1 << attempt);
  std::this_thread::sleep_for(
      std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, span.count())(random)));
}

thread_local bool isFlushLeftToCaller = false;

bool IsForWantOfSpace(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const StorageFull&) {
    return true;
  } catch (...) {
  }
  return false;
}

/// Runs `work` in one transaction of that kind on `sql`, and commits it.
void Commit(Sql& sql, SqlTransaction kind, const Database::Work& work) {
  sql.Begin(kind);
  try {
    work(sql);
    sql.Run("COMMIT");
  } catch (...) {
    sql.AbandonTransaction();
    throw;
  }
}

}  // namespace

/// A connection lent by a pool, which goes back to it at the end of the scope.
class Database::Loan {
 public:
  Loan(Database& database, Pool& pool, bool isReader)
      : database(database), pool(pool), sql(database.Take(pool, isReader)) {}
  Loan(const Loan&) = delete;
  Loan& operator=(const Loan&) = delete;
  ~Loan() { database.Give(pool, std::move(sql)); }

  Sql& operator*() const { return *sql; }
  Sql* operator->() const { return sql.get(); }

 private:
  Database& database;
  Pool& pool;
  std::unique_ptr<Sql> sql;
};

Database::Database(std::string where, std::chrono::milliseconds answerBound)
    : location(std::move(where)),
      patience(std::make_shared<SqlPatience>(answerBound)),
      writesBeside(IsPostgresAddress(location)) {
  readers.Limit = INT_MAX;
  if (writesBeside) {
    writers.Limit = WRITER_CONNECTIONS;
    const Loan migrating(*this, writers, /*isReader=*/false);
    // Another process may be changing the tables meanwhile, which takes as long as a change does here.
    const Sql::PatientWaits patient(*migrating, MIGRATION_ANSWER_BOUND);
    Commit(*migrating, SqlTransaction::Exclusive, Migrate);
  } else {
    writer = std::make_unique<Sql>(location);
    Commit(*writer, SqlTransaction::Exclusive, Migrate);
    // The next batch runs while the disk takes the last one.
    writer->DeferLogFlush();
    logCopier = std::make_unique<Sql>(location);
    try {
      // Until the first copy after a commit, the log grows only as far as the room that there is now allows.
      BoundLog(CopyLogAlone(*logCopier, /*restart=*/false), /*isEmptying=*/false);
    } catch (const StorageError&) {
      // The first batch finds out whether there is room.
    }
    // Copying the log after a commit would hold up the next batch for the file's own flush too.
    writer->WatchLog([this](int pages) {
      const int step = logPagesPerCopy;
      const bool isDue = pages / step != loggedPages / step;
      loggedPages = pages;
      if (!isDue) return;
      {
        const std::scoped_lock lock(logMutex);
        logWantsCopy = true;
      }
      logGrown.notify_one();
    });
    logKeeper =
        StartThread("the database's log thread", [this](std::stop_token stop) { KeepLog(std::move(stop)); });
  }
}

template <class IsDone>
void Database::FlushUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& woken, IsDone isDone) {
  while (!isDone()) {
    if (!isFlushing && batchesEnded > batchesFlushed) {
      Flush(lock);
    } else {
      woken.wait(lock);
    }
  }
}

void Database::Read(const Work& work) {
  // It waits when `work` throws, since a refusal may rest on what it saw as much as an answer does.
  ReadBeforeWrite(work);
  AwaitFlushOfSeen();
}

void Database::ReadBeforeWrite(const Work& work) {
  try {
    ReadSnapshot(work);
  } catch (...) {
    // No write follows to wait for what it saw.
    AwaitFlushOfSeen();
    throw;
  }
}

void Database::AwaitFlushOfSeen() {
  if (writesBeside || isFlushLeftToCaller) return;
  // The view may hold any batch whose commit had begun by now.
  const uint64_t seen = batchesShown;
  if (batchesFlushed >= seen) return;
  std::unique_lock lock(writerMutex);
  FlushUntil(lock, logFlushed, [&] { return batchesFlushed >= seen; });
}

Database::FlushLeftToCaller::FlushLeftToCaller() : wasLeft(std::exchange(isFlushLeftToCaller, true)) {}

Database::FlushLeftToCaller::~FlushLeftToCaller() {
  isFlushLeftToCaller = wasLeft;
}

void Database::AfterFlush(std::function<void()> then) {
  const uint64_t seen = batchesShown;
  if (!writesBeside && batchesFlushed < seen) {
    const std::scoped_lock lock(writerMutex);
    if (batchesFlushed < seen) {
      // The writes of that batch wait for its flush, and make it.
      afterFlush.emplace_back(seen, std::move(then));
      return;
    }
  }
  then();
}

void Database::ReadSnapshot(const Work& work) {
  const Loan reader(*this, readers, /*isReader=*/true);
  reader->Begin(SqlTransaction::Read);
  std::exception_ptr failure;
  try {
    work(*reader);
  } catch (...) {
    failure = std::current_exception();
  }
  reader->AbandonTransaction();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void Database::Write(const Work& work) {
  if (writesBeside) {
    WriteBeside(work);
  } else {
    WriteInTurn(work);
  }
}

void Database::WriteInTurn(const Work& work) {
  PendingWrite write{work};
  std::unique_lock lock(writerMutex);
  nextBatch.push_back(&write);
  write.Woken.wait(lock, [&] { return write.Taken || !writerIsBusy; });
  if (!write.Taken) {
    Batch batch{++batchesBegun, std::exchange(nextBatch, {})};
    for (PendingWrite* member : batch.Writes)
      member->Taken = true;
    writerIsBusy = true;
    const bool isDiskFull = std::exchange(lastBatchFoundNoSpace, false);
    lock.unlock();
    // The log most likely filled the disk. Emptied before this batch grows it, it gives back its space,
    // and whatever room was freed meanwhile goes to the copy into the file rather than to the log. One that
    // this batch would grow far past where it was at its last copy, as it does while that copy takes long,
    // would go on to fill the disk: the batch waits for that copy and empties it first.
    if (isDiskFull || (loggedPages > 0 && loggedPages >= logPagesToEmptyAt - batchPagesAtMost)) {
      EmptyLogInTurn();
    }
    const int loggedBefore = loggedPages;
    RunBatch(batch);
    // A batch grows the log about as far as the last ones did, and is held back before it would pass the
    // bound.
    batchPagesAtMost = std::max(loggedPages - loggedBefore, batchPagesAtMost - batchPagesAtMost / 16);
    const bool foundNoSpace = std::ranges::any_of(
        batch.Writes, [](const PendingWrite* member) { return IsForWantOfSpace(member->Failure); });
    lock.lock();
    lastBatchFoundNoSpace = foundNoSpace;
    batchesEnded = batch.Number;
    unflushed.push_back(std::move(batch));
    HandOverTurn();
  }
  FlushUntil(lock, write.Woken, [&] { return write.Settled; });
  if (write.Failure) std::rethrow_exception(write.Failure);
}

void Database::Flush(std::unique_lock<std::mutex>& lock) {
  isFlushing = true;
  const uint64_t through = batchesEnded;
  lock.unlock();
  std::exception_ptr failure;
  try {
    writer->FlushLog();
  } catch (const StorageError&) {
    // The changes are in the file for all to see and may yet reach the disk, but their writers hear that they
    // failed.
    failure = std::current_exception();
  }
  lock.lock();
  isFlushing = false;
  batchesFlushed = through;
  std::erase_if(unflushed, [&](const Batch& batch) {
    if (batch.Number > through) return false;
    for (PendingWrite* write : batch.Writes) {
      if (!write->Failure) write->Failure = failure;
      write->Settled = true;
      write->Woken.notify_one();
    }
    return true;
  });
  // A batch that ended meanwhile needs a flush of its own, which one of its writes makes.
  if (!unflushed.empty()) unflushed.front().Writes.front()->Woken.notify_one();
  logFlushed.notify_all();
  std::vector<std::function<void()>> due;
  std::erase_if(afterFlush, [&](auto& waiting) {
    if (waiting.first > through) return false;
    due.push_back(std::move(waiting.second));
    return true;
  });
  if (due.empty()) return;
  lock.unlock();
  for (const auto& then : due)
    then();
  lock.lock();
}

void Database::HandOverTurn() {
  writerIsBusy = false;
  if (!nextBatch.empty()) nextBatch.front()->Woken.notify_one();
  turnFree.notify_all();
}

void Database::RunBatch(const Batch& batch) noexcept {
  bool hasChanges = false;
  try {
    writer->Begin(SqlTransaction::Write);
    for (PendingWrite* write : batch.Writes)
      hasChanges |= RunIsolated(*write);
    if (hasChanges) writer->HoldFileRoom();
    batchesShown = batch.Number;
    writer->Run(hasChanges ? SqlText("COMMIT") : SqlText("ROLLBACK"));
  } catch (...) {
    // Refusals fail too: one may rest on a change that is now lost.
    for (PendingWrite* write : batch.Writes)
      write->Failure = std::current_exception();
    writer->AbandonTransaction();
    return;
  }
  if (!hasChanges) return;
  try {
    // A copy of the log that began before the commit may have shrunk the file meanwhile to what it copied.
    writer->HoldFileRoom();
  } catch (const StorageError&) {
    // The next batch finds out whether there is room.
  }
}

bool Database::RunIsolated(PendingWrite& write) {
  writer->Run("SAVEPOINT work");
  try {
    write.Run(*writer);
  } catch (...) {
    if (!writer->InTransaction()) throw;  // A disk error has taken the whole transaction with it.
    write.Failure = std::current_exception();
    writer->Run("ROLLBACK TO work");
  }
  writer->Run("RELEASE work");
  return !write.Failure;
}

void Database::WriteBeside(const Work& work) {
  const Loan sql(*this, writers, /*isReader=*/false);
  for (int attempt = 1; attempt <= ATTEMPTS_BESIDE_OTHERS; ++attempt) {
    try {
      Commit(*sql, SqlTransaction::Write, work);
      return;
    } catch (const StorageConflict&) {
      PauseBefore(attempt);
    }
  }
  // Alone, nothing can clash with it: it waits for the writers under way, and the next ones wait for it.
  Commit(*sql, SqlTransaction::Exclusive, work);
}

void Database::EmptyLogInTurn() noexcept {
  try {
    const Sql::LogCopy copy = CopyLogAlone(*writer, /*restart=*/true);
    // The file system gives the emptied log's blocks out again only once their freeing is on disk.
    writer->FlushLog();
    BoundLog(copy, /*isEmptying=*/true);
  } catch (const StorageError&) {
    // There is no room even for that: the batch finds out whether there is for it.
  }
}

void Database::KeepLog(std::stop_token stop) noexcept {
  std::unique_lock lock(logMutex);
  while (logGrown.wait(lock, stop, [&] { return logWantsCopy; })) {
    logWantsCopy = false;
    lock.unlock();
    try {
      const Sql::LogCopy copy = CopyLogAlone(*logCopier, /*restart=*/false);
      logPagesPerCopy = std::clamp(copy.RoomPages / 4, LOG_PAGES_PER_COPY_AT_LEAST, LOG_PAGES_PER_COPY);
      BoundLog(copy, /*isEmptying=*/false);
      if (copy.Pages >= LOG_PAGES_AT_MOST || !copy.HasRoomToGrow) {
        // A reader that holds on to the log keeps it whole, and each try to empty it waits for that reader:
        // they come no more often than while there is room.
        if (const Sql::LogCopy emptied = EmptyLog(); emptied.Copied < emptied.Pages) {
          logPagesPerCopy = LOG_PAGES_PER_COPY;
        }
      }
    } catch (const StorageError&) {
      // The changes are safe in the log, and the next copy tries again.
    }
    lock.lock();
  }
}

Sql::LogCopy Database::EmptyLog() {
  {
    std::unique_lock lock(writerMutex);
    turnFree.wait(lock, [&] { return !writerIsBusy; });
    writerIsBusy = true;
  }
  // Writes that come meanwhile wait for the turn as they would for a batch, and then share one flush.
  std::exception_ptr failure;
  Sql::LogCopy copy;
  try {
    copy = CopyLogAlone(*logCopier, /*restart=*/true);
    // The file system gives the emptied log's blocks out again only once their freeing is on disk.
    writer->FlushLog();
    BoundLog(copy, /*isEmptying=*/true);
  } catch (...) {
    failure = std::current_exception();
  }
  {
    const std::scoped_lock lock(writerMutex);
    HandOverTurn();
  }
  if (failure) std::rethrow_exception(failure);
  return copy;
}

Sql::LogCopy Database::CopyLogAlone(Sql& sql, bool restart) {
  const std::scoped_lock lock(logCopyMutex);
  return sql.CopyLog(restart);
}

void Database::BoundLog(const Sql::LogCopy& copy, bool isEmptying) {
  if (isEmptying) {
    isLogKept = copy.Copied < copy.Pages;
    // Its next commit tells how long it has grown since.
    if (copy.Pages == 0) loggedPages = 0;
  }
  // A batch would wait in vain for the reader: once the disk is full, the next one tries.
  if (isLogKept) {
    logPagesToEmptyAt = INT_MAX;
    return;
  }
  const int64_t pages = int64_t{std::max(copy.Pages, 0)} + copy.RoomPages / 2;
  logPagesToEmptyAt = static_cast<int>(std::min<int64_t>(pages, INT_MAX));
}

std::unique_ptr<Sql> Database::Take(Pool& pool, bool isReader) {
  {
    std::unique_lock lock(pool.Mutex);
    pool.Returned.wait(lock, [&] { return !pool.Idle.empty() || pool.Open < pool.Limit; });
    if (!pool.Idle.empty()) {
      std::unique_ptr<Sql> sql = std::move(pool.Idle.back());
      pool.Idle.pop_back();
      return sql;
    }
    ++pool.Open;
  }
  try {
    auto sql = std::make_unique<Sql>(location, patience);
    if (isReader) sql->MakeReadOnly();
    return sql;
  } catch (...) {
    Give(pool, nullptr);
    throw;
  }
}

void Database::Give(Pool& pool, std::unique_ptr<Sql> sql) {
  {
    const std::scoped_lock lock(pool.Mutex);
    if (sql) {
      pool.Idle.push_back(std::move(sql));
    } else {
      --pool.Open;
    }
  }
  pool.Returned.notify_one();
}

}  // namespace tarvo
