list(APPEND PLATFORM_CONTROLS_SOURCES
  controls/controls.cpp
  controls/classic.cpp
  controls/button.cpp
  controls/static.cpp
  controls/edit.cpp
  controls/progress.cpp
  controls/dialog.cpp
  controls/dialog_keys.cpp
  controls/dialog_items.cpp
  controls/messagebox.cpp
  controls/info_icon.cpp
)
