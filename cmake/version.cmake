# SPDX-License-Identifier: MIT
# The one version of the program is project()'s. From it come the header that the C++ code and the
# Windows resource scripts include, the Windows manifests, the packages and the AppStream release.

# The version records and manifests of Windows take four numbers: major, minor, 0, the revision.
set(LINTREL_RECORD_VERSION
  "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.${PROJECT_VERSION_PATCH}")
string(REPLACE "." "," LINTREL_RECORD_VERSION_LIST "${LINTREL_RECORD_VERSION}")
# The day this version was released: the AppStream release and the package's changelog.
set(LINTREL_RELEASE_DATE 2026-12-24)

set(LINTREL_COPYRIGHT "Copyright (c) 2026 The Lintrel authors")
set(LINTREL_LICENCE "MIT License")

set(LINTREL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/lintrel_version.h.in
  ${LINTREL_GENERATED_DIR}/lintrel_version.h @ONLY)
