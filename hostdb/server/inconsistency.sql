-- KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL and the refusing on-line accounting of the demo.
--
-- The session's pending inconsistencies are one JSON list in the package variable
-- korva_fis.pkg_inconsistencia_contabil.pendentes, written the same way on both engines
-- (hostdb::addPendingInconsistency): objects of codigo_empresa, data (days since
-- 1899-12-30), chave, especie, documento, descricao_erro.
--
-- A refused pre-label fails its insert, and the failure rolls back what the statement set,
-- package variables included. So the refusal keeps the refused key in a temporary
-- sequence of the session (setval outlasts a rollback) and its inconsistencies, written by
-- hostdb::refuseOnlineAccounting beforehand, become pending when they are recorded.

-- The session's key refused last, Null when none.
CREATE OR REPLACE FUNCTION korva_fis.pkg_contabilizacao_online__chave_recusada()
RETURNS numeric LANGUAGE plpgsql AS $$
DECLARE
    chave numeric;
BEGIN
    IF to_regclass('pg_temp.pkg_contabilizacao_online_recusada') IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT CASE WHEN is_called THEN last_value END INTO chave FROM pg_temp.pkg_contabilizacao_online_recusada;
    RETURN chave;
END $$;

-- grava_inconsistencia: writes the session's pending inconsistencies to the table.
CREATE OR REPLACE FUNCTION korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    recusada numeric := korva_fis.pkg_contabilizacao_online__chave_recusada();
    pendentes jsonb := coalesce(nullif(current_setting('korva_fis.pkg_inconsistencia_contabil.pendentes', true), ''),
                                '[]')::jsonb;
BEGIN
    IF recusada IS NOT NULL THEN
        pendentes := pendentes || korva_fis.pkg_contabilizacao_online__inconsistencias(recusada);
    END IF;
    INSERT INTO korva_fis.inconsistencia_contabilizacao
        (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT (i ->> 'codigo_empresa')::numeric,
           timestamp '1899-12-30' + (i ->> 'data')::float8 * interval '1 day',
           (i ->> 'chave')::numeric, nullif(i ->> 'especie', ''), nullif(i ->> 'documento', ''),
           nullif(i ->> 'descricao_erro', '')
      FROM jsonb_array_elements(pendentes) WITH ORDINALITY AS p(i, ordem)
     ORDER BY ordem;
END $$;

-- zera_inconsistencia: forgets the session's pending inconsistencies and empties the table
-- of what it recorded.
CREATE OR REPLACE FUNCTION korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM korva.define_variavel_pacote('korva_fis.pkg_inconsistencia_contabil.pendentes', '');
    IF to_regclass('pg_temp.pkg_contabilizacao_online_recusada') IS NOT NULL THEN
        PERFORM setval('pg_temp.pkg_contabilizacao_online_recusada', 1, false);
    END IF;
    DELETE FROM korva_fis.inconsistencia_contabilizacao;
END $$;

-- The inconsistencies a refusal leaves for the key: those refuseOnlineAccounting gave,
-- of the current company (1 when none) and today, documented as the pre-label.
CREATE OR REPLACE FUNCTION korva_fis.pkg_contabilizacao_online__inconsistencias(chave numeric)
RETURNS jsonb LANGUAGE sql STABLE AS $$
    SELECT coalesce(jsonb_agg(i || jsonb_build_object(
               'codigo_empresa', coalesce(korva.pkg_korva__get_empresa(), 1),
               'data', extract(epoch FROM date_trunc('day', korva.data_sistema()) - timestamp '1899-12-30') / 86400,
               'chave', chave,
               'documento', 'PE ' || round(chave)::text) ORDER BY ordem), '[]')
      FROM jsonb_array_elements(coalesce(nullif(current_setting(
               'korva_fis.pkg_contabilizacao_online.v_inconsistencias', true), ''), '[]')::jsonb)
           WITH ORDINALITY AS p(i, ordem)
$$;

-- recusa_contabilizacao_online(inconsistencies): from now on the session's on-line
-- accounting refuses every pre-label stored and leaves these inconsistencies (a JSON list
-- of objects of especie and descricao_erro).
CREATE OR REPLACE FUNCTION korva_fis.recusa_contabilizacao_online(inconsistencias text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    CREATE TEMPORARY SEQUENCE IF NOT EXISTS pkg_contabilizacao_online_recusada
        MINVALUE -9223372036854775808 START 1;
    PERFORM korva.define_variavel_pacote('korva_fis.pkg_contabilizacao_online.v_inconsistencias', inconsistencias);
    PERFORM korva.define_variavel_pacote('korva_fis.pkg_contabilizacao_online.v_recusar', '1');
END $$;

-- verifica_pre_etiqueta(id): the on-line accounting of a stored pre-label; while the
-- session refuses, it keeps the key and fails with CTB_ONLINE.
CREATE OR REPLACE FUNCTION korva_fis.pkg_contabilizacao_online__verifica_pre_etiqueta(id_pre_etiqueta numeric)
RETURNS numeric LANGUAGE plpgsql AS $$
BEGIN
    IF nullif(current_setting('korva_fis.pkg_contabilizacao_online.v_recusar', true), '')::numeric = 1 THEN
        PERFORM setval('pg_temp.pkg_contabilizacao_online_recusada', coalesce(id_pre_etiqueta, 0)::bigint, true);
        RAISE EXCEPTION 'ORA-20010: CTB_ONLINE - Contabilização on-line recusada: documento com inconsistências contábeis';
    END IF;
    RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION korva_pcp.pre_etiqueta_contabilizacao()
RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM korva_fis.pkg_contabilizacao_online__verifica_pre_etiqueta(NEW.id_pre_etiqueta);
    RETURN NEW;
END $$;

CREATE OR REPLACE TRIGGER pre_etiqueta_contabilizacao AFTER INSERT ON korva_pcp.pre_etiqueta
    FOR EACH ROW EXECUTE FUNCTION korva_pcp.pre_etiqueta_contabilizacao();
