# A text as a string value of a .reg file holds it between its quotes: a
# backslash and a quote written escaped.
#   tellan_reg_string(<variable> <text>)
function(tellan_reg_string variable text)
  string(REPLACE "\\" "\\\\" escaped "${text}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  set(${variable} "${escaped}" PARENT_SCOPE)
endfunction()
