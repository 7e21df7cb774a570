list(APPEND PLATFORM_CORE_SOURCES
  core/resources.cpp
  core/clock.cpp
  core/registry.cpp
  core/window_tree.cpp
  core/geometry.cpp
  core/focus.cpp
  core/message_queue.cpp
  core/input.cpp
  core/default_proc.cpp
  core/timers.cpp
  core/painting.cpp
  core/menus.cpp
  core/menu_bar.cpp
  core/accelerators.cpp
  core/shell.cpp
  core/headless.cpp
)
