# Writes the diphone list of the voice: every ordered pair of the phonemes named in
# phonemes.txt, pauses included, one "first second" a line.
#   cmake -DPHONEMES=phonemes.txt -DOUT=portug.dfn -P make_dfn.cmake
# ";" separates CMake list items, so comments are blanked before the text is cut into lines.
file(READ "${PHONEMES}" content)
string(REGEX REPLACE "[;]" "," content "${content}")
string(REPLACE "\n" ";" lines "${content}")
set(names)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^, \t]+)")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
set(text "; Diphones of the OndinaTTS Brazilian Portuguese voice: every ordered pair of its phonemes.\n")
foreach(first IN LISTS names)
  foreach(second IN LISTS names)
    string(APPEND text "${first} ${second}\n")
  endforeach()
endforeach()
file(WRITE "${OUT}.tmp" "${text}")
file(RENAME "${OUT}.tmp" "${OUT}")
