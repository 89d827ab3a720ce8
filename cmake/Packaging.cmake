# The packages a user installs, all carrying the one version of project():
# on Linux a Debian package made by CPack, on Windows a zip of the install
# tree (tools/make-packages.sh makes both; tools/make-zip.py writes the zip,
# in a fixed order with fixed times). Needs the targets tellan and vslib.
include(${CMAKE_CURRENT_LIST_DIR}/Install.cmake)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/VersionResource.cmake)
endif()

set(CPACK_PACKAGE_NAME tellan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ORDEX")
set(CPACK_PACKAGE_CONTACT "TELLAN developers <tellan@ordex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hands photo lists to the Vistello imaging library")

if(NOT WIN32)
  set(CPACK_GENERATOR DEB)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_FULL_LIBDIR}/tellan)
  # GTK is loaded only when a box is shown on a desktop, so no library scan
  # finds it; without it the boxes go to the terminal.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libgtk-3-0)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The summary above is the first line; this is the extended description.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "TELLAN is the hand-off program of the Vistello photo-printing product.
The product starts it with the mode word fcc and a photo list: it hands
every image named in the list to the imaging library VSLIB, starts the
library's print job and deletes the list. Problems are shown as message
boxes whose texts come from localized XML message files, found through the
settings store ${TELLAN_REGISTRY_FILE}.
.
This package holds a stand-in of the imaging library that checks the images
and writes a job manifest.")
  # The administrator's edits of the settings store survive upgrades.
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/conffiles "${TELLAN_REGISTRY_FILE}\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/conffiles)
  include(CPack)
endif()
