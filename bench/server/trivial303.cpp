// The yardstick for the upload benchmark: the same HTTP library in the same
// mode as pixelsifter-times (epoll, a thread pool of one thread per
// processor), answering every request at once with a constant 303. What the
// real server does beyond this is the price of checking and storing.
//   trivial303 [--threads N]   listens on 127.0.0.1, any free port; prints it
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

const char kBody[] = "<!DOCTYPE html><title>Time uploaded</title><a href=\"/\">World Best Times</a>\n";

MHD_Result answer(void*, MHD_Connection* connection, const char*, const char*, const char*, const char*,
                  size_t* uploadsize, void** context) {
    if (*context == nullptr) {  // the head: wait for the whole request, as the server does
        *context = connection;
        return MHD_YES;
    }
    if (*uploadsize != 0) {
        *uploadsize = 0;
        return MHD_YES;
    }
    MHD_Response* response =
        MHD_create_response_from_buffer(sizeof kBody - 1, const_cast<char*>(kBody), MHD_RESPMEM_PERSISTENT);
    MHD_add_response_header(response, "Location", "/?level=0&mark=x&upload=added#mark");
    MHD_add_response_header(response, "Content-Type", "text/html; charset=utf-8");
    MHD_Result queued = MHD_queue_response(connection, 303, response);
    MHD_destroy_response(response);
    return queued;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned int threads = std::max(2u, std::thread::hardware_concurrency());
    if (argc == 3 && strcmp(argv[1], "--threads") == 0) threads = static_cast<unsigned int>(atoi(argv[2]));
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    MHD_Daemon* daemon = MHD_start_daemon(MHD_USE_EPOLL_INTERNAL_THREAD, 0, nullptr, nullptr, answer, nullptr,
                                          MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
                                          MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_END);
    if (!daemon) {
        fprintf(stderr, "trivial303: cannot listen\n");
        return 1;
    }
    printf("trivial303: serving http://127.0.0.1:%u/\n", MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port);
    fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    MHD_stop_daemon(daemon);
    return 0;
}
