-- KORVA_PCP.PKG_LOTE_ENTRADA and the delete trigger of korva_pcp.lote_entrada.

-- registra_nao_impressa(id, box): while the printing station takes a box back
-- (v_cancelando_impressao = 1) the box and the reason it gave are kept.
CREATE OR REPLACE FUNCTION korva_pcp.pkg_lote_entrada__registra_nao_impressa(
    id_lote_entrada numeric, numero_caixa text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF nullif(current_setting('korva_pcp.pkg_lote_entrada.v_cancelando_impressao', true), '')::numeric = 1 THEN
        INSERT INTO korva_pcp.lote_entrada_nao_impressa (id_lote_entrada, numero_caixa, motivo, data_registro)
        VALUES (id_lote_entrada, nullif(numero_caixa, ''),
                nullif(current_setting('korva_pcp.pkg_lote_entrada.v_motivo_nao_impressao', true), ''),
                korva.data_sistema());
    END IF;
END $$;

-- As the plant's database does, a deleted box takes its pieces per slaughter lot and its
-- automatic-production entry with it and frees its internal labels.
CREATE OR REPLACE FUNCTION korva_pcp.lote_entrada_exclusao()
RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM korva_pcp.pkg_lote_entrada__registra_nao_impressa(OLD.id_lote_entrada, OLD.numero_caixa);
    DELETE FROM korva_pcp.lote_entrada_lote_abate WHERE id_lote_entrada = OLD.id_lote_entrada;
    DELETE FROM korva_pcp.producao_automatica WHERE id_lote_entrada = OLD.id_lote_entrada;
    UPDATE korva_pcp.etiqueta_interna SET id_lote_entrada = NULL WHERE id_lote_entrada = OLD.id_lote_entrada;
    RETURN OLD;
END $$;

CREATE OR REPLACE TRIGGER lote_entrada_exclusao AFTER DELETE ON korva_pcp.lote_entrada
    FOR EACH ROW EXECUTE FUNCTION korva_pcp.lote_entrada_exclusao();
