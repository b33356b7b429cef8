# Checks that game/ spells the names its parts share in one place only:
#
#   cmake -DGAME_DIR=path/to/game -P check_shared_names.cmake
#
# A preference key is written as a member of pref_keys (game/shell/pref_keys.h), never as a quoted
# text in a call on the store; the opt-out marker likewise; and code plays a sound effect by its
# sound_effect name, never by a bare number; and the shell's singletons are reached checked
# (sound_manager::shell(), admob_ads_manager::current(), or an `if (auto* x = T::Instance)`), never
# dereferenced or kept as they stand (in the lines read, a ";" reads as ","). Each offence is printed with its file and line, and
# any offence makes the script fail.

if(NOT IS_DIRECTORY "${GAME_DIR}")
  message(FATAL_ERROR "usage: cmake -DGAME_DIR=<game folder> -P check_shared_names.cmake")
endif()
get_filename_component(GAME_DIR "${GAME_DIR}" ABSOLUTE)

# What may not be written out, and what to write instead, pair by pair.
set(rules
  "(get_int|set_int|get_string|set_string|has_key|delete_key)[ \t]*\\([ \t]*\""
  "a preference key is written out: name it with pref_keys (game/shell/pref_keys.h)"
  "\"5891\""
  "the opt-out marker is written out: use pref_keys::opted_out"
  "play_sound[ \t]*\\([ \t]*[0-9]"
  "a sound effect is played by number: use play(sound_effect::...)"
  "::Instance->"
  "a singleton is dereferenced unchecked: use sound_manager::shell(), admob_ads_manager::current() or if (auto* x = T::Instance)"
  "^[^(]*=[ \t]*[A-Za-z_]+::Instance,"
  "a singleton is kept unchecked: use sound_manager::shell(), admob_ads_manager::current() or if (auto* x = T::Instance)")

file(GLOB_RECURSE sources RELATIVE "${GAME_DIR}" "${GAME_DIR}/*.h" "${GAME_DIR}/*.cpp")
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "no sources under ${GAME_DIR}")
endif()
list(REMOVE_ITEM sources "shell/pref_keys.h")

set(problems "")
foreach(src IN LISTS sources)
  file(READ "${GAME_DIR}/${src}" text)
  # Line by line, with the characters that CMake lists treat specially set aside.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(line_no 0)
  foreach(line IN LISTS lines)
    math(EXPR line_no "${line_no} + 1")
    set(i 0)
    list(LENGTH rules n)
    while(i LESS n)
      list(GET rules ${i} pattern)
      math(EXPR j "${i} + 1")
      list(GET rules ${j} why)
      if(line MATCHES "${pattern}")
        list(APPEND problems "game/${src}:${line_no}: ${why}")
      endif()
      math(EXPR i "${i} + 2")
    endwhile()
  endforeach()
endforeach()

list(LENGTH problems count)
if(count GREATER 0)
  foreach(p IN LISTS problems)
    message("${p}")
  endforeach()
  message(FATAL_ERROR "${count} shared name(s) written out in game/")
endif()
list(LENGTH sources files)
message(STATUS "game/: ${files} files name the preference keys, the opt-out marker and the sound effects, and reach the singletons checked")
