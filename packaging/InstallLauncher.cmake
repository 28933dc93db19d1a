# SPDX-License-Identifier: GPL-3.0-or-later
# Run by `cmake --install` and by the Debian package's install step: the launcher link and the desktop entry depend on the prefix
# the game is installed into, so they are made here, then installed with file(INSTALL) so that
# install_manifest.txt lists them like every other file.
# In: TUMBLO_LAUNCHER_DIR (may be empty), TUMBLO_GAME_DIR, TUMBLO_DATA_DIR, TUMBLO_PACKAGING_DIR,
#     TUMBLO_STAGE_DIR.

get_filename_component(tumblo_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(tumblo_launcher_dir "${TUMBLO_LAUNCHER_DIR}")
if(tumblo_launcher_dir STREQUAL "")
  # A distribution's games keep their launchers in /usr/games; anywhere else, bin is on the PATH.
  if(tumblo_prefix STREQUAL "/usr")
    set(tumblo_launcher_dir games)
  else()
    set(tumblo_launcher_dir bin)
  endif()
endif()

# The launcher is a relative symlink, so the installed tree can move as a whole; the game resolves
# it and finds its folder.
file(RELATIVE_PATH tumblo_link_target "/${tumblo_launcher_dir}" "/${TUMBLO_GAME_DIR}/tumblo")
file(REMOVE_RECURSE "${TUMBLO_STAGE_DIR}")
file(MAKE_DIRECTORY "${TUMBLO_STAGE_DIR}")
file(CREATE_LINK "${tumblo_link_target}" "${TUMBLO_STAGE_DIR}/tumblo" SYMBOLIC)
file(INSTALL DESTINATION "${tumblo_prefix}/${tumblo_launcher_dir}" TYPE FILE
     FILES "${TUMBLO_STAGE_DIR}/tumblo")

# Exec names the launcher by its full path: a desktop session's PATH often lacks ~/.local/bin.
# A path with characters the desktop entry format reserves is quoted and escaped as it requires.
set(TUMBLO_EXEC "${tumblo_prefix}/${tumblo_launcher_dir}/tumblo")
if(TUMBLO_EXEC MATCHES "[^A-Za-z0-9/._+-]")
  string(REPLACE "\\" "\\\\\\\\" TUMBLO_EXEC "${TUMBLO_EXEC}")
  foreach(c "\"" "`" "$")
    string(REPLACE "${c}" "\\\\${c}" TUMBLO_EXEC "${TUMBLO_EXEC}")
  endforeach()
  string(REPLACE "%" "%%" TUMBLO_EXEC "${TUMBLO_EXEC}")
  set(TUMBLO_EXEC "\"${TUMBLO_EXEC}\"")
endif()
configure_file("${TUMBLO_PACKAGING_DIR}/tumblo.desktop.in" "${TUMBLO_STAGE_DIR}/tumblo.desktop" @ONLY)
file(INSTALL DESTINATION "${tumblo_prefix}/${TUMBLO_DATA_DIR}/applications" TYPE FILE
     FILES "${TUMBLO_STAGE_DIR}/tumblo.desktop")
