#include "prelabel/labeljournal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <mutex>
#include <set>
#include <utility>

#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"

using platform::Variant;
using platform::db::Query;

namespace labeljournal {

namespace {

const QString kPending = QStringLiteral("PENDENTE");
const QString kSent = QStringLiteral("ENVIADA");
const QString kFailed = QStringLiteral("FALHA");

// The port's message as the column keeps it: 4,000 bytes hold 1,000 characters in any
// character set.
constexpr int kMessageLength = 1000;

void bindFloat(Query& q, const char* name, const Variant& value) {
    platform::db::Param& p = q.ParamByName(QString::fromLatin1(name));
    p.setDataType(platform::db::ftFloat);
    p.setValue(value);
}

void bindText(Query& q, const char* name, const Variant& value) {
    platform::db::Param& p = q.ParamByName(QString::fromLatin1(name));
    p.setDataType(platform::db::ftString);
    p.setValue(value);
}

// The pre-labels of this process still going out: pending, but not unconfirmed.
std::mutex inFlightMutex;
std::set<double> inFlight;

void setInFlight(double id, bool going) {
    std::lock_guard lock(inFlightMutex);
    if (going)
        inFlight.insert(id);
    else
        inFlight.erase(id);
}

bool isInFlight(double id) {
    std::lock_guard lock(inFlightMutex);
    return inFlight.contains(id);
}

// Outcomes wait here a few tens of milliseconds and are written in one transaction: one
// commit for a batch of labels, off the workers' way to the printer.
constexpr int kBatchMilliseconds = 40;

struct Outcome {
    double id;
    bool sent;
    qint64 bytes;
    QString message;
};

std::mutex queueMutex;
std::vector<Outcome> queued;
bool flushScheduled = false;

// The GUI thread's object that a pending flush is queued on; deleting it cancels the
// flush, so nothing of the module is left for Qt to call once the module ended. Made on
// the GUI thread before any label is handed over.
QPointer<QObject> flusher;

// GUI thread: the last failure to write outcomes, until an order tells it.
QString failure;

void makeFlusher() {
    std::lock_guard lock(queueMutex);
    if (!flusher) flusher = new QObject(QCoreApplication::instance());
}

// Any thread, under queueMutex: the GUI thread writes the batch once its time is up.
void scheduleFlush() {
    QObject* const context = flusher;
    // No label was handed over here: the order's end writes the batch.
    if (!context) {
        flushScheduled = false;
        return;
    }
    QMetaObject::invokeMethod(
        context,
        [context] {
            QTimer::singleShot(kBatchMilliseconds, context,
                               [context] { platform::ui::guarded(context, [] { flushOutcomes(); }); });
        },
        Qt::QueuedConnection);
}

void writeOutcome(const Outcome& outcome) {
    Query q(kDataBase);
    q.setSQL({QStringLiteral("update korva_pcp.pre_etiqueta_envio"),
              QStringLiteral("   set situacao = :situacao, bytes = :bytes, mensagem = :mensagem, data_situacao = sysdate"),
              QStringLiteral(" where id_pre_etiqueta = :id_pre_etiqueta")});
    bindText(q, "situacao", Variant(outcome.sent ? kSent : kFailed));
    bindFloat(q, "bytes", Variant(static_cast<double>(outcome.bytes)));
    bindText(q, "mensagem",
             outcome.sent || outcome.message.isEmpty() ? Variant::null() : Variant(outcome.message.left(kMessageLength)));
    bindFloat(q, "id_pre_etiqueta", Variant(outcome.id));
    q.ExecSQL();
}

}  // namespace

QString station() { return NomeEstacao(); }

void recordHandOver(double idPreEtiqueta, const QString& porta, double idLayout) {
    Query q(kDataBase);
    q.setSQL({QStringLiteral("insert into korva_pcp.pre_etiqueta_envio"),
              QStringLiteral("  (id_pre_etiqueta, estacao, usuario, porta, id_layout_exp, situacao, data_entrega)"),
              QStringLiteral("values"),
              QStringLiteral("  (:id_pre_etiqueta, :estacao, user, :porta, :id_layout_exp, :situacao, sysdate)")});
    bindFloat(q, "id_pre_etiqueta", Variant(idPreEtiqueta));
    bindText(q, "estacao", Variant(station()));
    bindText(q, "porta", Variant(porta));
    bindFloat(q, "id_layout_exp", Variant(idLayout));
    bindText(q, "situacao", Variant(kPending));
    q.ExecSQL();
    markGoing(idPreEtiqueta);
}

void markGoing(double idPreEtiqueta) {
    makeFlusher();
    setInFlight(idPreEtiqueta, true);
}

void recordOutcome(double idPreEtiqueta, bool sent, qint64 bytes, const QString& message) {
    std::lock_guard lock(queueMutex);
    queued.push_back({idPreEtiqueta, sent, bytes, message});
    if (flushScheduled) return;
    flushScheduled = true;
    scheduleFlush();
}

void flushOutcomes() {
    std::vector<Outcome> batch;
    {
        std::lock_guard lock(queueMutex);
        batch.swap(queued);
        flushScheduled = false;
    }
    if (batch.empty()) return;
    // Written or not, they are no longer going out: a row left pending is offered later.
    const struct Arrived {
        const std::vector<Outcome>& batch;
        ~Arrived() {
            for (const Outcome& outcome : batch) setInFlight(outcome.id, false);
        }
    } arrived{batch};
    try {
        const auto connection = platform::db::Database::connectionOf(kDataBase);
        platform::db::Transaction transaction(*connection);
        for (const Outcome& outcome : batch) writeOutcome(outcome);
        transaction.commit();
    } catch (const std::exception& error) {
        failure = platform::messageOf(error);
    }
}

QString takeFailure() { return std::exchange(failure, QString()); }

void close() {
    flushOutcomes();
    std::lock_guard lock(queueMutex);
    delete flusher.data();
}

std::vector<Unconfirmed> unconfirmed() {
    Query q(kDataBase);
    q.setSQL({QStringLiteral("select e.id_pre_etiqueta, pr.codigo_produto, pr.descricao, p.data_criacao,"),
              QStringLiteral("       e.porta, e.id_layout_exp, p.pecas, p.id_tabela_pcp"),
              QStringLiteral("  from korva_pcp.pre_etiqueta_envio e, korva_pcp.pre_etiqueta p, korva_ven.produto pr"),
              QStringLiteral(" where e.estacao = :estacao"),
              // A range of the station's index each: its sent rows grow with every label.
              QStringLiteral("   and e.situacao in (:pendente, :falha)"),
              QStringLiteral("   and p.id_pre_etiqueta = e.id_pre_etiqueta"),
              QStringLiteral("   and pr.sequencial_produto = p.sequencial_produto"),
              QStringLiteral(" order by e.id_pre_etiqueta")});
    bindText(q, "estacao", Variant(station()));
    bindText(q, "pendente", Variant(kPending));
    bindText(q, "falha", Variant(kFailed));
    q.Open();
    std::vector<Unconfirmed> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        Unconfirmed u;
        u.idPreEtiqueta = q.FieldByName(QStringLiteral("id_pre_etiqueta")).AsFloat();
        if (isInFlight(u.idPreEtiqueta)) continue;
        u.codigoProduto = q.FieldByName(QStringLiteral("codigo_produto")).AsString();
        u.descricao = q.FieldByName(QStringLiteral("descricao")).AsString();
        u.dataCriacao = q.FieldByName(QStringLiteral("data_criacao")).AsDateTime();
        u.porta = q.FieldByName(QStringLiteral("porta")).AsString();
        u.idLayout = q.FieldByName(QStringLiteral("id_layout_exp")).AsFloat();
        u.pecas = q.FieldByName(QStringLiteral("pecas")).Value();
        u.idTabelaPcp = q.FieldByName(QStringLiteral("id_tabela_pcp")).Value();
        rows.push_back(std::move(u));
    }
    return rows;
}

void takeBack(const std::vector<double>& ids) {
    const auto connection = platform::db::Database::connectionOf(kDataBase);
    platform::db::Transaction transaction(*connection);
    for (const double id : ids) {
        for (const char* table : {"korva_pcp.pre_etiqueta_envio", "korva_pcp.pre_etiqueta"}) {
            Query q(kDataBase);
            q.setSQL({QStringLiteral("delete from ") + QString::fromLatin1(table),
                      QStringLiteral(" where id_pre_etiqueta = :id_pre_etiqueta")});
            bindFloat(q, "id_pre_etiqueta", Variant(id));
            q.ExecSQL();
        }
    }
    transaction.commit();
}

}  // namespace labeljournal
