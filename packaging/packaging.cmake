# SPDX-License-Identifier: GPL-3.0-or-later
# Installing like any desktop program: the five programs, and for each a
# menu entry, an icon in three sizes drawn from its own screen (the window
# shows the same picture), AppStream metadata and manual pages in English
# and Portuguese that list its simulations; the README with its pictures,
# the changelog and the copyright file. `cpack -G DEB` (make deb) makes the
# Debian package qd of it, its dependencies computed by dpkg-shlibdeps from
# the programs' shared libraries.
include(GNUInstallDirs)

find_program(QD_GZIP gzip)
if(NOT QD_GZIP)
  message(FATAL_ERROR "gzip not found: install the Debian package gzip")
endif()

add_executable(pngicon "${CMAKE_SOURCE_DIR}/packaging/pngicon.cpp")
target_link_libraries(pngicon PRIVATE PNG::PNG)
add_dependencies(simtests pngicon)  # tests/pngicon_test.cpp runs it

# The five programs in one tool, without their icons: it draws the screens
# the icons are made of, and writes the manual pages from the menus.
add_executable(packtool "${CMAKE_SOURCE_DIR}/packaging/packtool.cpp")
target_link_libraries(packtool PRIVATE qd1_lib qd2_lib qd3_lib qd4_lib qd5_lib)

# The release date, from the changelog's newest entry, for the manual pages
# (25 Dec 2026) and the AppStream metadata (2026-12-25).
file(STRINGS "${CMAKE_SOURCE_DIR}/packaging/changelog.in" release_lines ENCODING UTF-8 REGEX "^ -- " LIMIT_COUNT 1)
if(NOT release_lines MATCHES "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])")
  message(FATAL_ERROR "packaging/changelog.in: no date in its newest entry's trailer line")
endif()
set(QD_RELEASE_DATE "${CMAKE_MATCH_0}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${CMAKE_MATCH_1}" day_digits)
set(day "${CMAKE_MATCH_1}")
if(day_digits EQUAL 1)
  set(day "0${day}")
endif()
if(month LESS 10)
  set(month "0${month}")
endif()
set(QD_RELEASE_ISO_DATE "${CMAKE_MATCH_3}-${month}-${day}")

# The AppStream component of each program is named by this reverse-DNS
# prefix (fixed: it names the software, not whoever builds it).
set(QD_APPSTREAM_PREFIX "example.simulador_didatico")

# Per program: its icon: a key script to a screen of one of its
# simulations, then the square of the screen (x y width height) the icon
# shows; the window's icon is the one of QD_WINDOW_ICON_SIZE pixels.
set(qd1_icon_keys "Down Enter wait:2 Enter wait:2 Enter wait:2 '1' wait:2")  # Fourier synthesis
set(qd1_icon_crop 0 0 448 448)
set(qd2_icon_keys "Down Down Down Down Enter wait:2 Right Right Right Right Right 'm' wait:64")  # eye diagram
set(qd2_icon_crop 120 40 320 320)
set(qd3_icon_keys "Down Enter Enter wait:8000")  # orbit
set(qd3_icon_crop 56 -24 528 528)
set(qd4_icon_keys "Down Down Down Enter wait:2")  # chrominance vectors, 320 x 200: pixels 1.2 times as tall
set(qd4_icon_crop 40 0 240 200)
set(qd5_icon_keys "Up Up Enter wait:1 Enter wait:2")  # propagation modes
set(qd5_icon_crop 60 60 360 360)
set(QD_ICON_SIZES 48 128 256)
set(QD_WINDOW_ICON_SIZE 128)

set(share "${CMAKE_BINARY_DIR}/share")
set(packaging_outputs)
foreach(p IN ITEMS qd1 qd2 qd3 qd4 qd5)
  # Icons: one screenshot, cut and scaled to each size; the window's one
  # linked into the program.
  set(screen "${CMAKE_BINARY_DIR}/packaging/${p}-screen.png")
  set(icon_commands)
  set(icons)
  foreach(size IN LISTS QD_ICON_SIZES)
    set(icon "${share}/icons/hicolor/${size}x${size}/apps/${p}.png")
    list(APPEND icons "${icon}")
    list(APPEND icon_commands
      COMMAND ${CMAKE_COMMAND} -E make_directory "${share}/icons/hicolor/${size}x${size}/apps"
      COMMAND pngicon "${screen}" ${${p}_icon_crop} ${size} "${icon}")
    install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
  set(window_icon "${CMAKE_BINARY_DIR}/packaging/${p}_icon.cpp")
  add_custom_command(OUTPUT ${icons} "${window_icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND packtool run ${p} --lang pt --headless --seed 1 --keys "${${p}_icon_keys}" --shot "${screen}"
    ${icon_commands}
    COMMAND ${CMAKE_COMMAND} "-DIN=${share}/icons/hicolor/${QD_WINDOW_ICON_SIZE}x${QD_WINDOW_ICON_SIZE}/apps/${p}.png"
            "-DOUT=${window_icon}" -P "${CMAKE_SOURCE_DIR}/packaging/embed.cmake"
    DEPENDS packtool pngicon "${CMAKE_SOURCE_DIR}/packaging/embed.cmake"
    COMMENT "Drawing the icons of ${p}" VERBATIM)
  target_sources(${p} PRIVATE "${window_icon}")

  # The manual pages, English and Portuguese, from one template.
  foreach(lang IN ITEMS en pt)
    if(lang STREQUAL en)
      set(mandir "man/man1")
    else()
      set(mandir "man/${lang}/man1")
    endif()
    set(man "${share}/${mandir}/${p}.1")
    add_custom_command(OUTPUT "${man}.gz"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${share}/${mandir}"
      COMMAND packtool man ${p} ${lang} "${CMAKE_SOURCE_DIR}/packaging/manpage.in" "${man}"
              "${PROJECT_VERSION}" "${QD_RELEASE_DATE}"
      COMMAND "${QD_GZIP}" -9nf "${man}"
      DEPENDS packtool "${CMAKE_SOURCE_DIR}/packaging/manpage.in"
      COMMENT "Writing the manual page of ${p} (${lang})" VERBATIM)
    install(FILES "${man}.gz" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/${mandir}")
    list(APPEND packaging_outputs "${man}.gz")
  endforeach()

  install(TARGETS ${p} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  # The compiler's name and version that the start-up objects of the C
  # library leave in the program: of no use at run time (as dh_strip does).
  install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${p}\" COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/desktop/${p}.desktop"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
  set(metainfo "${share}/metainfo/${QD_APPSTREAM_PREFIX}.${p}.metainfo.xml")
  configure_file("${CMAKE_SOURCE_DIR}/packaging/metainfo/${p}.metainfo.xml.in" "${metainfo}" @ONLY)
  install(FILES "${metainfo}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/metainfo")
endforeach()

# The package's changelog (a new version needs a new entry at its top) and
# its copyright file, both naming the contact address.
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.in" "${CMAKE_BINARY_DIR}/packaging/changelog" @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/copyright.in" "${CMAKE_BINARY_DIR}/packaging/copyright" @ONLY)
set(changelog "${share}/doc/qd/changelog")
add_custom_command(OUTPUT "${changelog}.gz"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_BINARY_DIR}/packaging/changelog" "${changelog}"
  COMMAND "${QD_GZIP}" -9nf "${changelog}"
  DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog" VERBATIM)
list(APPEND packaging_outputs "${changelog}.gz")
add_custom_target(packaging_files ALL DEPENDS ${packaging_outputs})
# The icons are drawn by the rule that makes each program's window icon, a
# source of the program: they come with the program's target, never from a
# second rule for the same files (two targets running one rule at once would
# race on a clean parallel build).
add_dependencies(packaging_files qd1 qd2 qd3 qd4 qd5)

install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_BINARY_DIR}/packaging/copyright" "${changelog}.gz"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/qd")
# The pictures the README shows, beside it as in the repository, so that its
# links work where it is installed.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/README.md")
# (Read whole: a list of its lines would not survive the brackets of Markdown.)
file(READ "${CMAKE_SOURCE_DIR}/README.md" readme)
string(REGEX MATCHALL "\\(docs/[^)]+\\.(png|gif)\\)" links "${readme}")
set(readme_pictures)
foreach(link IN LISTS links)
  string(REGEX MATCH "docs/[^)]+" picture "${link}")
  list(APPEND readme_pictures "${picture}")
endforeach()
list(REMOVE_DUPLICATES readme_pictures)
# Each in its own folder under docs/ (the English ones in docs/en/).
foreach(picture IN LISTS readme_pictures)
  get_filename_component(folder "${picture}" DIRECTORY)
  install(FILES "${CMAKE_SOURCE_DIR}/${picture}" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/qd/${folder}")
endforeach()
# The teacher's guide, rendered (guide_html in CMakeLists.txt).
install(DIRECTORY "${CMAKE_BINARY_DIR}/guide/" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/qd/guide")

# ---- the Debian package qd_VERSION_ARCH.deb ------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qd)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${QD_CONTACT_ADDRESS}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Simulador Didático <${QD_CONTACT_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QD_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching simulators of telecommunications, QD-1 to QD-5")
# (CPack puts the summary before the description; the description ends with a
# newline, or its last line would lose its indent.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Five interactive simulators for the classroom and for self-study, with
Portuguese texts, each opening on a title-and-menu screen and drawing the
physics and the signal processing on a retro 640 x 480, 16-colour screen:
 qd1  signals and modulation
 qd2  sampling and baseband transmission
 qd3  satellite links and radio propagation
 qd4  colour television and cable TV
 qd5  optical fibres
")
include(CPack)
