-- A small company for the account rules: voucher books, stored vouchers and
-- entries, users with default branches, chequebooks, cheques and payment-means
-- accounts. Codes and banks are stored fitted to 4 characters ("  FC", "   5").
CREATE TABLE TA_CONFIGURACION (Grupo varchar(50), Clave varchar(100), Valor varchar(255), ValorAux varchar(255), PoliticaNegocio varchar(10));

CREATE TABLE ta_usuarios (nombre varchar(50), Administrador int, Grupo varchar(50), sucot varchar(4), letot varchar(1));
INSERT INTO ta_usuarios VALUES ('CAJERO', 0, 'CAJAS', '0002', 'B'), ('LEJOS', 0, 'CAJAS', '0007', 'B'),
  ('SINSUC', 0, 'CAJAS', '0000', 'B'), ('SOLOLETRA', 0, 'CAJAS', NULL, 'B'), ('O''BRIEN', 0, 'CAJAS', '0002', 'A');

CREATE TABLE V_TA_CPTE (CODIGO varchar(4), TALONARIO int, UNEGOCIO varchar(4), Letras varchar(10), Modificanumeracion varchar(5),
  A_ULTIMO_NRO int, A_NRO_HASTA int, A_SUC_DEFAULT int, VenceA varchar(10),
  B_ULTIMO_NRO int, B_NRO_HASTA int, B_SUC_DEFAULT int, VenceB varchar(10),
  C_ULTIMO_NRO int, C_NRO_HASTA int, C_SUC_DEFAULT int, VenceC varchar(10));
INSERT INTO V_TA_CPTE VALUES
  ('  FC', 1, NULL, 'AB', 'NO', 10, 100, 1, NULL, 20, 200, 1, NULL, 0, 0, 0, NULL),
  ('  FC', 2, '', 'AB', NULL, 30, 100, 2, NULL, 40, 200, 2, NULL, 0, 0, 0, NULL),
  ('  NC', 1, NULL, 'B', 'SI', 0, 0, 1, NULL, 7, 100, 3, NULL, 0, 0, 0, NULL),
  ('  OT', 1, NULL, 'B', 'SI', 3, 100, 1, NULL, 4, 100, 1, NULL, 0, 0, 0, NULL),
  ('  RC', 1, NULL, 'A', 'SI', 123, 1000, 4, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('CERO', 1, NULL, 'A', 'SI', 0, 1000, 1, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('  AG', 1, NULL, 'A', 'SI', 50, 50, 1, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('  AG', 2, NULL, 'A', 'SI', 90, 60, 1, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('  EX', 1, NULL, 'A', 'SI', 5, 100, 1, '2026-01-31', 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('  EX', 2, NULL, 'A', 'SI', 6, 100, 1, '', 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('  LT', 1, NULL, 'B', 'SI', 0, 0, 1, NULL, 11, 100, 1, NULL, 0, 0, 0, NULL),
  ('  LT', 2, NULL, 'AB', 'SI', 12, 100, 1, NULL, 13, 100, 1, NULL, 0, 0, 0, NULL),
  ('  UN', 1, '   5', 'A', 'SI', 5, 100, 1, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('  UN', 2, '   6', 'A', 'SI', 6, 100, 1, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('  SX', 1, NULL, NULL, 'SI', 5, 100, 1, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('  VJ', 1, NULL, 'A', 'SI', 5, 100, 1, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('CBFP', 1, NULL, 'A', 'SI', 3, 100, 1, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL),
  ('  OC', 1, NULL, 'A', 'SI', 2, 100, 1, NULL, 0, 0, 0, NULL, 0, 0, 0, NULL);

CREATE TABLE MV_VIAJES (idcomprobante varchar(13), TC varchar(4), NUMERO varchar(8));
INSERT INTO MV_VIAJES VALUES ('000100000005A', 'VJ', '00000005'), ('000100000007A', 'VJ', '00000007'),
  ('000200000099A', 'VJ', '00000099'), ('000100000098B', 'VJ', '00000098');
CREATE TABLE MV_STOCK (idcomprobante varchar(13), TC varchar(4), NUMERO varchar(8));
CREATE VIEW V_MV_STOCK AS SELECT * FROM MV_STOCK;
CREATE TABLE C_MV_CPTE (idcomprobante varchar(13), TC varchar(4), LETRA varchar(1), SUCURSAL int, NUMERO varchar(8));
INSERT INTO C_MV_CPTE VALUES ('000100000002A', 'OC', 'A', 1, '00000002'), ('000100000009A', 'OC', 'A', 1, '00000009'),
  ('000199999999A', 'OC', 'A', 1, '99999999'), ('000200000050A', 'OC', 'A', 2, '00000050');
CREATE VIEW V_MV_CPTE AS SELECT * FROM C_MV_CPTE;
CREATE TABLE MA_CUENTAS (Codigo varchar(20), CodigoOpcional varchar(20), Descripcion varchar(60), MedioDePago varchar(10),
  TipoVista varchar(2), Confidencial int DEFAULT 0);
CREATE TABLE MV_ASIENTOS (TC varchar(4), SUCURSAL int, NUMERO int, LETRA varchar(1), CUENTA varchar(20), Mes_Operativo int,
  [numero asiento] int);
INSERT INTO MV_ASIENTOS VALUES ('CBFP', 1, 3, 'A', '1.1.01', 3, 41), ('CBFP', 1, 5, 'A', '1.1.01', 4, 57),
  ('CBFP', 2, 9, 'A', '1.1.01', 4, 58);
CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE Confidencial = 0;
CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS;
CREATE TABLE V_MV_CTROL_CPTE (TC varchar(4), SUCURSAL varchar(4), NUMERO varchar(8), LETRA varchar(1));
INSERT INTO V_MV_CTROL_CPTE VALUES ('RC', '0004', '00000123', 'A'), ('RC', '0004', '00000124', 'A'),
  ('FC', '0001', '00000010', 'A'), ('ZZ', '1', '1', 'X');

CREATE TABLE V_TA_CTRL_CHEQUERAS (IdBanco varchar(4), SERIE varchar(10), Numero_Desde int, Numero_Hasta int,
  CuentaBanco varchar(20), CuentaBancoDiferido varchar(20));
INSERT INTO V_TA_CTRL_CHEQUERAS VALUES ('   5', 'A', 1, 50, '110105', '110205'),
  ('   6', 'B', 1, 50, '110106', '110206'), ('   6', 'B', 101, 150, '110106', '110206');
CREATE TABLE V_ChequesEnCartera (IdBanco varchar(4), NroComprobanteBancario varchar(20), Importe money, Clearing int, Banco varchar(60));
INSERT INTO V_ChequesEnCartera VALUES ('   5', '1000', 100, 24, 'Banco Cinco'), ('   5', '1000', 200, 48, 'Banco Cinco'),
  ('   5', '1000', 300, 72, 'Banco Cinco'), ('   5', '2000', 50, 24, 'Banco Cinco');
CREATE TABLE V_ChequesFirmados (CUENTA varchar(20), NroComprobanteBancario varchar(20));
INSERT INTO V_ChequesFirmados VALUES ('110205', '77');

INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion, MedioDePago, TipoVista, Confidencial) VALUES
  ('1.1.01', 'EF', 'Caja pesos', 'ef', NULL, 0),
  ('1.1.02', 'RT', 'Retenciones', ' EF ', NULL, 0),
  ('1.1.03', 'CH', 'Cheques de terceros', 'CH', NULL, 0),
  ('1.1.04', 'BN', 'Banco Nacion', 'CH', 'BC', 0),
  ('1.1.05', 'TC', 'Tarjeta de credito', 'TJ', NULL, 0),
  ('1.1.06', '', 'Caja sin codigo', 'EF', NULL, 0),
  ('1.1.07', 'CF', 'Caja reservada', 'EF', NULL, 1),
  ('2.1.01', 'PR', 'Proveedores', NULL, NULL, 0);
