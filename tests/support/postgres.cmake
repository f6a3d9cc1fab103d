# A private PostgreSQL server for the tests that run on the server engine, reachable only
# through a Unix socket in its folder. A test using it calls prelabel_uses_postgres(); it
# finds the server's address in PRELABEL_TEST_POSTGRES.

# The folder is under /tmp, not in the build tree: run as root, the server runs as
# "nobody", who must reach it, and a socket's path must stay short. One per build tree.
string(SHA1 postgres_tree_hash "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${postgres_tree_hash}" 0 8 postgres_tree_hash)
set(PRELABEL_POSTGRES_DIR /tmp/prelabel-postgres-${postgres_tree_hash})
set(PRELABEL_TEST_POSTGRES "postgresql:///prelabel?host=${PRELABEL_POSTGRES_DIR}&user=postgres")

set(postgres_fixture ${CMAKE_CURRENT_LIST_DIR}/postgres_fixture.sh)
add_test(NAME postgres_start COMMAND bash ${postgres_fixture} start ${PRELABEL_POSTGRES_DIR})
set_tests_properties(postgres_start PROPERTIES FIXTURES_SETUP postgres)
add_test(NAME postgres_stop COMMAND bash ${postgres_fixture} stop ${PRELABEL_POSTGRES_DIR})
set_tests_properties(postgres_stop PROPERTIES FIXTURES_CLEANUP postgres)

function(prelabel_uses_postgres name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "PRELABEL_TEST_POSTGRES=${PRELABEL_TEST_POSTGRES}")
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED postgres)
endfunction()

# A suite of cases on both engines: the plain test runs the embedded cases (the server's
# skip without a server); <name>_postgresql runs the server's on the private server.
function(prelabel_on_each_engine name)
  add_test(NAME ${name}_postgresql COMMAND ${name} --gtest_filter=*PostgreSQL*)
  get_test_property(${name} ENVIRONMENT environment)
  set_tests_properties(${name}_postgresql PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  prelabel_uses_postgres(${name}_postgresql)
endfunction()
