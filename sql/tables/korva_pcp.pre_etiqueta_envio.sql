-- What became of each pre-label the pre-label module handed over to a printer. A row is
-- written in the same transaction as its pre-label (situacao 'PENDENTE') and updated
-- when the label's outcome is known: 'ENVIADA' once the printer took the whole label,
-- 'FALHA' with the port's message otherwise. A pre-label still 'PENDENTE' after its
-- station stopped (a crash, a power cut) was never confirmed printed; the station's
-- pre-label window lists it for printing or taking back.
CREATE TABLE korva_pcp.pre_etiqueta_envio (
    id_pre_etiqueta NUMBER         NOT NULL,
    estacao         VARCHAR2(60)   NOT NULL,
    usuario         VARCHAR2(30),
    porta           VARCHAR2(255),
    id_layout_exp   NUMBER,
    situacao        VARCHAR2(10)   NOT NULL,
    bytes           NUMBER,
    mensagem        VARCHAR2(4000),
    data_entrega    DATE,
    data_situacao   DATE,
    CONSTRAINT pk_pre_etiqueta_envio PRIMARY KEY (id_pre_etiqueta),
    CONSTRAINT ck_pre_etiqueta_envio_situacao CHECK (situacao IN ('PENDENTE', 'ENVIADA', 'FALHA'))
);

CREATE INDEX korva_pcp.ix_pre_etiqueta_envio_estacao ON korva_pcp.pre_etiqueta_envio (estacao, situacao);

-- The stations' users reach the pre-label tables through the host's role.
GRANT SELECT, INSERT, UPDATE, DELETE ON korva_pcp.pre_etiqueta_envio TO korva_user;
