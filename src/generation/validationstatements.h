#pragma once

#include <QString>
#include <QStringList>

// The statements of label request validation, in the host's Oracle dialect.
namespace validationsql {

// Pieces still available from the raw material that entered the order item
// (:CODIGO_PRODUTO, :ID_ITEM_TABELA_PCP).
extern const QString kPecasRestantes;
// State and manually produced quantity of the order item (:id_item_tabela_pcp, :codigo_produto).
extern const QString kItem;
// Boxes and weight stored on the order item, with its quantity raised by the tolerance
// (:id_tabela_pcp, :codigo_produto, :id_item_tabela_pcp).
extern const QString kTotalOrdem;
// Closes the order item (:id_item_tabela_pcp, :sequencial_produto).
extern const QStringList kConcluirItem;
// Days of stock look-ahead of the product's warehouse company (:codigo_produto).
extern const QString kDiasFuturosEstoque;
// Whether production control started the order (:id_tabela_pcp).
extern const QString kSituacaoOrdem;
// A row when the product's family has a raw material with a product (:sequencial_produto).
extern const QString kParametroRendimento;
// Weight still available for return per production order, largest first
// (:ID_TABELA_PCP, :SEQUENCIAL_PRODUTO).
extern const QString kSaldoRetorno;

}  // namespace validationsql
