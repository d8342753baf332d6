# The browser edition, built with emscripten (tools/build-web.sh runs emcmake). Two programs come
# out of the same core, session, reports, view and host:
#   conquest-cli.js     the native program's command line under node, headless only;
#   conquest.js/.wasm   the page's game, waiting for keys through asyncify.
# There is no libpng or SDL for this target: the page draws on a canvas itself, and the node
# runner refuses --screenshot.

# The header-only libraries come from the build machine's /usr/include, one folder each, so that
# none of its other headers (glibc's, libstdc++'s) are seen by emscripten.
set(CONQUEST_HOST_INCLUDE /usr/include CACHE PATH "Where nlohmann/ and CLI/ are installed")
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(library nlohmann CLI)
  if(NOT EXISTS ${CONQUEST_HOST_INCLUDE}/${library})
    message(FATAL_ERROR "${CONQUEST_HOST_INCLUDE}/${library} is missing: install nlohmann-json3-dev and libcli11-dev")
  endif()
  file(CREATE_LINK ${CONQUEST_HOST_INCLUDE}/${library} ${WEB_HEADERS}/${library} SYMBOLIC)
endforeach()

foreach(library nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${library} INTERFACE IMPORTED)
  target_include_directories(${library} SYSTEM INTERFACE ${WEB_HEADERS})
endforeach()

# The core throws (StopRequest, the font's checks): emscripten's exceptions, on everywhere.
target_compile_options(conquest_source INTERFACE -fexceptions)
target_link_options(conquest_source INTERFACE -fexceptions)

# The rooms below are built as for the native program, host/ included (the node runner's files,
# records and signals), without libpng: host/png_writer.cpp is empty without CONQUEST_HAVE_PNG.
# The front end of the page is this room, web/: an object library, so that every object is
# linked, page_exports.cpp's functions too, which only the page's JavaScript calls (a static
# library's linker would leave them out).
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/web/*.cpp)
add_library(conquest_web OBJECT ${WEB_SOURCES})
target_link_libraries(conquest_web PUBLIC conquest_history conquest_midend conquest_replay
  conquest_report conquest_screen conquest_session conquest_view conquest_world)
conquest_room_folder(conquest_web web PUBLIC)

# The node runner: the native program's main, whose file calls go straight to the operating
# system through node (node_files.js replaces emscripten's file system), so that its own file
# code runs as it does natively.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
add_executable(conquest-cli ${APP_SOURCES})
target_link_libraries(conquest-cli PRIVATE conquest_advisor conquest_host conquest_odds conquest_play conquest_replay conquest_report
  conquest_session CLI11::CLI11)
target_compile_definitions(conquest-cli PRIVATE CONQUEST_VERSION="${PROJECT_VERSION}")
conquest_room_folder(conquest-cli app PRIVATE)
set(NODE_FILES ${CMAKE_SOURCE_DIR}/src/web/node_files.js)
target_link_options(conquest-cli PRIVATE
  -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
  --js-library ${NODE_FILES})
set_target_properties(conquest-cli PROPERTIES LINK_DEPENDS ${NODE_FILES})

# The page's game, composed by the same src/app code as the native editions' games.
file(GLOB PAGE_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
list(APPEND PAGE_SOURCES src/app/composed_game.cpp)
add_executable(conquest-page ${PAGE_SOURCES})
set_target_properties(conquest-page PROPERTIES OUTPUT_NAME conquest)
target_link_libraries(conquest-page PRIVATE conquest_advisor conquest_web conquest_play)
conquest_room_folder(conquest-page app PRIVATE)
target_link_options(conquest-page PRIVATE
  -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8
  -sMODULARIZE=0 -sEXIT_RUNTIME=0)

# The whole-game benchmark for node (bench/web_figures.sh); not part of the site.
add_executable(game_rate bench/web/game_rate.cpp bench/scripted_human.cpp)
target_include_directories(game_rate PRIVATE bench)
target_link_libraries(game_rate PRIVATE conquest_play conquest_report conquest_session)
target_link_options(game_rate PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)

# The page's advisor, run in a Web Worker (page/advice_worker.js) so that the game never waits for
# it: the advisor and the mid-end's rounds of its work, on the worker's one thread.
add_executable(conquest-advice src/web/worker/advice_worker.cpp)
target_link_libraries(conquest-advice PRIVATE conquest_midend conquest_advisor conquest_session)
conquest_room_folder(conquest-advice web PRIVATE)
target_link_options(conquest-advice PRIVATE
  -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1 -sMODULARIZE=0 -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_advice_position,_advice_step,_advice_working,_advice_finished,_rating_start,_rating_step,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8)
