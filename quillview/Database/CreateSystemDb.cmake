# Builds SystemDb.db3 from the schema script with the sqlite3 shell: into a temporary file
# first, so a failing script leaves no half-made database, then readable by its owner only.
# Arguments: -DSQLITE3=<shell> -DSCHEMA=<script> -DOUTPUT=<database file>
set(tmp "${OUTPUT}.tmp")
file(REMOVE "${tmp}" "${tmp}-wal" "${tmp}-shm" "${tmp}-journal")
execute_process(COMMAND "${SQLITE3}" -bail "${tmp}" ".read ${SCHEMA}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE "${tmp}" "${tmp}-wal" "${tmp}-shm")
  message(FATAL_ERROR "SystemDb.db3: the schema script failed: ${err}")
endif()
file(CHMOD "${tmp}" PERMISSIONS OWNER_READ OWNER_WRITE)
file(REMOVE "${OUTPUT}-wal" "${OUTPUT}-shm")
file(RENAME "${tmp}" "${OUTPUT}")
