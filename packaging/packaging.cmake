# SPDX-License-Identifier: GPL-3.0-or-later
# Installing like any desktop program: the five programs, and for each a
# menu entry, an icon in three sizes drawn from its own screen and a manual
# page made from its --help; the README and the fonts' licence. `cpack -G DEB`
# (make deb) makes the Debian package qd of it, its dependencies computed by
# dpkg-shlibdeps from the programs' shared libraries.
include(GNUInstallDirs)

find_program(QD_HELP2MAN help2man)
find_program(QD_GZIP gzip)
if(NOT QD_HELP2MAN OR NOT QD_GZIP)
  message(FATAL_ERROR "help2man or gzip not found: install the Debian packages help2man and gzip")
endif()

add_executable(pngicon "${CMAKE_SOURCE_DIR}/packaging/pngicon.cpp")
target_link_libraries(pngicon PRIVATE PNG::PNG)
add_dependencies(simtests pngicon)  # tests/pngicon_test.cpp runs it

# Per program: its topic (the manual's one-line name) and its icon: a key
# script to a screen of one of its simulations, then the square of the
# screen (x y width height) the icon shows.
set(qd1_topic "signals and modulation")
set(qd1_icon_keys "Down Enter wait:2 Enter wait:2 Enter wait:2 '1' wait:2")  # Fourier synthesis
set(qd1_icon_crop 0 0 448 448)
set(qd2_topic "sampling and baseband transmission")
set(qd2_icon_keys "Down Down Down Down Enter wait:2 Right Right Right Right Right 'm' wait:64")  # eye diagram
set(qd2_icon_crop 120 40 320 320)
set(qd3_topic "satellite links and radio propagation")
set(qd3_icon_keys "Down Enter Enter wait:8000")  # orbit
set(qd3_icon_crop 56 -24 528 528)
set(qd4_topic "colour television and cable TV")
set(qd4_icon_keys "Down Down Down Enter wait:2")  # chrominance vectors, 320 x 200: pixels 1.2 times as tall
set(qd4_icon_crop 40 0 240 200)
set(qd5_topic "optical fibres")
set(qd5_icon_keys "Up Up Enter wait:1 Enter wait:2")  # propagation modes
set(qd5_icon_crop 60 60 360 360)
set(QD_ICON_SIZES 48 128 256)

set(share "${CMAKE_BINARY_DIR}/share")
set(packaging_outputs)
foreach(p IN ITEMS qd1 qd2 qd3 qd4 qd5)
  string(SUBSTRING "${p}" 2 1 number)

  # Icons: one screenshot, cut and scaled to each size.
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
  add_custom_command(OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND ${p} --lang pt --headless --seed 1 --keys "${${p}_icon_keys}" --shot "${screen}"
    ${icon_commands}
    DEPENDS ${p} pngicon
    COMMENT "Drawing the icons of ${p}" VERBATIM)

  # The manual page, from --help and --version and the sections of the template.
  set(topic "${${p}_topic}")
  set(prog "${p}")
  configure_file("${CMAKE_SOURCE_DIR}/packaging/manpage.h2m.in" "${CMAKE_BINARY_DIR}/packaging/${p}.h2m" @ONLY)
  set(man "${share}/man/man1/${p}.1")
  add_custom_command(OUTPUT "${man}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${share}/man/man1"
    COMMAND "${QD_HELP2MAN}" --no-info --no-discard-stderr "--name=teaching simulator of ${topic}"
            "--include=${CMAKE_BINARY_DIR}/packaging/${p}.h2m" "--output=${man}" $<TARGET_FILE:${p}>
    COMMAND "${QD_GZIP}" -9nf "${man}"
    DEPENDS ${p} "${CMAKE_BINARY_DIR}/packaging/${p}.h2m"
    COMMENT "Writing the manual page of ${p}" VERBATIM)
  install(FILES "${man}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

  install(TARGETS ${p} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES "${CMAKE_SOURCE_DIR}/packaging/desktop/${p}.desktop"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/applications")
  list(APPEND packaging_outputs ${icons} "${man}.gz")
endforeach()

# The package's changelog (a new version needs a new entry at its top).
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.in" "${CMAKE_BINARY_DIR}/packaging/changelog" @ONLY)
set(changelog "${share}/doc/qd/changelog")
add_custom_command(OUTPUT "${changelog}.gz"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_BINARY_DIR}/packaging/changelog" "${changelog}"
  COMMAND "${QD_GZIP}" -9nf "${changelog}"
  DEPENDS "${CMAKE_BINARY_DIR}/packaging/changelog" VERBATIM)
list(APPEND packaging_outputs "${changelog}.gz")
add_custom_target(packaging_files ALL DEPENDS ${packaging_outputs})

install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/packaging/copyright" "${changelog}.gz"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/qd")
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
