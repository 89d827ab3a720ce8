# Hardening of every object and link of the Linux builds, whatever the build
# type, so that a plain build from source is as hardened as the package:
# stack protector, stack-clash protection, control-flow protection (endbr64
# at function entries, for a toolchain whose start files carry the CET note),
# FORTIFY where the compiler optimises, and full RELRO with immediate binding.
# The Windows builds set what mingw-w64 allows in tellan_harden_windows().
include(CheckCXXCompilerFlag)

function(tellan_harden_linux)
  add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection=full)
  # FORTIFY needs the optimiser; a sanitizer build leaves it out, since the
  # checked functions of the C library would bypass the sanitizer's own.
  # A build that defines it already (Debian's CPPFLAGS) keeps one definition.
  if(NOT TELLAN_SANITIZE AND NOT TELLAN_FUZZ)
    add_compile_options(
      "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  add_link_options(-Wl,-z,relro,-z,now)
  # A program that is installed elsewhere gets its installed RUNPATH by
  # relinking at install time (the preinstall step, which `make install` and
  # CPack run), not by CMake's editing of the build tree's one in place: for
  # that edit CMake pads the build RUNPATH with empty entries, and an empty
  # entry is the current folder, so a build-tree program would load a library
  # planted where it is run from.
  set(CMAKE_NO_BUILTIN_CHRPATH ON PARENT_SCOPE)
endfunction()

# mingw-w64 allows the stack protector, whose checks live in libssp; every
# program and DLL links it statically, so that no further DLL ships, with
# StackGuardSeed.c, which seeds libssp's guard without the CryptoAPI. FORTIFY
# is not claimed: Debian 12's mingw-w64 headers declare no checked variant of
# any function, so _FORTIFY_SOURCE would change nothing in the binaries
# (tests/win32/check-fortify.sh compares the claim with the PE files). Stack-clash protection is left out: Windows already probes every
# page of a large stack frame (___chkstk), and GCC's option does nothing for
# this target. Control-flow protection is compiled in (endbr at function
# entries), though Windows enforces its own shadow stack only on binaries
# linked with a CETCOMPAT flag, which the GNU linker of Debian 12 cannot set.
function(tellan_harden_windows)
  add_compile_options(-fstack-protector-strong -fcf-protection=full)
  # The archive itself, by its path: an -lssp would take the DLL's import
  # library wherever the link is not wholly static.
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libssp.a
                  OUTPUT_VARIABLE ssp OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${ssp}" OR NOT EXISTS "${ssp}")
    message(FATAL_ERROR "libssp.a of ${CMAKE_C_COMPILER} not found")
  endif()
  add_library(tellan_stack_guard_seed OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/StackGuardSeed.c)
  tellan_own_code(tellan_stack_guard_seed)
  target_link_libraries(tellan_stack_guard_seed INTERFACE advapi32)
  link_libraries(tellan_stack_guard_seed ${ssp})
endfunction()
