// Shared scaffolding of the window core's tests: a headless start per test and
// a window class that records the messages its windows receive.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace coretest {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message a recording window receives, and optional per-window handlers
// that run before the default handling (return true to stop it).
struct Recorder {
    std::vector<Received> log;
    std::map<HWND, std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>> handlers;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> anyWindow;  // runs for windows without their own

    std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& only = {}) const;
    std::vector<Received> Only(UINT message) const;
    void Clear() { log.clear(); }
};

Recorder& Record();

LRESULT RecordingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers a recording class with the given background (nullptr: none).
void RegisterRecordingClass(const char* name, HBRUSH background);

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible top-level window of the recording class "Top" (white background).
    HWND MakeTop(int x, int y, int width, int height, HMENU menu = nullptr, const char* title = "Top",
                 HWND owner = nullptr);
    // A visible child of `parent` of the recording class `cls`.
    HWND MakeChild(HWND parent, int x, int y, int width, int height, int id = 0, const char* cls = "Child");

    HINSTANCE instance = nullptr;
};

std::string Name(UINT message);  // readable message names for failure output

}  // namespace coretest
