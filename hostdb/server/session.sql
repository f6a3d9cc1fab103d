-- Per-session rows on the server. PostgreSQL has no temporary tables in a named schema, so
-- a session table keeps every session's rows in one table, keyed by the session, behind a
-- view of the table's own name that shows and writes the current session's rows only.

-- The station's wall time as Oracle's SYSDATE gives it: cut to the second (orafce's
-- sysdate() rounds it), in the station's time zone.
CREATE OR REPLACE FUNCTION korva.data_sistema()
RETURNS oracle.date LANGUAGE sql STABLE AS
$$ SELECT date_trunc('second', statement_timestamp() AT TIME ZONE current_setting('orafce.timezone'))::oracle.date $$;

-- A session's key: its backend's process id and start time (a process id alone comes
-- back once the process has ended).
CREATE OR REPLACE FUNCTION korva.chave_sessao(pid integer, inicio timestamptz)
RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT pid::text || '@' || extract(epoch FROM inicio)::text $$;

-- The current session's key, worked out once per session.
CREATE OR REPLACE FUNCTION korva.sessao_atual()
RETURNS text LANGUAGE plpgsql STABLE AS $$
DECLARE
    chave text := nullif(current_setting('korva.sessao.chave', true), '');
BEGIN
    IF chave IS NULL THEN
        SELECT korva.chave_sessao(pid, backend_start) INTO chave
          FROM pg_stat_activity WHERE pid = pg_backend_pid();
        PERFORM set_config('korva.sessao.chave', chave, false);
    END IF;
    RETURN chave;
END $$;

-- Turns a new table into a session table: its rows move behind the view, to
-- <table>_sessoes with the column sessao.
CREATE OR REPLACE FUNCTION korva.torna_tabela_de_sessao(tabela text)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    esquema text := split_part(tabela, '.', 1);
    nome text := split_part(tabela, '.', 2);
    linhas text := nome || '_sessoes';
    colunas text;
BEGIN
    SELECT string_agg(quote_ident(attname), ', ' ORDER BY attnum) INTO colunas
      FROM pg_attribute
     WHERE attrelid = tabela::regclass AND attnum > 0 AND NOT attisdropped;
    EXECUTE format('ALTER TABLE %I.%I RENAME TO %I', esquema, nome, linhas);
    EXECUTE format('ALTER TABLE %I.%I ADD COLUMN sessao text NOT NULL DEFAULT korva.sessao_atual()',
                   esquema, linhas);
    EXECUTE format('CREATE INDEX ON %I.%I (sessao)', esquema, linhas);
    EXECUTE format('CREATE VIEW %I.%I AS SELECT %s FROM %I.%I WHERE sessao = korva.sessao_atual()',
                   esquema, nome, colunas, esquema, linhas);
END $$;

-- Drops the rows of sessions that have ended; nobody sees them, they only take room. A
-- session whose start this role may not see is taken as alive.
CREATE OR REPLACE FUNCTION korva.limpa_tabela_de_sessao(tabela text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('DELETE FROM %s_sessoes s WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a '
                   'WHERE a.pid = split_part(s.sessao, ''@'', 1)::integer AND (a.backend_start IS NULL '
                   'OR korva.chave_sessao(a.pid, a.backend_start) = s.sessao))', tabela);
END $$;

-- The user the host logged the session in as, which is no role of the server.
CREATE OR REPLACE FUNCTION korva.usuario_sessao()
RETURNS text LANGUAGE sql STABLE AS
$$ SELECT nullif(current_setting('prelabel.session_user', true), '') $$;

-- Package state: a setting of the session, its name listed in prelabel.package_variables
-- so that the station carries the state over to a new session when its connection is lost.
CREATE OR REPLACE FUNCTION korva.define_variavel_pacote(nome text, valor text)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    nomes text := coalesce(current_setting('prelabel.package_variables', true), '');
BEGIN
    PERFORM set_config(nome, valor, false);
    IF NOT nome = ANY (string_to_array(nomes, ',')) THEN
        PERFORM set_config('prelabel.package_variables', concat_ws(',', nullif(nomes, ''), nome), false);
    END IF;
END $$;
