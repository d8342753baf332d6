# Run by CPack in its staging folder before it makes the .deb, to give the files the places and
# forms Debian's policy asks of a game: the program in /usr/games, the manual page and the
# changelog compressed at gzip's best without a time stamp. `cmake --install` keeps the usual
# layout of bin/ and an uncompressed manual page.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/conquest" "${root}/games/conquest")
# The survey command of the Python package, when the build has one, beside the game.
if(EXISTS "${root}/bin/conquest-survey")
  file(RENAME "${root}/bin/conquest-survey" "${root}/games/conquest-survey")
endif()
file(GLOB left "${root}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/bin")
endif()

set(doc "${root}/share/doc/conquest")
file(COPY_FILE "${CPACK_CONQUEST_CHANGELOG}" "${doc}/changelog.Debian")
set(compressed "${root}/share/man/man6/conquest.6" "${doc}/changelog.Debian")
if(EXISTS "${root}/share/man/man1/conquest-survey.1")
  list(APPEND compressed "${root}/share/man/man1/conquest-survey.1")
endif()
foreach(file ${compressed})
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
