// Printing of the by-product window: one stored pre-label row and one label request
// per label; the workers print while the window goes on.
#include <algorithm>

#include "generation/printrun.h"
#include "host/sharedroutines.h"
#include "platform/core/exceptions.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/ui/lookupcombobox.h"
#include "platform/ui/messagebox.h"
#include "prelabel/handoverpace.h"
#include "prelabel/labeljournal.h"
#include "prelabel/linhaescolhida.h"
#include "prelabel/pedidopreetiqueta.h"
#include "prelabel/preetiqueta.h"
#include "prelabel/preetiquetaproduto.h"
#include "prelabel/preetiquetaprodutostatements.h"
#include "prelabel/printerstatus.h"
#include "prelabel/printorder.h"

using platform::Variant;
using platform::db::Query;
using platform::ui::MsgDlgBtn;
using platform::ui::MsgDlgType;
namespace sql = preetiquetaproduto;

void TF_PreEtiquetaProduto::imprimeEtiquetas() {
    if (platform::ui::MessageDlg(QStringLiteral("Deseja enviar os dados para impressora?"), MsgDlgType::mtConfirmation,
                                 {MsgDlgBtn::mbYes, MsgDlgBtn::mbNo}) != platform::ui::mrYes) {
        return;
    }
    const QString porta = F_PreEtiqueta->portaImpressora();
    if (!preetiqueta::impressoraPronta(porta)) return;
    // The order ends with the operator's message once every label has its outcome, also
    // when handing over stops half-way.
    const preetiqueta::HandingOver handingOver(*printOrder_, porta);
    // Stored in batches with the GUI running between them; committed before the order's
    // message.
    preetiqueta::HandOverPace pace(kDataBase, pace_);
    for (MainTable.First(); !MainTable.Eof(); MainTable.Next()) {
        if (MainTable.FieldByName(QStringLiteral("SEL")).AsInteger() == 1) enviarImpressao();
    }
}

void TF_PreEtiquetaProduto::enviarImpressao() {
    // The layout's warning waits for the operator: nothing may hold the database then.
    if (pace_) pace_->pause();
    if (!preetiqueta::layoutAtivo(Q_Layout, preetiquetaproduto::layoutProduto())) platform::abortSilently();
    platform::db::Field& impressas = MainTable.FieldByName(QStringLiteral("IMPRESSAS"));
    if (preetiquetaproduto::modoPecas()) {
        int total = 0;
        for (Q_QtdePecas.First(); !Q_QtdePecas.Eof(); Q_QtdePecas.Next()) {
            const int etiquetas = static_cast<int>(Q_QtdePecas.FieldByName(QStringLiteral("QUANTIDADE_ETIQUETAS")).AsInteger());
            const int pecas = static_cast<int>(Q_QtdePecas.FieldByName(QStringLiteral("QUANTIDADE_PECAS")).AsInteger());
            // Counted label by label: a handing over that stops counts what it handed over.
            for (int i = 0; i < etiquetas; ++i) {
                enviarEtiqueta(pecas);
                MainTable.Edit();
                impressas.setAsInteger(++total);
            }
        }
        MainTable.Edit();
        impressas.setAsInteger(total);
        return;
    }
    const qint64 gerar = MainTable.FieldByName(QStringLiteral("GERAR")).AsInteger();
    for (qint64 i = 1; i <= gerar; ++i) {
        enviarEtiqueta(0);
        MainTable.Edit();
        impressas.setAsInteger(i);
    }
}

void TF_PreEtiquetaProduto::enviarEtiqueta(int quantidadePecas) {
    pace_->beforeLabel();
    double id = 0;
    TEtiqueta etq;
    {
        // The pre-label and its journal row are stored together or not at all: the batch
        // around them is committed also when handing over stops here. The savepoint holds
        // the connection only this long: the worker of the batch's first label must not
        // wait for the whole hand-over.
        platform::db::Transaction stored(*platform::db::Database::connectionOf(kDataBase));
        id = gerarEtiqueta();
        etq = novaEtiqueta(id, quantidadePecas);
        labeljournal::recordHandOver(id, etq.portaImpressora, etq.idLayoutImpressao);
        stored.commit();
    }
    const double produto = MainTable.FieldByName(QStringLiteral("sequencial_produto")).AsFloat();
    etq.registrarResultado = [id](bool enviada, qint64 bytes, const QString& mensagem) {
        labeljournal::recordOutcome(id, enviada, bytes, mensagem);
    };
    PrintRun& run = *printOrder_->current();
    etq.printRun = run.shared_from_this();
    etq.printRunNumber = run.add([this, id, produto] { desfazerEtiqueta(id, produto); });
    pace_->afterLabel(std::move(etq));
}

void TF_PreEtiquetaProduto::desfazerEtiqueta(double idPreEtiqueta, double sequencialProduto) {
    Query remove(kDataBase);
    remove.setSQL(sql::excluirPreEtiqueta());
    remove.ParamByName(QStringLiteral("id_pre_etiqueta")).setAsFloat(idPreEtiqueta);
    remove.ExecSQL();
    if (!MainTable.Active()) return;
    // The operator's row stays where it was.
    const int atual = MainTable.RecNo();
    if (MainTable.Locate(QStringLiteral("sequencial_produto"), Variant(sequencialProduto))) {
        platform::db::Field& impressas = MainTable.FieldByName(QStringLiteral("IMPRESSAS"));
        MainTable.Edit();
        impressas.setAsInteger(std::max<qint64>(0, impressas.AsInteger() - 1));
        MainTable.Post();
    }
    MainTable.setRecNo(atual);
}

TEtiqueta TF_PreEtiquetaProduto::novaEtiqueta(double idPreEtiqueta, int quantidadePecas) {
    TEtiqueta etq = preetiqueta::pedidoImpressao(Q_Layout);
    etq.qtdPC = quantidadePecas;
    etq.numeroCaixa = QString::number(idPreEtiqueta, 'f', 0);
    if (preetiquetaproduto::modoOrdem()) etq.idTabelaPcp = ordemEscolhida();
    return etq;
}

Variant TF_PreEtiquetaProduto::ordemEscolhida() const { return Variant(cbmOrdemProducao->KeyValue().toNumber()); }

double TF_PreEtiquetaProduto::gerarEtiqueta() {
    const double id = ProximaSequencia(QStringLiteral("korva_pcp.sq_pre_etiqueta"));
    Variant idAlfa = Variant::null();
    if (preetiquetaproduto::usaIdAlfanumerico()) {
        Query alfa(kDataBase);
        alfa.setSQL(sql::idAlfanumerico());
        alfa.ParamByName(QStringLiteral("p_sequencia")).setAsFloat(id);
        alfa.Open();
        idAlfa = Variant(alfa.IsEmpty() ? QString() : alfa.FieldByName(QStringLiteral("sequencia")).AsString());
    }
    Variant pecas = Variant::null();
    if (preetiquetaproduto::modoPecas()) pecas = Variant(Q_QtdePecas.FieldByName(QStringLiteral("QUANTIDADE_PECAS")).AsFloat());
    Query insert(kDataBase);
    insert.setSQL(sql::inserirPreEtiqueta());
    const std::pair<const char*, Variant> reais[] = {
        {"seq", Variant(id)},
        {"sequencial_produto", Variant(MainTable.FieldByName(QStringLiteral("sequencial_produto")).AsFloat())},
        {"id_familia_rendimento", Variant(MainTable.FieldByName(QStringLiteral("id_familia")).AsFloat())},
        {"id_linha_producao", Variant(preetiquetaproduto::linha())},
        {"pecas", pecas},
        {"quantidade_pecas", pecas},
        {"id_tabela_pcp", preetiquetaproduto::modoOrdem() ? ordemEscolhida() : Variant::null()},
    };
    for (const auto& [name, value] : reais) {
        platform::db::Param& p = insert.ParamByName(QString::fromLatin1(name));
        p.setDataType(platform::db::ftFloat);
        p.setValue(value);
    }
    platform::db::Param& alfaParam = insert.ParamByName(QStringLiteral("id_alfa"));
    alfaParam.setDataType(platform::db::ftString);
    alfaParam.setValue(idAlfa);
    insert.ExecSQL();
    return id;
}
