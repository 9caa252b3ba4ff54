#pragma once

#include <chrono>

namespace tarvo {

class Sql;

/// A migration may rewrite a whole table in one statement, before the process serves anybody: on PostgreSQL,
/// its answers are awaited this long at least.
inline constexpr std::chrono::minutes MIGRATION_ANSWER_BOUND{10};

/// Applies the numbered migrations that the database has not had yet. Refuses one made by a newer server.
void Migrate(Sql& sql);
/// Applies them up to the one numbered `last`, as an older server left the database: for a test of what a
/// later one carries over.
void MigrateUpTo(Sql& sql, int last);

}  // namespace tarvo
