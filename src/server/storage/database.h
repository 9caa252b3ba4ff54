#pragma once

#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/sql.h"

namespace tarvo {

/// The server's storage: runs work inside transactions. Any thread but a network thread may call it, since
/// both calls block. Opening it brings the schema up to date. It lies in a SQLite file or, at a
/// `postgresql://` address, on a PostgreSQL server.
class Database {
 public:
  using Work = std::function<void(Sql&)>;

  /// On PostgreSQL, each answer of the server, and each new connection, is awaited for `answerBound` at most.
  explicit Database(std::string location, std::chrono::milliseconds answerBound = DEFAULT_ANSWER_BOUND);

  /// What the connections to a PostgreSQL server wait for.
  const std::shared_ptr<SqlPatience>& Patience() const { return patience; }

  /// Runs `work` on one consistent view, and returns or passes on what it throws once what it saw of this
  /// process's writes is on disk.
  /// Readers wait neither for each other nor for a writer, only for the flush of changes that they saw. (Of
  /// another process on the same file, a reader may see a change a flush before it is on disk.)
  void Read(const Work& work);
  /// Runs `work` as `Read` does, for a thread that goes on to `Write`: it does not wait for what it saw to
  /// reach the disk, since that write waits for it. When `work` throws, no write follows, and it waits.
  void ReadBeforeWrite(const Work& work);

  /// While one lives, the reads of its thread do not wait for the flush of what they saw: its caller answers
  /// through `AfterFlush` instead, and the thread is free for the next reads meanwhile.
  class FlushLeftToCaller {
   public:
    FlushLeftToCaller();
    FlushLeftToCaller(const FlushLeftToCaller&) = delete;
    FlushLeftToCaller& operator=(const FlushLeftToCaller&) = delete;
    ~FlushLeftToCaller();

   private:
    bool wasLeft;
  };
  /// Calls `then` once what any read has seen by now is on disk: at once, or on the thread that flushes it.
  void AfterFlush(std::function<void()> then);

  /// Runs `work` all or nothing, and returns once its changes are on disk. An exception undoes them and is
  /// passed on. In a file, writes that arrive together run in order on one of their threads as one batch.
  /// A batch is flushed to disk beside the next one, and a flush takes every batch that has ended by then.
  /// On PostgreSQL each runs beside the others, of this process and of any other, as though it ran alone; one
  /// that the database undoes for a clash with another runs again from the start, and after a few clashes
  /// alone, so `work` may run more than once and must change nothing but the database.
  void Write(const Work& work);

  /// A file's log of changes grows by this many pages between two copies into the file, which a thread of
  /// its own makes beside the writer.
  static constexpr int LOG_PAGES_PER_COPY = 1000;
  /// Readers may keep that copy from emptying the log, and a writer that never pauses keeps it from starting
  /// again: when it has grown to this many pages, or the disk has no room for it to grow until the next copy,
  /// that copy takes the writer's turn to empty it. The batch after one that found no space empties it first,
  /// and so does one that finds it grown into half the room that the last copy left, once that copy ends.
  static constexpr int LOG_PAGES_AT_MOST = 8000;
  /// Where the disk holds fewer than four times `LOG_PAGES_PER_COPY` pages of the log, a copy comes each time
  /// the log grows by a quarter of what the disk held at the last one, or by this many pages: the file grows
  /// by what a copy moves into it as well, so the log never fills that room before a copy sees that it must
  /// be emptied.
  static constexpr int LOG_PAGES_PER_COPY_AT_LEAST = 8;

 private:
  /// Waits under `writerMutex`, and is woken alone: to begin a batch, to flush one, or once it is settled.
  struct PendingWrite {
    const Work& Run;
    std::condition_variable Woken;
    /// Its batch has begun.
    bool Taken = false;
    /// Its batch has ended and been flushed.
    bool Settled = false;
    std::exception_ptr Failure;
  };

  /// Writes that run in one transaction, numbered from 1 in order.
  struct Batch {
    uint64_t Number = 0;
    std::vector<PendingWrite*> Writes;
  };

  /// Connections lent to one kind of transaction, of which at most `Limit` are open at once.
  struct Pool {
    std::mutex Mutex;
    std::condition_variable Returned;
    std::vector<std::unique_ptr<Sql>> Idle;
    int Open = 0;
    int Limit = 0;
  };

  void ReadSnapshot(const Work& work);
  /// Returns once what any read has seen by now of this process's writes is on disk.
  void AwaitFlushOfSeen();

  void WriteInTurn(const Work& work);
  /// Puts every batch that has ended on disk, and settles their writes. Called with `writerMutex` held, by
  /// any thread that waits for a flush while none is under way; it unlocks the mutex meanwhile.
  void Flush(std::unique_lock<std::mutex>& lock);
  /// Waits on `woken` until `isDone`, making each flush that falls due meanwhile.
  template <class IsDone>
  void FlushUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& woken, IsDone isDone);
  /// Ends the writer's turn, with `writerMutex` held, and wakes one write that may begin the next batch.
  void HandOverTurn();
  void RunBatch(const Batch& batch) noexcept;
  /// False when the write failed and was undone. Throws when the whole transaction is lost.
  bool RunIsolated(PendingWrite& write);

  void WriteBeside(const Work& work);

  /// Copies the log into the file each time it has grown enough, until asked to stop.
  void KeepLog(std::stop_token stop) noexcept;
  /// Waits for the writer's turn, and copies the whole log while nothing writes to it. Returns how far it
  /// got.
  Sql::LogCopy EmptyLog();
  /// Empties the log through the writer, in its turn, once a batch has found no space or the log has grown
  /// to `logPagesToEmptyAt`.
  void EmptyLogInTurn() noexcept;
  /// Copies the log as `Sql::CopyLog` does, once no other copy of this process is under way.
  Sql::LogCopy CopyLogAlone(Sql& sql, bool restart);
  /// After a copy, sets how long the log may grow before a batch empties it first; `isEmptying` for one that
  /// was to empty it, which shows whether a reader keeps it.
  void BoundLog(const Sql::LogCopy& copy, bool isEmptying);

  class Loan;
  /// Waits for an idle connection, or opens one while fewer than the limit are open.
  std::unique_ptr<Sql> Take(Pool& pool, bool isReader);
  /// Takes a connection back; none when one could not be opened.
  void Give(Pool& pool, std::unique_ptr<Sql> connection);

  std::string location;
  std::shared_ptr<SqlPatience> patience;
  bool writesBeside;

  // A file's one writer, and the flushes of its batches.
  std::mutex writerMutex;
  /// For the copying of the log, which takes a turn of its own.
  std::condition_variable turnFree;
  /// For readers.
  std::condition_variable logFlushed;
  std::vector<PendingWrite*> nextBatch;
  bool writerIsBusy = false;
  /// A write of the last batch failed for want of space.
  bool lastBatchFoundNoSpace = false;
  std::unique_ptr<Sql> writer;
  uint64_t batchesBegun = 0;
  /// Set before the batch's commit, when others may begin to see it.
  std::atomic<uint64_t> batchesShown = 0;
  uint64_t batchesEnded = 0;
  /// Changed only under the mutex, and read without it by readers that need not wait.
  std::atomic<uint64_t> batchesFlushed = 0;
  bool isFlushing = false;
  /// Batches that have ended, until a flush settles them.
  std::vector<Batch> unflushed;
  /// What `AfterFlush` was given, with the last batch that it waits for.
  std::vector<std::pair<uint64_t, std::function<void()>>> afterFlush;

  Pool writers;
  Pool readers;

  // The copying of a file's log, which ends before any connection closes.
  int loggedPages = 0;  // Only in the writer's turn.
  /// What the latest batches added to the log at most, forgetting a large one over the batches after it. Only
  /// in the writer's turn.
  int batchPagesAtMost = 0;
  /// The pages between two copies, as the disk's room allows after the last one. The first comes soon, to see
  /// how much room there is.
  std::atomic<int> logPagesPerCopy = LOG_PAGES_PER_COPY_AT_LEAST;
  /// The log's length at which the writer's next batch empties it first: what it held at the last copy and
  /// half the room that was left then. It grows that far only where the room is short and a copy takes long,
  /// as each does on a slow disk, which would otherwise let the writer fill the disk with it meanwhile.
  std::atomic<int> logPagesToEmptyAt = INT_MAX;
  /// The last try to empty the log found a reader that keeps it, which each batch would wait for in vain.
  std::atomic<bool> isLogKept = false;
  /// Held for each copy of the log, which would otherwise find another under way and give up at once.
  std::mutex logCopyMutex;
  std::mutex logMutex;
  std::condition_variable_any logGrown;
  bool logWantsCopy = false;
  std::unique_ptr<Sql> logCopier;
  std::jthread logKeeper;
};

}  // namespace tarvo
