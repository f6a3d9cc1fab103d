-- KORVA.PKG_KORVA and KORVA.SET_NLS_PARAMETERS.

-- set_empresa(n): makes n the session's current company.
CREATE OR REPLACE FUNCTION korva.pkg_korva__set_empresa(empresa numeric DEFAULT NULL)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    -- Whole companies; halves go to the even one, as the embedded side rounds.
    PERFORM korva.define_variavel_pacote('korva.pkg_korva.empresa', coalesce(empresa::float8::bigint::text, ''));
END $$;

-- get_empresa: the session's current company, Null until one was set.
CREATE OR REPLACE FUNCTION korva.pkg_korva__get_empresa()
RETURNS numeric LANGUAGE sql STABLE AS
$$ SELECT nullif(current_setting('korva.pkg_korva.empresa', true), '')::numeric $$;

-- The session user's row of rights; no row when the user has none.
CREATE OR REPLACE FUNCTION korva.direito_usuario_sessao()
RETURNS SETOF korva.direito_usuario LANGUAGE sql STABLE AS
$$ SELECT * FROM korva.direito_usuario WHERE upper(usuario) = upper(korva.usuario_sessao()) $$;

-- get_NO_INSERT / get_NO_UPDATE / get_NO_DELETE: 1 when the session user may not do it;
-- Null when the user has no row.
CREATE OR REPLACE FUNCTION korva.pkg_korva__get_no_insert()
RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT no_insert FROM korva.direito_usuario_sessao() $$;

CREATE OR REPLACE FUNCTION korva.pkg_korva__get_no_update()
RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT no_update FROM korva.direito_usuario_sessao() $$;

CREATE OR REPLACE FUNCTION korva.pkg_korva__get_no_delete()
RETURNS numeric LANGUAGE sql STABLE AS $$ SELECT no_delete FROM korva.direito_usuario_sessao() $$;

-- set_nls_parameters: records the session's national settings; nothing reads them here.
CREATE OR REPLACE FUNCTION korva.set_nls_parameters()
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM korva.define_variavel_pacote('korva.set_nls_parameters.nls_numeric_characters', ',.');
    PERFORM korva.define_variavel_pacote('korva.set_nls_parameters.nls_date_format', 'DD/MM/YYYY');
END $$;
