#pragma once

namespace tarvo {

class Sql;

/// Applies the numbered migrations that the database has not had yet. Refuses one made by a newer server.
void Migrate(Sql& sql);
/// Applies them up to the one numbered `last`, as an older server left the database: for a test of what a
/// later one carries over.
void MigrateUpTo(Sql& sql, int last);

}  // namespace tarvo
