# Oracle dialect layer: the statement rewriter and Oracle's functions on SQLite.
prelabel_test(dialect_test SOURCES dialect_test.cpp LIBS platform_db SQLite::SQLite3)
prelabel_test(oraclefunctions_test SOURCES oraclefunctions_test.cpp LIBS platform_db SQLite::SQLite3)
