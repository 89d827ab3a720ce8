# Every PE file of the zip carries a VERSIONINFO of its own, where Explorer's
# file properties (Details) and the product's installer read it: the company
# and product of project(), the file's own description and name, the version
# of project() and the copyright of packaging/copyright.
#   tellan_version_resource(TARGET FILE_NAME DESCRIPTION [SPECIAL_BUILD])
# SPECIAL_BUILD marks a file that is not what its name says (the stand-in
# VSLIB.dll): the flag VS_FF_SPECIALBUILD and the text SpecialBuild, which
# inventory tools show beside the description.
set(TELLAN_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
if(PROJECT_VERSION_TWEAK)
  set(TELLAN_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${PROJECT_VERSION_TWEAK}")
endif()
set(TELLAN_COMPANY_NAME "ORDEX")
set(TELLAN_PRODUCT_NAME "TELLAN")
# The first "Copyright:" of packaging/copyright, the product's own.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/copyright tellan_copyright_lines REGEX "^Copyright: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright: " "Copyright (C) " TELLAN_LEGAL_COPYRIGHT "${tellan_copyright_lines}")

function(tellan_version_resource target file_name description)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(TELLAN_FILE_TYPE VFT_DLL)
  else()
    set(TELLAN_FILE_TYPE VFT_APP)
  endif()
  set(TELLAN_FILE_FLAGS 0)
  set(TELLAN_SPECIAL_BUILD "")
  if(ARGC GREATER 3)
    set(TELLAN_FILE_FLAGS VS_FF_SPECIALBUILD)
    set(TELLAN_SPECIAL_BUILD "            VALUE \"SpecialBuild\", \"${ARGV3}\"\n")
  endif()
  set(TELLAN_FILE_NAME ${file_name})
  set(TELLAN_FILE_DESCRIPTION ${description})
  get_filename_component(TELLAN_INTERNAL_NAME ${file_name} NAME_WE)
  set(rc ${PROJECT_BINARY_DIR}/res/Version-${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/res/Version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()

tellan_version_resource(tellan tellan.exe "TELLAN photo hand-off of Vistello")
tellan_version_resource(tellan_msgcheck tellan-msgcheck.exe "TELLAN message-file checker")
tellan_version_resource(vslib VSLIB.dll "Stand-in of the VSLIB imaging library, for trying TELLAN"
  "Stand-in for tests, not the VSLIB of Vistello")
