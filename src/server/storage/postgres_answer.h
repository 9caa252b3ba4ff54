#pragma once

#include <chrono>

struct pg_conn;

namespace tarvo {

class SqlPatience;

// Waits on a connection in non-blocking mode, so that no wait for the server outlasts its deadline, nor the
// end of waits that `patience` sets while it lasts. Each is false when either came first, and then the
// connection is no more use: a late answer would be taken for the next statement's.

/// Until the connection that `PQconnectStartParams` began is made, or has failed.
bool AwaitConnection(pg_conn* connection, std::chrono::steady_clock::time_point deadline,
                     const SqlPatience& patience);

/// Until the next result of what was sent can be taken without blocking, or the connection has failed so that
/// taking it gives the error; meanwhile it sends what libpq still holds of the statement.
bool AwaitAnswer(pg_conn* connection, std::chrono::steady_clock::time_point deadline,
                 const SqlPatience& patience);

}  // namespace tarvo
