#pragma once

namespace tarvo {

class Sql;

/// Applies the numbered migrations that the database has not had yet. Refuses one made by a newer server.
void Migrate(Sql& sql);

}  // namespace tarvo
