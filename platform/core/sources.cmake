list(APPEND PLATFORM_CORE_SOURCES
  core/resources.cpp
  core/clock.cpp
)
