#include "server/storage/database.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/files.h"

namespace tarvo {
namespace {

TEST(Database, AFailedWriteIsUndoneAloneAmongThoseThatShareItsFlush) {
  constexpr int THREADS = 8;
  constexpr int WRITES_EACH = 50;
  const TemporaryDirectory folder;
  Database database(folder.Path() / "test.db");
  database.Write([](Sql& sql) { sql.RunScript("CREATE TABLE numbers (value INTEGER)"); });

  const auto writeAll = [&] {
    for (int value = 0; value < WRITES_EACH; ++value) {
      const auto work = [&](Sql& sql) {
        sql.Run("INSERT INTO numbers VALUES (?)", {value});
        if (value % 2 == 1) throw std::domain_error("odd");
      };
      if (value % 2 == 1) {
        EXPECT_THROW(database.Write(work), std::domain_error);
      } else {
        database.Write(work);
      }
    }
  };
  std::vector<std::jthread> threads;
  for (int count = 0; count < THREADS; ++count)
    threads.emplace_back(writeAll);
  threads.clear();

  database.Read([&](Sql& sql) {
    const SqlRow totals = sql.Row("SELECT COUNT(*), SUM(value % 2) FROM numbers").value();
    EXPECT_EQ(totals.Int(0), THREADS * WRITES_EACH / 2);
    EXPECT_EQ(totals.Int(1), 0);
  });
}

TEST(Database, RefusesTheDataOfANewerServer) {
  const TemporaryDirectory folder;
  const auto file = folder.Path() / "test.db";
  Database(file).Write([](Sql& sql) { sql.Run("INSERT INTO migrations (number) VALUES (999)"); });
  EXPECT_THROW(Database{file}, StorageError);
}

}  // namespace
}  // namespace tarvo
