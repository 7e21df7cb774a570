// A throwaway PostgreSQL server for tests and benchmarks: initdb in a temporary
// directory, listening only on a unix socket there, run as an unprivileged user
// when we are root, stopped and removed at the end.
#pragma once

#include <string>

namespace timestest {

class PgCluster {
public:
    PgCluster();   // starts it; on failure available() is false and why() says why
    ~PgCluster();  // stops it and removes its directory
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    bool available() const { return started_; }
    const std::string& why() const { return why_; }
    // A postgresql:// URL of a fresh database made for the caller.
    std::string newdatabase(const std::string& name);
    // Runs one SQL statement with psql; its output, or "psql failed: ..." on failure.
    std::string sql(const std::string& database, const std::string& statement);

private:
    std::string run(const std::string& command, int* status);  // as the cluster's user
    std::string directory_;
    std::string user_;
    std::string why_;
    bool started_ = false;
};

}  // namespace timestest
