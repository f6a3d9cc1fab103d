# Oracle dialect layer: the statement rewriter and Oracle's functions on SQLite.
prelabel_test(dialect_test SOURCES dialect_test.cpp samplecatalog.cpp LIBS platform_db SQLite::SQLite3)
prelabel_test(oraclefunctions_test SOURCES oraclefunctions_test.cpp LIBS platform_db SQLite::SQLite3)
# The same Oracle texts translated for PostgreSQL with orafce.
prelabel_test(pgdialect_test SOURCES pgdialect_test.cpp samplecatalog.cpp LIBS platform_db)
# The dialect's statement table on every engine: the server's cases need the test server.
prelabel_test(enginecases_test SOURCES enginecases_test.cpp testserver.cpp LIBS platform_db prelabel_test_server PostgreSQL::PostgreSQL)
prelabel_uses_postgres(enginecases_test)
