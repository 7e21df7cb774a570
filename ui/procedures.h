// The window procedures of the program's twelve window classes. Each is a switch on
// the message; what it does not handle goes to DefWindowProcA.
#pragma once

#include "platform/platform.h"

LRESULT WindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);      // "Main Window"
LRESULT NullWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);  // plain containers

LRESULT GridWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GameWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT VClueWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HClueWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT VClueDispWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HClueDispWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT StatusWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TimerWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MinesWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
