# Run at install time: writes the desktop entry with the installed program's
# absolute path, so the menu starts it whether or not the prefix's bin is on
# PATH. Takes LANHE_DESKTOP_TEMPLATE, LANHE_DESKTOP_STAGE, LANHE_BINDIR and
# LANHE_APPLICATIONS_DIR from the install code before it.
if(IS_ABSOLUTE "${LANHE_BINDIR}")
  set(program "${LANHE_BINDIR}/lanhe")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${LANHE_BINDIR}/lanhe")
endif()
set(LANHE_TRY_EXEC "${program}")
# Exec is quoted; inside the quotes \ " ` $ take a backslash, which the
# entry's own string escapes double, and % is written %%.
set(quoted "${program}")
string(REPLACE "\\" "\\\\\\\\" quoted "${quoted}")
foreach(special "\"" "`" "$")
  string(REPLACE "${special}" "\\\\${special}" quoted "${quoted}")
endforeach()
string(REPLACE "%" "%%" quoted "${quoted}")
set(LANHE_EXEC "\"${quoted}\"")
configure_file("${LANHE_DESKTOP_TEMPLATE}" "${LANHE_DESKTOP_STAGE}/lanhe.desktop" @ONLY)
file(INSTALL "${LANHE_DESKTOP_STAGE}/lanhe.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/${LANHE_APPLICATIONS_DIR}")
