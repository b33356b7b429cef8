# The browser build, read by the top-level CMakeLists.txt under emscripten (tools/web/build-web.sh
# configures it with emcmake). The C libraries come from the cache that tools/web/build-deps.sh
# fills (SC_WEB_PREFIX); what the page loads before the game starts from tools/web/build-web.sh
# (SC_WEB_ASSETS: the settings, the first bank, the cut fonts, the list of the files that come
# later).
set(SC_WEB_PREFIX "$ENV{SC_WEB_PREFIX}" CACHE PATH "The C libraries built for wasm")
set(SC_WEB_ASSETS "" CACHE PATH "The packaged assets of the browser build (tools/web/build-web.sh)")
if(NOT IS_DIRECTORY "${SC_WEB_PREFIX}/lib")
  message(FATAL_ERROR "SC_WEB_PREFIX (${SC_WEB_PREFIX}) holds no libraries: run make web")
endif()
# emscripten's libc++ 13 has the coroutine types under std::experimental only (compat/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The engine reports a failed handler or routine by an exception, which it catches and logs; without
# catching, emscripten ends the page at the first throw.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
list(PREPEND CMAKE_FIND_ROOT_PATH ${SC_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${SC_WEB_PREFIX})

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# Only static libraries are built for the page; the desktop's target names stand for them.
foreach(lib SDL2 SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

function(sc_web_static_library name file)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${SC_WEB_PREFIX}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES ${SC_WEB_PREFIX}/include)
endfunction()
sc_web_static_library(SQLite::SQLite3 libsqlite3.a)
sc_web_static_library(ZLIB::ZLIB libz.a)
sc_web_static_library(PNG::PNG libpng16.a)
target_link_libraries(PNG::PNG INTERFACE ZLIB::ZLIB)
sc_web_static_library(PkgConfig::PCRE2 libpcre2-8.a)
set_target_properties(PkgConfig::PCRE2 PROPERTIES INTERFACE_COMPILE_DEFINITIONS PCRE2_STATIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${SC_WEB_PREFIX}/include)
# The page has one thread.
add_library(Threads::Threads INTERFACE IMPORTED)

add_subdirectory(protocol)
add_subdirectory(engine)
add_subdirectory(services)
add_subdirectory(game)
# The game's and the services' code mostly builds scenes and answers taps, once each, while the
# engine draws every frame: those two are built for size (16 kB less of Brotli'd wasm to download
# before the home screen), the engine for speed.
target_compile_options(sc_game PRIVATE -Os)
target_compile_options(sc_services PRIVATE -Os)

add_executable(southern-cross app/web/main.cpp)
target_link_libraries(southern-cross PRIVATE sc_game sc_engine_web)
set_target_properties(southern-cross PROPERTIES SUFFIX ".js")

# SDL's JavaScript asks for two library functions that are not linked in by default; a response
# file keeps their `$` away from the shell.
file(WRITE ${CMAKE_BINARY_DIR}/library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(sc_web_link_options
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-funcs.json
  -sEXIT_RUNTIME=0
)
if(SC_WEB_ASSETS)
  list(APPEND sc_web_link_options
    "SHELL:--preload-file ${SC_WEB_ASSETS}@/assets")
  set_property(TARGET southern-cross APPEND PROPERTY LINK_DEPENDS ${SC_WEB_ASSETS}.stamp)
endif()
# The functions' names kept in the wasm, for tools/web/wasm-libraries.py (WASM_NAMES=1).
option(SC_WEB_NAMES "Keep the functions' names in the wasm" OFF)
if(SC_WEB_NAMES)
  list(APPEND sc_web_link_options --profiling-funcs)
endif()
target_link_options(southern-cross PRIVATE ${sc_web_link_options})
