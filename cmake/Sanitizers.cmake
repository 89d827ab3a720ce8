# Address and undefined-behaviour checks in every object and link of the
# build; a finding ends the run instead of being reported and passed over.
# extra: further -fsanitize= kinds for compiling only (the fuzzing build's
# coverage hooks), or nothing.
function(tellan_sanitize extra)
  set(kinds address,undefined)
  if(extra)
    set(compile_kinds ${extra},${kinds})
  else()
    set(compile_kinds ${kinds})
  endif()
  add_compile_options(-fsanitize=${compile_kinds} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${kinds})
endfunction()
