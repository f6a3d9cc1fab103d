#pragma once

// The by-product pre-label window's world: a small plant in an in-memory host database
// (a company, lines in each mode, a family, products and today's programmes), a TCP
// printer on 127.0.0.1, the real main window with its by-product window, and modal
// windows answered by the test.

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include "platform/core/datetime.h"
#include "platform/db/database.h"
#include "platform/ui/datagrid.h"
#include "support/tcplistener.h"

class TF_PreEtiqueta;
class TF_PreEtiquetaProduto;

namespace produtofixture {

// Lines of the plant, one per mode.
constexpr double kLinhaContagem = 10;
constexpr double kLinhaPecas = 20;
constexpr double kLinhaOrdem = 30;
constexpr double kLinhaAlfa = 40;
constexpr double kLinhaPecasNula = 50;  // the piece-mode setting is null
constexpr double kLayout = 700;
constexpr double kFamilia = 5;
// Products: KG (1000 kg programmed, 20 kg a box) and CX (50 boxes).
constexpr double kProdutoKg = 101;
constexpr double kProdutoCx = 102;

}  // namespace produtofixture

class ProdutoFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The plant's database, empty of rows: in memory unless a fixture says otherwise.
    virtual std::shared_ptr<platform::db::Connection> abrirBanco();

    // Opens the main window on the line and the by-product window over it, and
    // refreshes the product list with the margin.
    void abrir(double linha, const QString& margem = QStringLiteral("10"));
    // Opens the count line's window on `porta`, ticks P-KG with `etiquetas` and presses
    // "&Imprimir" (answered Yes); waits for the workers. The messages start afresh.
    void imprimirEm(const QString& porta, int etiquetas);
    // Closes the by-product window and frees the main window, as the operator leaving.
    void fechar();
    // Ticks the product's row and sets its "Gerar" through the grid's cells.
    void marcar(const QString& codigoProduto, const QVariant& gerar = {});
    // Presses "&Imprimir", answering the question with Yes, and waits for the printer.
    std::vector<QByteArray> imprimir(size_t etiquetas);
    // A product's value in the product list, by column field.
    QString valor(const QString& codigoProduto, const QString& campo);

    // A programme of the line for a day (0 = today), with one item; returns its id.
    double programa(double linha, double produto, double quantidade, const char* unidade, int dias = 0,
                    int prioridade = 1);
    void ordem(double idOrdem, double programa, double produto);
    void pecas(double produto, int pecas, int etiquetas, int dias = 0);
    QStringList rows(const QString& sql);
    void exec(const QString& sql);

    // Answers message boxes with the result and keeps their texts.
    void responder(int resultado);

    std::shared_ptr<platform::db::Connection> db;
    platform::db::Database alias{QStringLiteral("Data_Base")};
    platform::DateTime hoje;
    testsupport::TcpListener printer;
    QStringList mensagens;
    QStringList erros;
    TF_PreEtiqueta* main = nullptr;
    TF_PreEtiquetaProduto* janela = nullptr;
};

// Handles GUI events until every label worker has ended.
void esperarTrabalhadores();
// The grid row (not the dataset row) of a product in the product grid.
int linhaDaGrade(platform::ui::DataGrid& grid, const QString& codigoProduto);
