#pragma once

#include "framework/entrygrid5.h"

// Pre-labels for the products of a line's production programme of one day.
class TF_PreEtiquetaProduto : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_PreEtiquetaProduto(QWidget* owner = nullptr);

    void setLinhaProducao(double idLinhaProducao);
};

extern TF_PreEtiquetaProduto* F_PreEtiquetaProduto;
