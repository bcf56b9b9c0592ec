-- Articles, prices and accounts for the business lookups (codes stored
-- right-aligned in 25 characters, as the company database keeps them).
CREATE TABLE TA_CONFIGURACION (Grupo varchar(50), Clave varchar(100), Valor varchar(255), ValorAux varchar(255), PoliticaNegocio int);
CREATE TABLE V_MA_ARTICULOS (
  IdArticulo varchar(25), Descripcion varchar(60), CodigoBarra varchar(25), CodigoBarraDUN varchar(25),
  CodigoBarra1 varchar(25), CodigoBarra2 varchar(25), CodigoBarra3 varchar(25), CodigoBarra4 varchar(25),
  UMCB1 varchar(5), UMCB2 varchar(5), UMCB3 varchar(5), UMCB4 varchar(5), UD_TTE varchar(5), IdUnidad varchar(5),
  CodigoArtProveedor varchar(25), CuentaProveedor varchar(20), idTipo varchar(4));
CREATE TABLE V_MA_PRECIOS (IdArticulo varchar(25), IdArticuloProveedor varchar(25), IdUnidad varchar(5), IdLista varchar(10), TipoLista varchar(1));
CREATE TABLE MA_CUENTAS (Codigo varchar(20), CodigoOpcional varchar(20), Descripcion varchar(60), MedioDePago varchar(10));
CREATE TABLE MA_CUENTAS_USUARIOS (GrupoUser varchar(30), Cuenta varchar(20));
CREATE TABLE ta_cotizacion (fecha_hora datetime, Moneda1 money, moneda2 money, moneda3 money, moneda4 money, moneda5 money);
CREATE TABLE TA_ZONAS (Codigo varchar(10), Descripcion varchar(40), Tasa float, Alta datetime);

INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, CodigoBarraDUN, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB3, UD_TTE, IdUnidad, CodigoArtProveedor, CuentaProveedor, idTipo) VALUES ('                      100', 'Pan frances', '            7790000000011', '           17790000000018', NULL, NULL, NULL, NULL, NULL, 'CJ', 'KG', '                     PF-1', 'PROV1', '   1');
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, CodigoBarraDUN, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB3, UD_TTE, IdUnidad, CodigoArtProveedor, CuentaProveedor, idTipo) VALUES ('                      200', 'Pan de campo', '            7790000000028', NULL, NULL, NULL, '            2200000000007', NULL, 'BL', NULL, 'UN', NULL, NULL, '   2');
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, CodigoBarraDUN, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB3, UD_TTE, IdUnidad, CodigoArtProveedor, CuentaProveedor, idTipo) VALUES ('                      300', 'Harina 000', '            7790000000035', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'KG', '                    H-000', 'PROV1', '   1');
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, CodigoBarraDUN, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB3, UD_TTE, IdUnidad, CodigoArtProveedor, CuentaProveedor, idTipo) VALUES ('                      ABC', 'Integral', '            0000000000123', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'UN', NULL, NULL, '   1');
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, CodigoBarraDUN, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB3, UD_TTE, IdUnidad, CodigoArtProveedor, CuentaProveedor, idTipo) VALUES ('                     2003', 'Vino tinto', '            2003000000000', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'UN', NULL, NULL, '   1');
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, CodigoBarraDUN, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB3, UD_TTE, IdUnidad, CodigoArtProveedor, CuentaProveedor, idTipo) VALUES ('             020000000001', 'Queso por peso', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'KG', NULL, NULL, '   1');
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, CodigoBarraDUN, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB3, UD_TTE, IdUnidad, CodigoArtProveedor, CuentaProveedor, idTipo) VALUES ('                      500', 'Aceite', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'LT', '9.5', 'PROV1', '   1');
INSERT INTO V_MA_PRECIOS VALUES ('                      300', '                     HX-9', 'KG', 'L1', 'C');
INSERT INTO V_MA_PRECIOS VALUES ('9.5', '                    PUNTO', 'UN', 'L1', 'C');
INSERT INTO MA_CUENTAS VALUES ('1.1.01', '10', 'Caja pesos', 'EF'), ('1.1.02', '11', 'Tarjetas', 'TJ'),
  ('1.1.03', '12', 'Cheques', ''), ('2.1.01', '20', 'Proveedores', NULL), ('1.1.04', '13', 'Dolares', 'EF');
INSERT INTO MA_CUENTAS_USUARIOS VALUES ('cajero', '1.1.01'), ('cajero', '1.1.03');
INSERT INTO ta_cotizacion VALUES ('2026-01-10 00:00:00', 1, 1000.5, 1100, 0, 0), ('2026-01-12 00:00:00', 1.5, 1010.25, 1110, 0, NULL);
INSERT INTO TA_ZONAS VALUES ('  N1 ', 'Norte', 12.5, '2026-01-10 00:00:00'), ('S1', 'Sur', 0, '2026-02-01 00:00:00');
