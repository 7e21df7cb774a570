// The desktop backend's X error handler on a real X server (a private Xvfb):
// a request about a window that no longer exists is reported once and
// survived, where Xlib's own handler would end the process.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/core/core.h"
#include "platform/core/x11_desktop.h"

namespace {

// A private Xvfb for the test's life; `display` is empty when none could start.
class PrivateXServer {
public:
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int quiet = open("/dev/null", O_WRONLY);  // its notes on taken display numbers
            if (quiet >= 0) dup2(quiet, 2);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
                   "320x240x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number and its line end may come in two writes: closing the pipe
        // between them would end the server with SIGPIPE.
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~PrivateXServer() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string display;

private:
    pid_t pid_ = -1;
};

TEST(X11Errors, ARequestOnADestroyedWindowIsReportedOnceAndSurvived) {
    PrivateXServer server;
    if (server.display.empty()) GTEST_SKIP() << "Xvfb could not start";
    // The layer's reset forgets the kinds reported before, as a new program
    // would: every run of this test sees its first error of a kind reported.
    core::ResetAll(false);
    EXPECT_EQ(core::x11::ErrorsSurvived(), 0u);
    core::x11::InstallErrorHandler();
    Display* display = XOpenDisplay(server.display.c_str());
    ASSERT_NE(display, nullptr) << "cannot connect to " << server.display;
    Window root = DefaultRootWindow(display);

    // What SDL's wake-up did: a message sent to a window already destroyed.
    Window gone = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent wakeup{};
    wakeup.xclient.type = ClientMessage;
    wakeup.xclient.window = gone;
    wakeup.xclient.format = 32;
    unsigned long before = core::x11::ErrorsSurvived();
    testing::internal::CaptureStderr();
    XSendEvent(display, gone, False, NoEventMask, &wakeup);
    XSync(display, False);
    // A second error of the same kind, and one of another kind.
    XSendEvent(display, gone, False, NoEventMask, &wakeup);
    XMapWindow(display, gone);
    XSync(display, False);
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(core::x11::ErrorsSurvived() - before, 3u);
    // One line for the X_SendEvent errors (request 25), one for X_MapWindow (8).
    size_t first = log.find("BadWindow");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("request 25."), std::string::npos) << log;
    EXPECT_EQ(log.find("request 25.", log.find("request 25.") + 1), std::string::npos) << log;
    EXPECT_NE(log.find("request 8."), std::string::npos) << log;

    // The connection still works after the errors.
    Window alive = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    XWindowAttributes attributes{};
    EXPECT_NE(XGetWindowAttributes(display, alive, &attributes), 0);
    EXPECT_EQ(attributes.width, 10);
    XCloseDisplay(display);
}

}  // namespace
