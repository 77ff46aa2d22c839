# What `cmake --install` puts where, and the Debian package that CPack makes
# of it (`cpack -G DEB` in the build folder; scripts/package.sh does it all).
#
# The package holds whatever the project installs: the program in games/ (as
# Debian keeps games), the manual page in section 6, gzipped as Debian wants,
# the desktop entry, the AppStream metadata, the icon (the SVG, and a PNG of
# it when rsvg-convert is there to draw one), the copyright file and the
# changelog. Everything else installed anywhere in the project (such as the
# message catalogues) comes along by itself. The library dependencies are
# what dpkg-shlibdeps finds in the program, never a list kept by hand. SDL is
# not among them: the speaker loads it by its soname when it first sounds, and
# without it the game plays silently, so the package recommends it instead.

set(KALMIR_APP_ID org.kalmir.kalmir)
set(KALMIR_MAINTAINER "The KALMIR developers <kalmir@example.org>"
    CACHE STRING "Maintainer of the Debian package: name and mail address")

# Directories as Debian wants them, whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS kalmir RUNTIME DESTINATION games)
# A stripped program (as CPack installs it) also loses the compiler's notes.
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/games/kalmir"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
]])

# Gzips FILE into OUT the way Debian wants: best compression, no name or time
# stamp inside, so that the same sources give the same package.
function(kalmir_gzip file out)
  add_custom_command(OUTPUT ${out}
                     COMMAND gzip -9 -n -c ${file} > ${out}
                     DEPENDS ${file}
                     COMMENT "Compressing ${file}")
endfunction()

set(KALMIR_DIST ${CMAKE_SOURCE_DIR}/dist)
set(KALMIR_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${KALMIR_DIST_OUT})
set(dist_outputs)
if(EXISTS ${CMAKE_SOURCE_DIR}/doc/kalmir.6)
  kalmir_gzip(${CMAKE_SOURCE_DIR}/doc/kalmir.6 ${KALMIR_DIST_OUT}/kalmir.6.gz)
  list(APPEND dist_outputs ${KALMIR_DIST_OUT}/kalmir.6.gz)
  install(FILES ${KALMIR_DIST_OUT}/kalmir.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
kalmir_gzip(${KALMIR_DIST}/changelog ${KALMIR_DIST_OUT}/changelog.gz)
list(APPEND dist_outputs ${KALMIR_DIST_OUT}/changelog.gz)

find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  add_custom_command(OUTPUT ${KALMIR_DIST_OUT}/kalmir.png
                     COMMAND ${RSVG_CONVERT} -w 256 -h 256 ${KALMIR_DIST}/kalmir.svg
                             -o ${KALMIR_DIST_OUT}/kalmir.png
                     DEPENDS ${KALMIR_DIST}/kalmir.svg
                     COMMENT "Drawing the icon as a PNG")
  list(APPEND dist_outputs ${KALMIR_DIST_OUT}/kalmir.png)
  install(FILES ${KALMIR_DIST_OUT}/kalmir.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
else()
  message(STATUS "rsvg-convert not found: the icon is installed as SVG only")
endif()
add_custom_target(dist_files ALL DEPENDS ${dist_outputs})

install(FILES ${KALMIR_DIST}/kalmir.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KALMIR_DIST}/${KALMIR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KALMIR_DIST}/${KALMIR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KALMIR_DIST}/copyright ${KALMIR_DIST_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalmir)

# The changelog's latest entry names the version being packaged.
file(STRINGS ${KALMIR_DIST}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^kalmir \\(${PROJECT_VERSION}\\) ")
  message(WARNING "dist/changelog has no entry for version ${PROJECT_VERSION} on top")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalmir)
set(CPACK_PACKAGE_VENDOR "The KALMIR developers")
set(CPACK_PACKAGE_CONTACT "${KALMIR_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode detective game on the telephone")
# The long description, in lines of Debian's width.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "You are ROY HARLOWE, an unemployed programmer with a telephone, an"
       "answering machine and a small phone book. Two friends ask you to take back"
       "the money that a computer thief gained illegally. Dial numbers, talk your"
       "way past passwords and questions, collect the clues that people tell you"
       "or leave on your answering machine, and at last move the money at the bank."
       ""
       "KALMIR is a rebuild of an old DOS game for today's terminals, with the"
       "80 x 25 PC text screen in its colours and the tones of the PC speaker. It"
       "speaks the original's Slovak, written without diacritics, and English.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
