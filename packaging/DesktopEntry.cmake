# Run at install time: writes the desktop entry with the executable's path under the prefix of this
# install, which is only known now (a package's /usr, a user's ~/.local, a test's temporary folder).
# Expects TAMSO_DESKTOP_ENTRY_TEMPLATE, TAMSO_DESKTOP_ENTRY_NAME and TAMSO_DESKTOP_ENTRY_STAGING (a
# folder of the build tree).
set(executable "${CMAKE_INSTALL_PREFIX}/bin/tamso")
if(executable MATCHES "[\r\n\t]")
    message(FATAL_ERROR "The install prefix holds a control character; a desktop entry cannot name it: ${executable}")
endif()
if(executable MATCHES "^[A-Za-z0-9/._+@-]+$")
    set(TAMSO_DESKTOP_EXEC "${executable}")
else()
    # Quoted by the Exec key's rules, "%" doubled against field codes, then escaped as a string value,
    # so a path with spaces, quotes, "$" or "%" reaches the program as it is.
    set(argument "${executable}")
    string(REPLACE [[\]] [[\\]] argument "${argument}")
    string(REPLACE [["]] [[\"]] argument "${argument}")
    string(REPLACE [[`]] [[\`]] argument "${argument}")
    string(REPLACE [[$]] [[\$]] argument "${argument}")
    set(argument "\"${argument}\"")
    string(REPLACE "%" "%%" argument "${argument}")
    string(REPLACE [[\]] [[\\]] argument "${argument}")
    set(TAMSO_DESKTOP_EXEC "${argument}")
endif()

# A folder of this install's own, so two installs from one build tree at once do not share a file.
string(RANDOM LENGTH 16 nonce)
set(staging "${TAMSO_DESKTOP_ENTRY_STAGING}/desktop-entry-${nonce}")
configure_file("${TAMSO_DESKTOP_ENTRY_TEMPLATE}" "${staging}/${TAMSO_DESKTOP_ENTRY_NAME}" @ONLY)
file(INSTALL "${staging}/${TAMSO_DESKTOP_ENTRY_NAME}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
file(REMOVE_RECURSE "${staging}")
