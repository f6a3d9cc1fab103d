-- SYS.SET_ROLE: the roles of korva.papel_acesso, whose passwords are kept only as salted
-- PBKDF2-HMAC-SHA256 digests (hostdb::createRole writes them on both engines).

-- PBKDF2-HMAC-SHA256 of one 32-byte block (RFC 8018), with the server's sha256().
CREATE OR REPLACE FUNCTION sys.pbkdf2_sha256(senha text, sal bytea, iteracoes integer)
RETURNS bytea LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    chave bytea := convert_to(senha, 'UTF8');
    interna bytea := '';
    externa bytea := '';
    u bytea;
    soma bit(256);
BEGIN
    IF length(chave) > 64 THEN
        chave := sha256(chave);
    END IF;
    chave := chave || decode(repeat('00', 64 - length(chave)), 'hex');
    FOR i IN 0..63 LOOP
        interna := interna || set_byte('\x00'::bytea, 0, get_byte(chave, i) # 54);
        externa := externa || set_byte('\x00'::bytea, 0, get_byte(chave, i) # 92);
    END LOOP;
    u := sha256(externa || sha256(interna || sal || '\x00000001'::bytea));
    soma := ('x' || encode(u, 'hex'))::bit(256);
    FOR i IN 2..iteracoes LOOP
        u := sha256(externa || sha256(interna || u));
        soma := soma # ('x' || encode(u, 'hex'))::bit(256);
    END LOOP;
    RETURN decode(lpad(to_hex(substring(soma FROM 1 FOR 32)::integer), 8, '0')
                  || lpad(to_hex(substring(soma FROM 33 FOR 32)::integer), 8, '0')
                  || lpad(to_hex(substring(soma FROM 65 FOR 32)::integer), 8, '0')
                  || lpad(to_hex(substring(soma FROM 97 FOR 32)::integer), 8, '0')
                  || lpad(to_hex(substring(soma FROM 129 FOR 32)::integer), 8, '0')
                  || lpad(to_hex(substring(soma FROM 161 FOR 32)::integer), 8, '0')
                  || lpad(to_hex(substring(soma FROM 193 FOR 32)::integer), 8, '0')
                  || lpad(to_hex(substring(soma FROM 225 FOR 32)::integer), 8, '0'), 'hex');
END $$;

-- set_role(role, password): enables the role for the session when the password matches;
-- neither error tells the password.
CREATE OR REPLACE FUNCTION sys.set_role(papel text, senha text)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    nome text := upper(btrim(coalesce(papel, ''), E' \t\n\r\f\v'));
    guardado record;
BEGIN
    SELECT sal, hash_senha, iteracoes INTO guardado FROM korva.papel_acesso WHERE papel_acesso.papel = nome;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01919: role ''%'' does not exist', nome;
    END IF;
    IF coalesce(senha, '') = ''
       OR sys.pbkdf2_sha256(senha, decode(guardado.sal, 'hex'), guardado.iteracoes::integer)
          <> decode(guardado.hash_senha, 'hex') THEN
        RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', nome;
    END IF;
    PERFORM set_config('sys.set_role.papel_ativo', nome, false);
END $$;
