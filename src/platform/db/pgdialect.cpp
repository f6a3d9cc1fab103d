#include "platform/db/pgdialect.h"

#include "platform/db/oracledate.h"
#include "platform/db/pgddl.h"
#include "platform/db/pgforms.h"
#include "platform/db/sqltarget.h"

namespace platform::db::dialect::pg {

using namespace Qt::StringLiterals;

namespace {

const Target& pgTarget() {
    static const Target target{
        .where = u"on the server database"_s,
        .parameterMark = u'$',
        // The statement's start in the station's time zone, cut to the second as Oracle
        // cuts it (orafce's sysdate() rounds to the nearest second).
        .sysdate = u"date_trunc('second', statement_timestamp() AT TIME ZONE current_setting('orafce.timezone'))::oracle.date"_s,
        .nextval = u"nextval('"_s,
        .countsNextvals = false,
        // PostgreSQL computes a row's values from left to right, the first mention first.
        .currval = u"currval('"_s,
        .flattensSchemas = false,
        .lowersQuotedNames = true,
        .routineName = routineName,
        // concat skips Nulls; Oracle's result is Null only when every piece is, and
        // then concat gives the empty text, which is Oracle's Null.
        .concatOpen = u"NULLIF(concat("_s,
        .concatClose = u"), '')"_s,
        // orafce's TO_CHAR drops the trailing zeros of a scale; Oracle also drops the 0 before the point.
        .numberTextOpen = u"regexp_replace(oracle.to_char("_s,
        .numberTextClose = u"), '^(-?)0[.]', '\\1.')"_s,
        .dateFormat = u'\'' + oracle::kDefaultDateModel + u'\'',
        // A numeric divisor keeps integer / integer from truncating.
        .divide = u"/"_s,
        .divisorOpen = u"("_s,
        .divisorClose = u")::numeric"_s,
        .convertsComparisons = false,
        .numberComparison = {},
        .typesSelectList = true,
        .marksDates = false,
        // timestamp - timestamp is an interval; its seconds give Oracle's days exactly.
        .dateDifferenceOpen = u"(extract(epoch from "_s,
        .dateDifferenceClose = u") / 86400)"_s,
        // There is no number + timestamp; a text after timestamp + would be an interval
        // ('2' two seconds) or after timestamp - a timestamp.
        .daysOpen = u"(("_s,
        .daysClose = u")::numeric * interval '1 day')"_s,
        .numberOpen = u"("_s,
        .numberClose = u")::numeric"_s,
        .numbersTextColumns = true,
        .innerJoin = u"CROSS JOIN"_s,
        // Oracle holds the empty text as Null; these give '' for a substring past the
        // end, everything replaced or trimmed away, a padding to length 0, ...
        .emptyTextFunctions = {u"substr"_s, u"replace"_s, u"translate"_s, u"trim"_s, u"ltrim"_s, u"rtrim"_s,
                               u"lpad"_s, u"rpad"_s, u"regexp_replace"_s, u"regexp_substr"_s, u"to_char"_s,
                               u"concat"_s},
        .forms = rewriteForms,
        .finish = typeLooseParameters,
        .call = [](const QString& routine, const QString& args) {
            return BlockStep{BlockStep::Kind::Sql, {}, u"SELECT "_s + routineName(routine) + u'(' + args + u')'};
        },
        .assign = [](const QString& variable, const QString& value) {
            return BlockStep{BlockStep::Kind::Sql, {},
                             u"SELECT set_config('"_s + variable.toLower() + u"', ("_s + value + u")::text, false)"_s};
        },
        .operatorFunctions = {},
        .aggregateFunctions = {},
        // NUMERIC is exact decimal.
        .quotesLongIntegers = false,
        .roundsStoredNumbers = false,
    };
    return target;
}

}  // namespace

QString routineName(const QString& dotted) {
    QStringList parts = dotted.toLower().split(u'.');
    if (parts.size() == 3) parts = {parts[0], parts[1] + u"__"_s + parts[2]};
    return parts.join(u'.');
}

Translation translate(const QString& oracleSql, const Catalog& catalog) {
    Translation out = translateTokens(ddlTokens(tokenize(oracleSql)), catalog, pgTarget());
    if (out.kind == StatementKind::CreateSequence) out.sql = createSequenceSql(out.sequence, out.startWith);
    return out;
}

}  // namespace platform::db::dialect::pg
