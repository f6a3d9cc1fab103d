-- KORVA_PCP's packages of the lot account, alphanumeric ids and programme state.

-- pkg_conta_corrente_lote.incluir(17 arguments): records a stock movement of a box in the
-- lot account, dated now. The arguments the account does not keep are accepted and left.
CREATE OR REPLACE FUNCTION korva_pcp.pkg_conta_corrente_lote__incluir(
    id_lote_entrada numeric, a2 numeric, a3 numeric, a4 numeric, a5 numeric, a6 numeric,
    sequencial_produto numeric, codigo_almoxarifado numeric, numero_caixa text,
    data_producao timestamp, peso numeric, id_lote_entrada_origem numeric,
    tipo_movimento numeric, especie_movimento text, a15 text, estorno text, a17 numeric)
RETURNS void LANGUAGE sql AS $$
    INSERT INTO korva_pcp.conta_corrente_lote
        (id_conta_corrente_lote, id_lote_entrada, sequencial_produto, codigo_almoxarifado,
         numero_caixa, data_producao, peso, id_lote_entrada_origem, tipo_movimento,
         especie_movimento, estorno, data_criacao)
    VALUES (nextval('korva_pcp.sq_conta_corrente_lote'), id_lote_entrada, sequencial_produto,
            codigo_almoxarifado, nullif(numero_caixa, ''), data_producao, peso,
            id_lote_entrada_origem, tipo_movimento, nullif(especie_movimento, ''),
            nullif(estorno, ''), korva.data_sistema())
$$;

-- sequence_alphanumerico(n, width): n in base 36, left-padded with '0' to width (a longer
-- code is kept whole).
CREATE OR REPLACE FUNCTION korva_pcp.sequence_alphanumerico(numero numeric, largura numeric)
RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    resto bigint;
    codigo text := '';
BEGIN
    IF numero IS NULL THEN
        RETURN NULL;
    END IF;
    resto := abs(numero::float8::bigint);
    LOOP
        codigo := substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', (resto % 36)::integer + 1, 1) || codigo;
        resto := resto / 36;
        EXIT WHEN resto = 0;
    END LOOP;
    IF numero::float8::bigint < 0 THEN
        codigo := '-' || codigo;
    END IF;
    RETURN lpad(codigo, greatest(length(codigo), coalesce(largura::float8::integer, 0)), '0');
END $$;

-- pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(id): 'Iniciada' once the programme
-- has a start, else 'Não Iniciada'.
CREATE OR REPLACE FUNCTION korva_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(id_tabela_pcp numeric)
RETURNS text LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM korva_pcp.historico_horas_tabela_pcp h
                              WHERE h.id_tabela_pcp = $1 AND h.data_inicio IS NOT NULL)
                THEN 'Iniciada' ELSE 'Não Iniciada' END
$$;
