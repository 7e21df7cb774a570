list(APPEND PLATFORM_CONTROLS_SOURCES
  controls/controls.cpp
)
