-- KORVA.PKG_ERRO.

-- mensagem_erro(raw): the operator text of the first row whose key occurs in the raw
-- message; a message no row knows comes back unchanged.
CREATE OR REPLACE FUNCTION korva.pkg_erro__mensagem_erro(bruta text)
RETURNS text LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT mensagem FROM korva.traducao_erro
                      WHERE strpos(bruta, chave) > 0
                      ORDER BY id_traducao_erro LIMIT 1),
                    nullif(bruta, ''))
$$;
