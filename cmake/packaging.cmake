# SPDX-License-Identifier: MIT
# Installing and packaging. `cmake --install` puts the programs, stripped, under the prefix, and
# on Linux the desktop entry, the icons, the AppStream file, the manual pages, the copyright, the
# changelog and the README beside them. `cpack` makes a .deb of a Linux build and a .zip of a
# Windows one; scripts/package builds both.
include(GNUInstallDirs)

# Who answers for the packages: the Debian maintainer and the copyright's contact.
set(LINTREL_MAINTAINER "The Lintrel authors <lintrel@users.noreply.example>")

if(LINTREL_WINDOWS)
  # The .zip holds the programs at its top, beside the licence and the read-me.
  set(LINTREL_INSTALL_BINDIR .)
else()
  set(LINTREL_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  # Debian names the folder after the package.
  set(LINTREL_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/lintrel)
endif()

# Installs one of the two programs, stripped. A Windows Release build strips the program in the
# build folder itself, as that is the file people copy, and keeps its debug information apart in
# <program>.debug beside it, which a debugger finds through the link the program keeps to it. A
# Linux build keeps its debug information in the build folder; the installed copy is stripped.
function(lintrel_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${LINTREL_INSTALL_BINDIR})
  if(LINTREL_WINDOWS)
    if(CMAKE_BUILD_TYPE STREQUAL "Release")
      set(program $<TARGET_FILE_NAME:${target}>)
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${program} ${program}.debug
        COMMAND ${CMAKE_STRIP} --strip-all ${program}
        COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${program}.debug ${program}
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        VERBATIM)
    endif()
  else()
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${LINTREL_INSTALL_BINDIR}")
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all --remove-section=.comment
      \"${installed}/$<TARGET_FILE_NAME:${target}>\" COMMAND_ERROR_IS_FATAL ANY)")
  endif()
endfunction()

# Installs a file of the build gzipped, as Debian ships manual pages and changelogs (-n: no time
# stamp, so that the same text gives the same bytes).
function(lintrel_install_gzipped file destination)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND gzip -9 -n -f -k ${file}
    DEPENDS ${file}
    VERBATIM)
  add_custom_target(gzip-${name} ALL DEPENDS ${file}.gz)
  install(FILES ${file}.gz DESTINATION ${destination})
endfunction()

# Installs a manual page of docs/man (Linux), with this release's version and date.
function(lintrel_install_manual page)
  if(NOT LINTREL_LINUX)
    return()
  endif()
  string(REGEX MATCH "[0-9]$" section ${page})
  set(text ${LINTREL_GENERATED_DIR}/man/${page})
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.in ${text} @ONLY)
  lintrel_install_gzipped(${text} ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

if(LINTREL_WINDOWS)
  # Windows 7's Notepad shows only lines that end in CR LF.
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${LINTREL_GENERATED_DIR}/LICENSE.txt
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/assets/windows-readme.txt.in
    ${LINTREL_GENERATED_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${LINTREL_GENERATED_DIR}/LICENSE.txt ${LINTREL_GENERATED_DIR}/README.txt
    DESTINATION .)
else()
  # Debian's machine-readable copyright: the licence's terms, each line indented by one blank and
  # an empty line written as " .".
  string(REPLACE "Copyright (c) " "" LINTREL_COPYRIGHT_HOLDERS "${LINTREL_COPYRIGHT}")
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(REGEX REPLACE "^.*\n\n(Permission)" "\\1" terms "${licence}")
  string(REGEX REPLACE "\n+$" "" terms "${terms}")
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " LINTREL_LICENCE_TERMS " ${terms}")
  configure_file(${PROJECT_SOURCE_DIR}/assets/debian-copyright.in
    ${LINTREL_GENERATED_DIR}/copyright @ONLY)
  # The changelog's one entry is this release, dated as Debian dates them (RFC 5322).
  execute_process(COMMAND env LC_ALL=C date -u -R -d ${LINTREL_RELEASE_DATE}
    OUTPUT_VARIABLE LINTREL_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  configure_file(${PROJECT_SOURCE_DIR}/assets/debian-changelog.in
    ${LINTREL_GENERATED_DIR}/changelog @ONLY)
  install(FILES ${LINTREL_GENERATED_DIR}/copyright DESTINATION ${LINTREL_INSTALL_DOCDIR})
  lintrel_install_gzipped(${LINTREL_GENERATED_DIR}/changelog ${LINTREL_INSTALL_DOCDIR})
  # The README describes the terminal view's JSON, as lintrel-cli(1) says. The licence is the
  # copyright file's (Debian keeps no second copy of it); a document past 4 kB goes gzipped, as
  # Debian's own packages ship them.
  configure_file(${PROJECT_SOURCE_DIR}/README.md ${LINTREL_GENERATED_DIR}/README.md COPYONLY)
  lintrel_install_gzipped(${LINTREL_GENERATED_DIR}/README.md ${LINTREL_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME lintrel)
set(CPACK_PACKAGE_VENDOR "The Lintrel authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "network traffic meter in a small window that stays on top")
# Debian shows the description as it stands: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "\
Lintrel reads the network interfaces' counters about once a second and shows,
in one compact window that stays above the others, the totals received and
sent, the current download and upload amounts, the highest amounts of the last
stretch of traffic and running averages, for all interfaces together or for one
of them. It hides in the notification area, can turn translucent while another
window is in front, and remembers its place and its choices between runs.
.
lintrel-cli gives the same readings in a terminal, as text or JSON.")
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_SOURCE_GENERATOR "")
if(LINTREL_WINDOWS)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Lintrel-${PROJECT_VERSION}-windows-x86)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LINTREL_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION net)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The layout's Arial is Liberation Sans on Linux; other fonts may not fit the labels. Qt's
  # Wayland platform, which the program runs on in a Wayland session other than GNOME's or KDE's.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-wayland")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
include(CPack)
