// pixelsifter-times: the World Best Times server. SIGTERM or SIGINT stops it
// after the requests in hand; every acknowledged upload is already committed.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/moderate.h"
#include "server/options.h"
#include "server/pgstore.h"
#include "server/service.h"
#include "server/store.h"

namespace {

// Every connection is a file descriptor: take all the process may have, and
// hold no more connections than fit (a few are kept for the database and logs).
void fitconnections(times::HttpLimits& limits) {
    constexpr rlim_t kReserved = 64;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur == RLIM_INFINITY || files.rlim_cur <= kReserved * 2) return;
    rlim_t room = files.rlim_cur - kReserved - static_cast<rlim_t>(limits.workers);
    if (static_cast<rlim_t>(limits.connections) > room) {
        fprintf(stderr, "pixelsifter-times: at most %llu connections fit in the open-file limit, not %d\n",
                static_cast<unsigned long long>(room), limits.connections);
        limits.connections = static_cast<int>(room);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "moderate") return times::moderatemain(std::vector<std::string>(argv + 2, argv + argc));
    times::Options options;
    try {
        options = times::parseoptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        fprintf(stderr, "pixelsifter-times: %s\n%s", error.what(), times::kUsage);
        return 2;
    }
    if (options.help) {
        fputs(times::kUsage, stdout);
        return 0;
    }

    // The signals go to one thread that waits for them, not to whichever runs.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    fitconnections(options.service.limits);

    try {
        std::unique_ptr<times::Store> store =
            times::openstore(options.database, options.service.limits.workers, options.sqlitesync);
        times::Service service(*store, options.service);
        int port = service.bind();
        const std::string& host = options.service.host;
        std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;  // IPv6
        printf("pixelsifter-times: serving http://%s:%d/ from %s\n", shown.c_str(), port,
               times::withoutpassword(options.database).c_str());
        fflush(stdout);

        std::thread stopper([&] {
            int received = 0;
            sigwait(&signals, &received);
            service.stop();
        });
        service.run();  // returns once a signal has stopped it
        stopper.join();
        fprintf(stderr, "pixelsifter-times: stopped\n");
    } catch (const std::exception& error) {
        fprintf(stderr, "pixelsifter-times: %s\n", error.what());
        return 1;
    }
    return 0;
}
