#include "labels/placeholders.h"

#include <QStringList>
#include <optional>
#include <vector>

#include "host/sharedroutines.h"
#include "platform/db/dataset.h"

namespace {

const QString kUnicode = QStringLiteral("UNICODE ");

struct Column {
    QString name;
    QString value;
};

bool hasAngleBrackets(QStringView text) {
    for (const QChar c : text) {
        if (c == u'<' || c == u'>') return true;
    }
    return false;
}

// The rule as stated: column after column, plain then UNICODE, each replaced in any case
// once its exact spelling occurs in the label as it is by then.
QString fillColumnByColumn(const QString& program, const std::vector<Column>& columns) {
    QString text = program;
    const auto replace = [&text](const QString& placeholder, const QString& value) {
        if (text.contains(placeholder, Qt::CaseSensitive)) text.replace(placeholder, value, Qt::CaseInsensitive);
    };
    for (const Column& c : columns) {
        replace(QStringLiteral("<<") + c.name + QStringLiteral(">>"), c.value);
        replace(QStringLiteral("<<") + kUnicode + c.name + QStringLiteral(">>"), HexParaTexto(c.value));
    }
    return text;
}

struct Placeholder {
    qsizetype start;  // the first '<'
    qsizetype end;     // the first '>' of the closing ">>"
};

// Each "<<" of the text with the next ">>" after it, in one scan.
std::vector<Placeholder> findPlaceholders(QStringView text) {
    std::vector<Placeholder> found;
    found.reserve(32);
    qsizetype closing = -1;  // the next ">>" found so far
    for (qsizetype p = text.indexOf(u'<'); p >= 0 && p + 1 < text.size(); p = text.indexOf(u'<', p + 1)) {
        if (text[p + 1] != u'<') continue;
        if (closing < p + 2) {
            closing = text.indexOf(u">>", p + 2);
            if (closing < 0) break;
        }
        found.push_back({p, closing});
    }
    return found;
}

QStringView innerText(QStringView text, const Placeholder& m) { return text.mid(m.start + 2, m.end - m.start - 2); }

// The column a placeholder's name stands for, plain or UNICODE, in the given letter case
// rule; -1 for none.
int columnOf(QStringView name, bool isUnicode, const std::vector<Column>& columns, Qt::CaseSensitivity sensitivity) {
    if (isUnicode) {
        if (!name.startsWith(kUnicode, sensitivity)) return -1;
        name = name.mid(kUnicode.size());
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString& column = columns[i].name;
        if (name.size() == column.size() && name.compare(column, sensitivity) == 0) return static_cast<int>(i);
    }
    return -1;
}

// Where each placeholder of a program goes, for one set of column names. It depends on
// the program and the names only, so labels of the same layout reuse it.
struct FillPlan {
    QString program;
    QStringList names;
    bool valid = false;  // false: one pass could give another label than the rule
    struct Step {
        Placeholder placeholder;
        int column;
        bool isUnicode;
    };
    std::vector<Step> steps;
};

FillPlan planFill(const QString& program, const std::vector<Column>& columns) {
    FillPlan plan;
    plan.program = program;
    for (const Column& c : columns) plan.names << c.name;
    for (size_t i = 0; i < columns.size(); ++i) {
        // A name that is another column's UNICODE placeholder makes the order of the
        // columns decide which one fills it.
        if (hasAngleBrackets(columns[i].name) || columns[i].name.startsWith(kUnicode, Qt::CaseInsensitive)) return plan;
        for (size_t j = 0; j < i; ++j) {
            if (columns[i].name.compare(columns[j].name, Qt::CaseInsensitive) == 0) return plan;
        }
    }
    const std::vector<Placeholder> found = findPlaceholders(program);
    // A '<' inside a placeholder or right before one can join with a replacement into a
    // placeholder that was not in the program ("<<<<X>>B>>" with X = "A" gives "<<AB>>").
    for (const Placeholder& m : found) {
        if (innerText(program, m).contains(u'<') || (m.start > 0 && program[m.start - 1] == u'<')) return plan;
    }
    plan.valid = true;
    // Which placeholders occur in their exact spelling: index 2i plain, 2i + 1 UNICODE.
    std::vector<char> exact(columns.size() * 2, 0);
    for (const Placeholder& m : found) {
        for (const bool isUnicode : {false, true}) {
            const int c = columnOf(innerText(program, m), isUnicode, columns, Qt::CaseSensitive);
            if (c >= 0) exact[static_cast<size_t>(2 * c + (isUnicode ? 1 : 0))] = 1;
        }
    }
    qsizetype after = 0;
    for (const Placeholder& m : found) {
        if (m.start < after) continue;
        for (const bool isUnicode : {false, true}) {
            const int c = columnOf(innerText(program, m), isUnicode, columns, Qt::CaseInsensitive);
            if (c < 0 || !exact[static_cast<size_t>(2 * c + (isUnicode ? 1 : 0))]) continue;
            plan.steps.push_back({m, c, isUnicode});
            after = m.end + 2;
            break;
        }
    }
    return plan;
}

const FillPlan& planFor(const QString& program, const std::vector<Column>& columns) {
    thread_local FillPlan last;
    bool same = last.program == program && last.names.size() == static_cast<qsizetype>(columns.size());
    for (size_t i = 0; same && i < columns.size(); ++i) same = last.names[static_cast<qsizetype>(i)] == columns[i].name;
    if (!same) last = planFill(program, columns);
    return last;
}

// When no name or value holds '<' or '>', no name starts with "UNICODE ", no two names
// differ only in case, and no '<' stands inside or right before a placeholder, a
// replacement can neither create nor hide another placeholder, so one pass over the
// program gives the same label as the column-by-column rule.
std::optional<QString> fillInOnePass(const QString& program, const std::vector<Column>& columns) {
    const FillPlan& plan = planFor(program, columns);
    if (!plan.valid) return std::nullopt;
    for (const Column& c : columns) {
        if (hasAngleBrackets(c.value)) return std::nullopt;
    }
    QString out;
    out.reserve(program.size() + 256);
    qsizetype copied = 0;
    for (const FillPlan::Step& step : plan.steps) {
        const QString& value = columns[static_cast<size_t>(step.column)].value;
        const QString text = step.isUnicode ? HexParaTexto(value) : value;
        if (step.isUnicode && hasAngleBrackets(text)) return std::nullopt;
        out += QStringView(program).mid(copied, step.placeholder.start - copied);
        out += text;
        copied = step.placeholder.end + 2;
    }
    out += QStringView(program).mid(copied);
    return out;
}

}  // namespace

QString fillPlaceholders(const QString& program, platform::db::Dataset& row) {
    std::vector<Column> columns;
    columns.reserve(static_cast<size_t>(row.FieldCount()));
    for (int i = 0; i < row.FieldCount(); ++i) {
        columns.push_back({row.Fields(i).FieldName(), row.Fields(i).AsString()});
    }
    if (auto fast = fillInOnePass(program, columns)) return *fast;
    return fillColumnByColumn(program, columns);
}
