-- Rows for the totals engine's tests (codes padded in front to four characters).
INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('PIVA', '21', 'VENTAS')
INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('PIVAREC', '10.5', 'VENTAS')
-- No cash offer unless a case sets it (the sample offers cash).
DELETE FROM TA_CONFIGURACION WHERE Clave = 'MedioDePagoContado'
DELETE FROM MA_TAREAS
DELETE FROM TA_PERCEPCION
INSERT INTO MA_TAREAS (IDTAREA, Descripcion, PrecioHora, Exento) VALUES ('   1', 'Mano de obra', 100, 0)
INSERT INTO MA_TAREAS (IDTAREA, Descripcion, PrecioHora, Exento) VALUES ('   2', 'Capacitación', 100, 1)
INSERT INTO MA_TAREAS (IDTAREA, Descripcion, PrecioHora, Exento) VALUES ('   3', 'Sin definir', 100, NULL)
INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES ('   1', 'IVA 3%', 3, 500)
INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES ('   2', 'IIBB 2%', 2, 500)
INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES ('   3', 'IIBB 2% sin mínimo', 2, NULL)
INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES ('   4', 'IVA 3% mínimo negativo', 3, -500)
INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES ('   5', 'IIBB 2% mínimo negativo', 2, -500)
INSERT INTO libroivacompras (cuenta, tc, sucursal, numero, letra, LIVA_TOTAL, liva_impnetograv, LIVA_ImpNetoNGrav, Liva_AlicIva, Liva_AlicIva2, Liva_AlicIva3, Liva_ImpIva, Liva_ImpIva2, Liva_ImpIva3, Liva_AlicIvaRec, Liva_ImpIvaRec, Liva_Exento, Liva_Ret_IBtos, Liva_Ret_Perc) VALUES ('O''BRIEN', 'FC', '0001', '00000042', 'A', 1, 1000, 50, 21, 10.5, 0, 210, 10.5, 0, 0, 0, 7.25, 20, 30)
INSERT INTO C_PROVEEDORES_CCOMPRA (IDPROVEEDOR, IDCOND_CPRA_VTA, PorDto1, PorDto2, PorDto3, PorDto4, PorDto5) VALUES ('PROV1', '   1', 10, 5.5, 0, 0, 2.25)
