-- Main-window tests: the day's proforma entries.  The operating date is the
-- latest order's (2026-12-11 in the sample); only proforma entries (CBFP) of
-- that day on payment-means accounts count: 1500.50 + 734.00.
INSERT INTO MV_ASIENTOS (TC, Letra, Sucursal, NUMERO, Renglon, Fecha, Cuenta, Importe, Detalle, Usuario) VALUES ('CBFP', 'X', 3, 41, 1, '2026-12-11', '1.1.01', 1500.50, 'Proforma 41', 'JUAN')
INSERT INTO MV_ASIENTOS (TC, Letra, Sucursal, NUMERO, Renglon, Fecha, Cuenta, Importe, Detalle, Usuario) VALUES ('CBFP', 'X', 3, 41, 2, '2026-12-11', '4.1.01', -2234.50, 'Proforma 41', 'JUAN')
INSERT INTO MV_ASIENTOS (TC, Letra, Sucursal, NUMERO, Renglon, Fecha, Cuenta, Importe, Detalle, Usuario) VALUES ('CBFP', 'X', 3, 42, 1, '2026-12-11', '1.1.06', 734.00, 'Proforma 42', 'JUAN')
INSERT INTO MV_ASIENTOS (TC, Letra, Sucursal, NUMERO, Renglon, Fecha, Cuenta, Importe, Detalle, Usuario) VALUES ('CBFP', 'X', 3, 40, 1, '2026-12-10', '1.1.01', 100.00, 'Proforma 40', 'JUAN')
INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, PoliticaNegocio, Grupo) VALUES ('LEYENDAPRO', 'Vales del dia', '', 'NO', 'DATOS')
INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, PoliticaNegocio, Grupo) VALUES ('EMITEPROFORMA', '1', '', 'NO', 'DATOS')
INSERT INTO ta_usuarios (nombre, Administrador, NombreCompleto, Grupo, Activo) VALUES ('JUAN', 0, 'Juan Pérez', 'CAJAS', 1)
