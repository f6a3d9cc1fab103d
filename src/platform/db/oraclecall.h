#pragma once

// Internal to platform/db: the arguments and result of one call of an Oracle function
// on the embedded engine.

#include <sqlite3.h>

#include <QString>
#include <atomic>
#include <span>

#include "platform/db/decimal.h"
#include "platform/db/oracledate.h"

namespace platform::db::oracle {

// The session settings the functions of one connection read.
struct Session {
    std::atomic<DateLanguage> dateLanguage{DateLanguage::Portuguese};
};

class Call {
public:
    Call(sqlite3_context* context, int argc, sqlite3_value** argv, const Session* session)
        : context_(context), argc_(argc), argv_(argv), session_(session) {}

    DateLanguage dateLanguage() const { return session_ ? session_->dateLanguage.load() : DateLanguage::Portuguese; }

    int count() const { return argc_; }
    // Null, or the empty text that Oracle holds as Null.
    bool isNull(int i) const;
    bool anyNull() const;
    bool isNumeric(int i) const;  // stored as an integer or a real
    bool isInteger(int i) const;
    qint64 integer(int i) const;  // the integer stored (isInteger)
    bool isDate(int i) const;     // marked as a date by the date functions
    // The Oracle text form: numbers as numberText, marked dates in the default date model.
    QString text(int i) const;
    // Text is converted as Oracle does implicitly (ORA-01722 when it is no number).
    double number(int i) const;
    // A count or position: the number cut to a whole.
    qint64 whole(int i) const;
    // The decimal: a double's faithful digits (Decimal::faithful), a number text's exact
    // ones (ORA-01722 for text that is no number).
    Decimal decimal(int i) const;

    void setNull();
    void setText(const QString& text);  // the empty text becomes Null
    void setNumber(double value);
    void setInteger(qint64 value);
    void setDate(double days);          // a real marked as a date
    // As setDecimal of decimalvalue.h does: a double for `real`, else a number.
    void setDecimal(const Decimal& value, bool real);
    void setArgument(int i);            // argument i unchanged (an empty text as Null)
    void setError(const char* message);

private:
    sqlite3_context* context_;
    int argc_;
    sqlite3_value** argv_;
    const Session* session_;
};

#ifdef SQLITE_RESULT_SUBTYPE
inline constexpr int kResultSubtype = SQLITE_RESULT_SUBTYPE;
#else
inline constexpr int kResultSubtype = 0;
#endif

// Registration flags besides the text encoding.
// Results may carry the date mark; free of side effects, reading date marks:
inline constexpr int kMarksDates = SQLITE_INNOCUOUS | SQLITE_SUBTYPE | kResultSubtype;
inline constexpr int kPureMarksDates = kMarksDates | SQLITE_DETERMINISTIC;
inline constexpr int kPure = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS | SQLITE_SUBTYPE;

struct FunctionEntry {
    const char* name;
    int minArgs;
    int maxArgs;  // -1: any number
    void (*function)(Call& call);
    int flags;
};

// Registers each entry once per argument count; errors the function raises fail the
// statement with their message. Entries and the session (none: the defaults) must
// outlive the connection.
void registerFunctions(sqlite3* db, std::span<const FunctionEntry> entries, const Session* session);

// The text functions (UPPER, SUBSTR, RPAD, the || operator, ...); in oracletextfunctions.cpp.
void registerTextFunctions(sqlite3* db);

}  // namespace platform::db::oracle
