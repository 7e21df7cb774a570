/*
 * Starts a private PostgreSQL server by running its command-line tools through a shell, keeping
 * their combined output and exit status. The constructor checks that the tools exist, makes a
 * temporary directory, initialises a cluster in it and starts the server listening only on a unix
 * socket in that directory. Any failed step returns early, leaving started_ false and a reason in
 * why_. Every command goes through run, which starts from the root directory and, when the process
 * is root, switches to the unprivileged user. sql and newdatabase reach the server with psql over
 * that socket, and the destructor stops the server before deleting the directory.
 */
#include "pgcluster.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace timestest {

namespace {

const char* const kBin = "/usr/lib/postgresql/15/bin";

// Appending 2>&1 folds error messages into the returned text, so callers can copy a tool's
// complaint into why_. status is the exit code, or -1 when popen fails or the command ended by a
// signal.
std::string capture(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        *status = -1;
        return "cannot run " + command;
    }
    std::array<char, 512> buffer;
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
    int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

}  // namespace

std::string PgCluster::run(const std::string& command, int* status) {
    // The command starts from / so that it does not depend on the caller's working directory,
    // which the other user may be unable to enter. When user_ is empty, the command runs as the
    // current user.
    std::string prefix = "cd / && " + (user_.empty() ? std::string() : "runuser -u " + user_ + " -- ");
    return capture(prefix + command, status);
}

PgCluster::PgCluster() {
    if (access((std::string(kBin) + "/initdb").c_str(), X_OK) != 0) {
        why_ = std::string("PostgreSQL 15 is not installed (no ") + kBin +
               "/initdb; tools/install-deps.sh installs the postgresql package)";
        return;
    }
    char pattern[] = "/tmp/pixelsifter-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        why_ = "cannot make a temporary directory";
        return;
    }
    directory_ = pattern;
    // PostgreSQL refuses to run as root: hand the directory to nobody.
    if (geteuid() == 0) {
        user_ = "nobody";
        if (chown(directory_.c_str(), 65534, 65534) != 0) {
            why_ = "cannot give " + directory_ + " to nobody";
            return;
        }
    }
    int status = 0;
    // Trust authentication lets psql connect as postgres without a password. --no-sync skips
    // flushing the new cluster's files to disk.
    std::string output = run(std::string(kBin) + "/initdb -D " + directory_ +
                                 "/data -A trust -U postgres --no-sync -E UTF8 --locale=C",
                             &status);
    if (status != 0) {
        why_ = "initdb failed: " + output;
        return;
    }
    // With -w, pg_ctl waits up to 60 s for startup. listen_addresses='' turns TCP off, so the only
    // way in is the socket in directory_, which sql and newdatabase name as their host.
    output = run(std::string(kBin) + "/pg_ctl -D " + directory_ + "/data -l " + directory_ +
                     "/log -w -t 60 -o \"-c listen_addresses='' -k " + directory_ +
                     " -p 5432 -c max_connections=200 -c fsync=on\" start",
                 &status);
    if (status != 0) {
        int ignored;
        // pg_ctl was told to send the server's messages to the log file with -l, so that file is
        // appended to pg_ctl's own output.
        why_ = "pg_ctl start failed: " + output + capture("cat " + directory_ + "/log", &ignored);
        return;
    }
    started_ = true;
}

PgCluster::~PgCluster() {
    int status;
    if (started_) run(std::string(kBin) + "/pg_ctl -D " + directory_ + "/data -m fast -w stop", &status);
    if (!directory_.empty()) capture("rm -rf " + directory_, &status);
}

std::string PgCluster::sql(const std::string& database, const std::string& statement) {
    int status;
    std::string output = run("/usr/bin/psql -h " + directory_ + " -p 5432 -U postgres -d " + database +
                                 " -qAt -v ON_ERROR_STOP=1 -c \"" + statement + "\"",
                             &status);
    if (status != 0) return "psql failed: " + output;
    return output;
}

std::string PgCluster::newdatabase(const std::string& name) {
    sql("postgres", "CREATE DATABASE " + name);
    // The host part of the URL is empty, and host= names the socket directory, so the connection
    // goes over the unix socket on port 5432.
    return "postgresql://postgres@/" + name + "?host=" + directory_ + "&port=5432";
}

}  // namespace timestest
