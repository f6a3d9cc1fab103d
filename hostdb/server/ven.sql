-- KORVA_VEN.PKG_LAYOUT_EXP.

-- setar_data_utilizacao(id): stamps the layout as used now and counts the use.
CREATE OR REPLACE FUNCTION korva_ven.pkg_layout_exp__setar_data_utilizacao(id_layout_exp numeric)
RETURNS void LANGUAGE sql AS $$
    UPDATE korva_ven.layout_exp
       SET data_utilizacao = korva.data_sistema(), qtde_utilizacao = coalesce(qtde_utilizacao, 0) + 1
     WHERE layout_exp.id_layout_exp = $1
$$;
