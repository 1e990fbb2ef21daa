# Writes the AppStream metadata from its template. The format names screenshots only by web address,
# so the gallery's picture in screenshots/ (copied from tools/gallery) appears once the build is told
# where that folder is published (TAMSO_SCREENSHOT_BASE_URL); without an address it is left out.
# Included by CMakeLists.txt, or run on its own:
#   cmake -DTEMPLATE=<in> -DOUTPUT=<xml> -DTAMSO_SCREENSHOT_BASE_URL=<https://...> -P Metainfo.cmake
function(tamso_write_metainfo template output base_url)
    set(TAMSO_METAINFO_SCREENSHOTS "")
    if(NOT base_url STREQUAL "")
        # Software centres fetch the picture from here: https only, and nothing that would change the XML.
        if(NOT base_url MATCHES "^https://[^<>&\"' \t\r\n]+$")
            message(FATAL_ERROR "TAMSO_SCREENSHOT_BASE_URL is not a plain https address: ${base_url}")
        endif()
        string(REGEX REPLACE "/+$" "" base_url "${base_url}")
        string(CONCAT TAMSO_METAINFO_SCREENSHOTS
            "  <screenshots>\n"
            "    <screenshot type=\"default\">\n"
            "      <caption>A blocked app behind the soft-block shield</caption>\n"
            "      <image type=\"source\" width=\"1280\" height=\"800\">${base_url}/shield-soft-app.png</image>\n"
            "    </screenshot>\n"
            "  </screenshots>")
    endif()
    configure_file("${template}" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    tamso_write_metainfo("${TEMPLATE}" "${OUTPUT}" "${TAMSO_SCREENSHOT_BASE_URL}")
endif()
