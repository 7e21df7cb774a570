// pixelsifter-times: the World Best Times server. SIGTERM or SIGINT stops it
// after the requests in hand; every acknowledged upload is already committed.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/options.h"
#include "server/service.h"
#include "server/store.h"

int main(int argc, char** argv) {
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

    try {
        std::unique_ptr<times::Store> store =
            times::openstore(options.database, options.service.threads, options.sqlitesync);
        times::Service service(*store, options.service);
        int port = service.bind();
        printf("pixelsifter-times: serving http://%s:%d/ from %s\n", options.service.host.c_str(),
               port, options.database.c_str());
        fflush(stdout);

        std::atomic<bool> finished{false};
        std::thread stopper([&] {
            int received = 0;
            sigwait(&signals, &received);
            // The server may be between binding and listening: ask until it ends.
            while (!finished) {
                service.stop();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        service.run();
        finished = true;
        pthread_kill(stopper.native_handle(), SIGTERM);  // wakes it if no signal came
        stopper.join();
        fprintf(stderr, "pixelsifter-times: stopped\n");
    } catch (const std::exception& error) {
        fprintf(stderr, "pixelsifter-times: %s\n", error.what());
        return 1;
    }
    return 0;
}
