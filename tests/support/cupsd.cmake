# A private CUPS daemon for the tests that print through a print server: its folder in the
# build tree, reachable only through a Unix socket there, with raw queues that send to TCP
# ports on 127.0.0.1 where the tests listen. A test using it calls prelabel_uses_cups().

# Ports differ between build trees so two trees can run their tests at the same time.
string(SHA1 tree_hash "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${tree_hash}" 0 4 tree_hash)
math(EXPR default_port_base "0x${tree_hash} % 1000 * 10 + 20000")
set(PRELABEL_TEST_PORT_BASE ${default_port_base} CACHE STRING "First TCP port of the test printers")

set(PRELABEL_CUPS_DIR ${PROJECT_BINARY_DIR}/cupsd)
set(PRELABEL_CUPS_SOCKET ${PRELABEL_CUPS_DIR}/cups.sock)

# Names in the server's order; the first two both hold "generic" to show which one wins.
set(cups_queue_roles FIRST_GENERIC SECOND_GENERIC OFFICE REJECTING)
set(PRELABEL_QUEUE_FIRST_GENERIC Zebra_GENERIC_Line_1)
set(PRELABEL_QUEUE_SECOND_GENERIC Zebra_Generic_Line_2)
set(PRELABEL_QUEUE_OFFICE Office)
set(PRELABEL_QUEUE_REJECTING Rejecting)

set(cups_queue_arguments)
set(offset 0)
foreach(role ${cups_queue_roles})
  math(EXPR PRELABEL_PORT_${role} "${PRELABEL_TEST_PORT_BASE} + ${offset}")
  list(APPEND cups_queue_arguments "${PRELABEL_QUEUE_${role}}=socket://127.0.0.1:${PRELABEL_PORT_${role}}")
  math(EXPR offset "${offset} + 1")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/cupsqueues.h.in ${PROJECT_BINARY_DIR}/tests/support/cupsqueues.h @ONLY)

set(cupsd_fixture ${CMAKE_CURRENT_LIST_DIR}/cupsd_fixture.sh)
add_test(NAME cupsd_start COMMAND bash ${cupsd_fixture} start ${PRELABEL_CUPS_DIR}
  --default ${PRELABEL_QUEUE_OFFICE} --reject ${PRELABEL_QUEUE_REJECTING} ${cups_queue_arguments})
set_tests_properties(cupsd_start PROPERTIES FIXTURES_SETUP cupsd)
add_test(NAME cupsd_stop COMMAND bash ${cupsd_fixture} stop ${PRELABEL_CUPS_DIR})
set_tests_properties(cupsd_stop PROPERTIES FIXTURES_CLEANUP cupsd)

# Points the test at the private daemon. Tests listening on the queues' ports run one at a time.
function(prelabel_uses_cups name)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "CUPS_SERVER=${PRELABEL_CUPS_SOCKET}")
  set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED cupsd)
  set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK cupsd_queues)
endfunction()
