# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and the Debian package.
#
# Installed layout (prefix /usr in the package):
#   bin/camSitePlanner, bin/camsite-calc         links to the programs
#   lib/camSitePlanner/                          the programs, with links to
#                                                their language folder and manuals
#   share/camSitePlanner/language/*.xml          the texts of every language
#   share/camSitePlanner/*.pdf                   the user's manual, one per language
#   share/applications, share/mime/packages,
#   share/icons/hicolor, share/metainfo          desktop integration
#   share/man/man1                               manual pages
#   share/doc/camsite-planner                    copyright, changelog, NEWS
# The programs find their files beside themselves, as in the build folder.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(CAMSITE_HELP2MAN help2man REQUIRED)
find_program(CAMSITE_GZIP gzip REQUIRED)

set(CAMSITE_PACKAGE_NAME camsite-planner)
set(CAMSITE_APP_ID org.camsiteplanner.CamSitePlanner)
set(CAMSITE_MAINTAINER "The Camera Site Planner developers <developers@camsiteplanner.org>")
set(CAMSITE_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/camSitePlanner)
set(CAMSITE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CAMSITE_PACKAGE_NAME})
set(CAMSITE_DIST_OUT ${CMAKE_BINARY_DIR}/dist)

# camsite_install_link(TARGET LINK): a relative symbolic link LINK (below the
# prefix) pointing at TARGET (relative to the link's folder).
function(camsite_install_link target link)
    get_filename_component(_dir "${link}" DIRECTORY)
    install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_dir}\")
file(CREATE_LINK \"${target}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\" SYMBOLIC)")
endfunction()

# The programs. camsite-calc installs itself beside the window program
# (tools/camsite-calc).
install(TARGETS camSitePlanner RUNTIME DESTINATION ${CAMSITE_INSTALL_DIR})
camsite_install_link(../${CAMSITE_INSTALL_DIR}/camSitePlanner ${CMAKE_INSTALL_BINDIR}/camSitePlanner)

# Architecture-independent files in share, linked in beside the programs.
install(FILES ${CAMSITE_LANGUAGE_FILES} DESTINATION ${CAMSITE_SHARE_DIR}/language)
camsite_install_link(../../${CAMSITE_SHARE_DIR}/language ${CAMSITE_INSTALL_DIR}/language)
# The example plan the File menu opens.
install(FILES ${CAMSITE_EXAMPLE_FILES} DESTINATION ${CAMSITE_SHARE_DIR}/examples)
camsite_install_link(../../${CAMSITE_SHARE_DIR}/examples ${CAMSITE_INSTALL_DIR}/examples)
foreach(_manual ${CAMSITE_MANUALS})
    get_filename_component(_name "${_manual}" NAME)
    install(FILES "${_manual}" DESTINATION ${CAMSITE_SHARE_DIR})
    camsite_install_link("../../${CAMSITE_SHARE_DIR}/${_name}" "${CAMSITE_INSTALL_DIR}/${_name}")
endforeach()

# Desktop entry, plan file type and metadata for software centres. The
# metainfo takes its version and release notes from NEWS.md.
set(CAMSITE_METAINFO ${CAMSITE_DIST_OUT}/${CAMSITE_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${CAMSITE_METAINFO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CAMSITE_DIST_OUT}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/release-notes/news.py metainfo
            ${CMAKE_SOURCE_DIR}/NEWS.md ${CMAKE_SOURCE_DIR}/dist/${CAMSITE_APP_ID}.metainfo.xml.in
            ${CAMSITE_METAINFO} --version ${PROJECT_VERSION} --homepage ${PROJECT_HOMEPAGE_URL}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/release-notes/news.py ${CMAKE_SOURCE_DIR}/NEWS.md
            ${CMAKE_SOURCE_DIR}/dist/${CAMSITE_APP_ID}.metainfo.xml.in
    COMMENT "Writing the AppStream metainfo" VERBATIM)
set(CAMSITE_CHANGELOG ${CAMSITE_DIST_OUT}/changelog.gz)
add_custom_command(OUTPUT ${CAMSITE_CHANGELOG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CAMSITE_DIST_OUT}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/release-notes/news.py changelog
            ${CMAKE_SOURCE_DIR}/NEWS.md ${CAMSITE_CHANGELOG} --version ${PROJECT_VERSION}
            --package ${CAMSITE_PACKAGE_NAME} --maintainer "${CAMSITE_MAINTAINER}"
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/release-notes/news.py ${CMAKE_SOURCE_DIR}/NEWS.md
    COMMENT "Writing the package changelog from NEWS.md" VERBATIM)

install(FILES dist/${CAMSITE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/camSitePlanner-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME camSitePlanner.xml)
install(FILES ${CAMSITE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon in the sizes of the hicolor theme, rendered from its SVG source.
set(CAMSITE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(_icons)
foreach(_size ${CAMSITE_ICON_SIZES})
    set(_png ${CAMSITE_DIST_OUT}/icons/${_size}/camSitePlanner.png)
    add_custom_command(OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CAMSITE_DIST_OUT}/icons/${_size}
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:svg2png> ${CMAKE_SOURCE_DIR}/dist/camSitePlanner.svg ${_png} ${_size} ${_size}
        DEPENDS svg2png ${CMAKE_SOURCE_DIR}/dist/camSitePlanner.svg
        COMMENT "Rendering the ${_size} px icon" VERBATIM)
    list(APPEND _icons ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
endforeach()
install(FILES dist/camSitePlanner.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages, made by help2man from each program's --help and --version,
# with the extra sections of doc/man/*.h2m.
set(_manpages)
foreach(_program camSitePlanner camsite-calc)
    set(_page ${CAMSITE_DIST_OUT}/man/${_program}.1)
    add_custom_command(OUTPUT ${_page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CAMSITE_DIST_OUT}/man
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                ${CAMSITE_HELP2MAN} --no-info --no-discard-stderr
                --include ${CMAKE_SOURCE_DIR}/doc/man/${_program}.h2m
                --output ${_page} $<TARGET_FILE:${_program}>
        COMMAND ${CAMSITE_GZIP} -9nf ${_page}
        DEPENDS ${_program} ${CMAKE_SOURCE_DIR}/doc/man/${_program}.h2m
        COMMENT "Writing the manual page of ${_program}" VERBATIM)
    list(APPEND _manpages ${_page}.gz)
    install(FILES ${_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(FILES dist/copyright ${CAMSITE_CHANGELOG} NEWS.md DESTINATION ${CAMSITE_DOC_DIR})

add_custom_target(camsite_dist ALL DEPENDS ${CAMSITE_METAINFO} ${CAMSITE_CHANGELOG} ${_icons} ${_manpages})

# The Debian package: cpack -G DEB (or the "package" target) in the build
# folder. The libraries it needs are found by dpkg-shlibdeps; only what the
# program loads at run time, and so no link can show, is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CAMSITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Camera Site Planner developers")
set(CPACK_PACKAGE_CONTACT "${CAMSITE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plan surveillance cameras and see what each one covers")
set(CPACK_PACKAGE_DESCRIPTION "Camera Site Planner helps installers of network surveillance cameras to
check a planned installation before anything is mounted. A calculator for
visible-light cameras gives the near and far edges of the picture and the
range in which a face or a licence plate gets the wanted number of pixels,
with a diagram of the road. A site plan for thermal cameras shows the
coverage of each camera to scale on a picture or drawing of the site.
Plans are saved as files; results export as PDF reports and a workbook.
The batch calculator camsite-calc sizes many sites at once.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plans are SQLite files read through Qt's SQL plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite")
# Qt's own texts in the program's language, the desktop's opener for the
# manual and exported files, and a font with Chinese characters.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qttranslations5-l10n, xdg-utils, fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)

# The package checked as users and the archive tools see it. Not in the
# sanitizer build, whose programs are not what a package ships.
if(NOT CAMSITE_SANITIZE)
    add_test(NAME package_deb COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package/check-package.sh
             ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
    set_tests_properties(package_deb PROPERTIES TIMEOUT 300 RUN_SERIAL FALSE)
endif()

# Every source carries its licence identifier (tools/add-spdx adds them).
option(CAMSITE_CHECK_SPDX "Test that every source file carries an SPDX licence identifier" ON)
if(CAMSITE_CHECK_SPDX)
    add_test(NAME spdx_identifiers COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/add-spdx --check)
endif()
