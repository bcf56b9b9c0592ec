-- A small company database for the lookup tests.
CREATE TABLE TA_CONFIGURACION (Grupo varchar(50), Clave varchar(100), Valor varchar(255), ValorAux varchar(255), PoliticaNegocio int);

CREATE TABLE V_MA_ARTICULOS (
  IdArticulo varchar(25), Descripcion varchar(60), CodigoBarra varchar(30), CodigoBarraDUN varchar(30),
  CodigoBarra1 varchar(30), CodigoBarra2 varchar(30), CodigoBarra3 varchar(30), CodigoBarra4 varchar(30),
  UMCB1 varchar(5), UMCB2 varchar(5), UMCB3 varchar(5), UMCB4 varchar(5), UD_TTE varchar(5), IdUnidad varchar(5),
  CodigoArtProveedor varchar(25), CuentaProveedor varchar(20), idTipo varchar(4), PuntoPedido money, Stock money,
  Suspendido int, Precio1 money);
CREATE VIEW VT_MA_ARTICULOS AS SELECT * FROM V_MA_ARTICULOS;
CREATE VIEW Stk_ma_articulos AS SELECT IdArticulo, Descripcion FROM V_MA_ARTICULOS;
CREATE TABLE V_MA_PRECIOS (IdArticulo varchar(25), IdArticuloProveedor varchar(25), IdUnidad varchar(5), IdLista varchar(10), TipoLista varchar(1));

CREATE TABLE MA_CUENTAS (Codigo varchar(20), CodigoOpcional varchar(20), Descripcion varchar(60), MedioDePago varchar(10));
CREATE TABLE MA_CUENTAS_USUARIOS (GrupoUser varchar(30), Cuenta varchar(20));
CREATE TABLE ta_cotizacion (fecha_hora datetime, Moneda1 money, moneda2 money, moneda3 money, moneda4 money, moneda5 money);
CREATE TABLE TA_CCOSTO (Codigo varchar(20), Descripcion varchar(60));
CREATE TABLE MA_POSICIONES (IdPosicion varchar(20), Descripcion varchar(60));
CREATE TABLE V_TA_FAMILIAS (IdFamilia varchar(10), Descripcion varchar(60));
CREATE TABLE V_MV_FALTANTES (FechaHora datetime, IdArticulo varchar(25), Descripcion varchar(60), Usuario varchar(30));
CREATE TABLE T_CODIGOS (ID int, CODIGO varchar(10), DESCRIPCION varchar(40), FECHAHORA_GRABACION datetime);
CREATE TABLE VT_CLIENTES (RAZON_SOCIAL varchar(60), CODIGO varchar(10), CONTACTO varchar(40), Dada_De_Baja int);

INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, CodigoBarra, CodigoBarraDUN, CodigoBarra3, UMCB3, IdUnidad, CodigoArtProveedor, CuentaProveedor, idTipo, PuntoPedido, Stock, Suspendido, Precio1)
VALUES ('100', 'Pan frances', '7790000000011', '17790000000018', NULL, NULL, 'KG', 'PF-1', 'PROV1', '   1', 0, 5, 0, 10.5),
       ('200', 'Pan de campo', '7790000000028', NULL, '2200000000007', 'CJ', 'UN', NULL, NULL, '   2', 10, 20, 0, 12),
       ('300', 'Harina 000', '7790000000035', NULL, NULL, NULL, 'KG', 'H.000', 'PROV1', '   1', 10, 5, 0, 3),
       ('400', 'Levadura 100% fresca', '7790000000042', NULL, NULL, NULL, 'UN', NULL, NULL, '   1', 10, 10, 0, 1),
       ('ABC', 'Integral', '0000000000123', NULL, NULL, NULL, 'UN', NULL, NULL, '   1', 0, 0, 0, 2);
INSERT INTO V_MA_PRECIOS VALUES ('300', 'HX-9', 'KG', 'L1', 'C'), ('9.5', 'PUNTO', 'UN', 'L1', 'C');

INSERT INTO MA_CUENTAS VALUES ('1.1.01', '10', 'Caja pesos', 'EF'), ('1.1.02', '11', 'Tarjetas', 'TJ'),
  ('1.1.03', '12', 'Cheques', ''), ('2.1.01', '20', 'Proveedores', NULL), ('1.1.04', '13', 'Dolares', 'EF');
INSERT INTO MA_CUENTAS_USUARIOS VALUES ('cajero', '1.1.01'), ('cajero', '1.1.03');
INSERT INTO ta_cotizacion VALUES ('2026-01-10 00:00:00', 1, 1000.5, 1100, 0, 0), ('2026-01-12 00:00:00', 1, 1010.25, 1110, 0, NULL);
INSERT INTO TA_CCOSTO VALUES ('01', 'Administracion'), ('0101', 'Compras');
INSERT INTO MA_POSICIONES VALUES ('P1', 'Posicion uno'), ('P2', 'Posicion dos');
INSERT INTO V_TA_FAMILIAS VALUES ('01', 'Almacen'), ('0101', 'Harinas'), ('02', 'Bebidas'), ('0201', 'Gaseosas'), ('0300', 'Varios');
INSERT INTO T_CODIGOS VALUES (1, '1', 'Uno', NULL), (2, '10', 'Diez', NULL), (3, '101', 'Ciento uno', NULL), (4, '11', 'Once', NULL), (5, '2', 'Dos', NULL);
INSERT INTO VT_CLIENTES VALUES ('Zapateria Sur', 'C1', 'Ana', 0), ('Almacen Norte', 'C2', 'Luis', 0), ('Baja SA', 'C3', 'X', 1);

-- The cheques in the portfolio, as the payments tab looks them up.
CREATE TABLE V_ChequesEnCartera (CUENTA varchar(20), CuentaOrigen varchar(20), IdBanco varchar(10),
  NroComprobanteBancario varchar(20), IMPORTE money, VENCIMIENTO datetime, ChPropio bit, Clearing int, Banco varchar(100));
INSERT INTO V_ChequesEnCartera VALUES
  ('1.1.03', NULL, ' 330', 'B-40012345', 50000, '2027-01-15 00:00:00', 0, 48, 'Nuevo Banco de Santa Fe'),
  ('1.1.03', '2.1.01', '0011', '0001-00012345', 1500.5, '2027-02-01 00:00:00', 1, 24, 'Banco Nación'),
  ('1.1.03', NULL, '0072', '777', 12.3456, '2027-03-01 00:00:00', 0, 24, 'Santander');
