-- The company database, as the program reads and writes it: only the
-- tables, views and columns it uses, declared with SQL Server's types so
-- that field types and sizes read back as on the server.  Written in the
-- T-SQL the embedded engine accepts: statements are separated by line ends,
-- text columns get the server's comparison (case and trailing blanks
-- ignored) and a length check when the engine creates them.

-- Configuration, one row per key.
CREATE TABLE TA_CONFIGURACION (
  Clave varchar(50) NOT NULL PRIMARY KEY,
  Valor varchar(255) NULL,
  ValorAux varchar(255) NULL,
  PoliticaNegocio varchar(10) NULL,
  Grupo varchar(50) NULL
)

-- Users, their tasks and the menu entries the tasks name.
CREATE TABLE ta_usuarios (
  nombre varchar(50) NOT NULL PRIMARY KEY,
  Administrador int NULL DEFAULT (0),
  NombreCompleto varchar(100) NULL,
  Grupo varchar(50) NULL,
  Activo bit NULL DEFAULT (1),
  UNegocio varchar(4) NULL,
  verproforma bit NULL DEFAULT (0),
  sucot varchar(4) NULL,
  letot varchar(1) NULL,
  V_Descuentos bit NULL
)

CREATE TABLE TA_MENU (
  Clave varchar(50) NOT NULL PRIMARY KEY,
  Nombre varchar(100) NULL,
  Proceso varchar(255) NULL
)

CREATE TABLE TA_TAREAS (
  USUARIO varchar(50) NOT NULL,
  TAREA varchar(50) NOT NULL,
  PRIMARY KEY (USUARIO, TAREA)
)


-- Access log, one row per program start.
CREATE TABLE Control_Acceso (
  id integer PRIMARY KEY AUTOINCREMENT,
  Maquina varchar(50) NULL,
  Usuario varchar(50) NULL,
  Formulario varchar(50) NULL,
  Tarea varchar(100) NULL,
  Ingreso datetime NULL,
  NombreUsuario varchar(50) NULL
)

-- Scripts that failed, with the first error.
CREATE TABLE AUX_ERR (
  id integer PRIMARY KEY AUTOINCREMENT,
  Proceso varchar(50) NULL,
  fecha varchar(20) NULL,
  Error int NULL,
  Descripcion varchar(250) NULL,
  SQL text NULL,
  PC varchar(50) NULL,
  Usuario varchar(50) NULL
)

-- Currencies and exchange rates (code "1" is the local currency).
CREATE TABLE TA_MONEDAS (
  CODIGO varchar(2) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) NULL,
  SIMBOLO varchar(5) NULL
)

CREATE TABLE ta_cotizacion (
  id integer PRIMARY KEY AUTOINCREMENT,
  fecha_hora datetime NOT NULL,
  Moneda1 money NULL DEFAULT (1),
  moneda2 money NULL,
  moneda3 money NULL,
  moneda4 money NULL,
  moneda5 money NULL
)

CREATE TABLE TA_MONEDAS_BILLETE (
  CUENTA varchar(20) NOT NULL,
  Valor money NOT NULL,
  Descripcion varchar(50) NULL,
  PRIMARY KEY (CUENTA, Valor)
)

-- Chart of accounts; accounts with a payment means are the point of sale's.
CREATE TABLE MA_CUENTAS (
  Codigo varchar(20) NOT NULL PRIMARY KEY,
  Descripcion varchar(100) NULL,
  CodigoOpcional varchar(20) NULL,
  MedioDePago varchar(20) NULL,
  Moneda varchar(2) NULL DEFAULT ('1'),
  Imputable bit NULL DEFAULT (1),
  NoPideDatosTarjeta bit NULL DEFAULT (0),
  Clearing int NULL,
  IdBanco varchar(10) NULL,
  CuentaBanco varchar(30) NULL,
  EsBiendeUso bit NULL DEFAULT (0),
  BIENES bit NULL DEFAULT (0),
  Codigo_Deprec_Acumulada varchar(20) NULL,
  Codigo_Deprec_Ejercicio varchar(20) NULL,
  Confidencial bit NULL DEFAULT (0),
  TipoVista varchar(2) NULL
)

-- Additional account data: the VAT condition of a customer account, as a
-- number (the voucher letter is "A" for 1 and 2, "B" above).
CREATE TABLE MA_CUENTASADIC (
  Codigo varchar(20) NOT NULL PRIMARY KEY,
  IVA int NULL
)

CREATE TABLE MA_CUENTAS_USUARIOS (
  Cuenta varchar(20) NOT NULL,
  GrupoUser varchar(50) NOT NULL,
  PRIMARY KEY (Cuenta, GrupoUser)
)

CREATE TABLE TA_CCOSTO (
  CODIGO varchar(20) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL
)

-- Journal entries.
CREATE TABLE MV_ASIENTOS (
  id integer PRIMARY KEY AUTOINCREMENT,
  TC varchar(4) NOT NULL,
  Letra varchar(1) NULL,
  Sucursal int NULL,
  NUMERO int NOT NULL,
  Renglon int NULL,
  Fecha datetime NOT NULL,
  Cuenta varchar(20) NOT NULL,
  Importe money NOT NULL,
  Detalle varchar(100) NULL,
  CCosto varchar(20) NULL,
  Usuario varchar(50) NULL,
  Mes_Operativo int NULL,
  [numero asiento] int NULL
)

-- Articles: families, positions (shelf places), units, prices and stock.
CREATE TABLE TA_FAMILIAS (
  IdFamilia varchar(20) NOT NULL PRIMARY KEY,
  Descripcion varchar(100) NULL
)

CREATE VIEW V_TA_FAMILIAS AS SELECT IdFamilia, Descripcion FROM TA_FAMILIAS

CREATE TABLE MA_POSICIONES (
  IDPOSICION varchar(20) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL,
  IDFAMILIA varchar(20) NULL
)

CREATE TABLE TA_DEPOSITO (
  IDDEPOSITO varchar(10) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL,
  UnidadNegocio varchar(4) NULL
)

CREATE VIEW V_TA_DEPOSITO AS SELECT IDDEPOSITO, DESCRIPCION, UnidadNegocio FROM TA_DEPOSITO

-- Business units (codes right-aligned in 4 characters, as ta_usuarios.UNegocio).
CREATE TABLE TA_UNIDADNEGOCIO (
  Codigo varchar(4) NOT NULL PRIMARY KEY,
  Descripcion varchar(100) NULL
)

CREATE VIEW V_TA_UnidadNegocio AS SELECT Codigo, Descripcion FROM TA_UNIDADNEGOCIO

CREATE TABLE TA_CAJAS (
  IdCaja varchar(10) NOT NULL PRIMARY KEY,
  Descripcion varchar(100) NULL,
  Cuenta varchar(20) NULL
)

CREATE VIEW V_TA_CAJAS AS SELECT IdCaja, Descripcion, Cuenta FROM TA_CAJAS

-- Units of measure, article types, lines and the movement reasons.
CREATE TABLE TA_UNIDAD (
  IDUNIDAD varchar(5) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) NULL
)

CREATE VIEW V_TA_UNIDAD AS SELECT IDUNIDAD, DESCRIPCION FROM TA_UNIDAD

CREATE TABLE TA_TIPOARTICULO (
  IDTIPO varchar(2) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) NULL
)

CREATE VIEW V_TA_TIPOARTICULO AS SELECT IDTIPO, DESCRIPCION FROM TA_TIPOARTICULO

CREATE TABLE TA_RUBROS (
  IDRUBRO varchar(10) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL
)

CREATE VIEW V_TA_RUBROS AS SELECT IDRUBRO, DESCRIPCION FROM TA_RUBROS

CREATE TABLE TA_CATEGORIA (
  IDCATEGORIA varchar(10) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL
)

CREATE VIEW V_TA_CATEGORIA AS SELECT IDCATEGORIA, DESCRIPCION FROM TA_CATEGORIA

CREATE TABLE TA_MOTIVOSTOCK (
  IDMOTIVOSTOCK varchar(10) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL
)

CREATE VIEW V_TA_MOTIVOSTOCK AS SELECT IDMOTIVOSTOCK, DESCRIPCION FROM TA_MOTIVOSTOCK

CREATE TABLE TA_MOTIVOVTA (
  IDMOTIVOVTA varchar(10) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL
)

CREATE VIEW V_TA_MOTIVOVTA AS SELECT IDMOTIVOVTA, DESCRIPCION FROM TA_MOTIVOVTA

CREATE TABLE TA_MOTIVOCPRA (
  IDMOTIVOCPRA varchar(10) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL
)

CREATE VIEW V_TA_MOTIVOCPRA AS SELECT IDMOTIVOCPRA, DESCRIPCION FROM TA_MOTIVOCPRA

-- Sale and purchase terms.
CREATE TABLE TA_CPRA_VTA (
  IDCOND_CPRA_VTA varchar(10) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL,
  Dias int NULL DEFAULT (0)
)

CREATE VIEW V_TA_CPRA_VTA AS SELECT IDCOND_CPRA_VTA, DESCRIPCION, Dias FROM TA_CPRA_VTA

-- Articles are kept with codes right-aligned in 25 characters (barcodes and
-- suppliers' codes too), as the article search looks them up.
CREATE TABLE MA_ARTICULOS (
  IDARTICULO varchar(25) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NOT NULL,
  IDFAMILIA varchar(20) NULL,
  IDPOSICION varchar(20) NULL,
  IDUNIDAD varchar(5) NULL,
  UD_TTE varchar(5) NULL,
  UMCB1 varchar(5) NULL,
  CODIGOBARRA varchar(30) NULL,
  CODIGOBARRA1 varchar(30) NULL,
  CODIGOBARRADUN varchar(30) NULL,
  CodigoArtProveedor varchar(30) NULL,
  IDTIPO varchar(2) NULL,
  Moneda varchar(2) NULL DEFAULT ('1'),
  Exento bit NULL DEFAULT (0),
  Impuestos money NULL DEFAULT (0),
  TasaIVA decimal(5,2) NULL DEFAULT (21),
  SUSPENDIDO bit NOT NULL DEFAULT (0),
  Lote bit NULL DEFAULT (0),
  FechaAlta datetime NULL,
  UMCB2 varchar(5) NULL,
  UMCB3 varchar(5) NULL,
  UMCB4 varchar(5) NULL,
  CODIGOBARRA2 varchar(30) NULL,
  CODIGOBARRA3 varchar(30) NULL,
  CODIGOBARRA4 varchar(30) NULL,
  CuentaProveedor varchar(20) NULL,
  PuntoPedido decimal(18,4) NULL DEFAULT (0),
  IDRUBRO varchar(10) NULL
)

CREATE TABLE MA_PRECIOS (
  IDARTICULO varchar(25) NOT NULL,
  IDLISTA int NOT NULL,
  PRECIO money NOT NULL,
  IDARTICULOPROVEEDOR varchar(30) NULL,
  PRIMARY KEY (IDARTICULO, IDLISTA)
)

-- Price lists: "V" sale lists (1 to 8 side by side in the article view),
-- "C" a supplier's purchase list.
CREATE TABLE TA_LISTAS (
  IDLISTA int NOT NULL PRIMARY KEY,
  NOM_PCLASE varchar(30) NULL,
  TIPOLISTA varchar(1) NULL DEFAULT ('V'),
  CuentaProveedor varchar(20) NULL
)

CREATE VIEW V_MA_PRECIOSCAB AS SELECT IDLISTA, NOM_PCLASE AS NOMBRE, TIPOLISTA, CuentaProveedor FROM TA_LISTAS

CREATE TABLE STK_STOCK (
  IDARTICULO varchar(25) NOT NULL,
  IDDEPOSITO varchar(10) NOT NULL,
  CANTIDAD decimal(18,4) NOT NULL DEFAULT (0),
  PRIMARY KEY (IDARTICULO, IDDEPOSITO)
)

-- An article's cost, its pack prices (classes 9 and 10) and its purchase
-- terms: the supplier's discounts Dto4 to Dto6 (only between FhDtoDesde and
-- FhDtoHasta), Dto7 to Dto9 and the surcharges Rec1 to Rec3, in percent.
CREATE TABLE MA_ARTICULOS_ADIC (
  IDARTICULO varchar(25) NOT NULL PRIMARY KEY,
  COSTO money NULL,
  PRECIO9 money NULL,
  PRECIO10 money NULL,
  FhDtoDesde datetime NULL,
  FhDtoHasta datetime NULL,
  Dto4 decimal(9,4) NULL,
  Dto5 decimal(9,4) NULL,
  Dto6 decimal(9,4) NULL,
  Dto7 decimal(9,4) NULL,
  Dto8 decimal(9,4) NULL,
  Dto9 decimal(9,4) NULL,
  Rec1 decimal(9,4) NULL,
  Rec2 decimal(9,4) NULL,
  Rec3 decimal(9,4) NULL
)

-- The article as the program reads it: prices of lists 1 to 8 side by side,
-- then its cost, pack prices and purchase terms.
CREATE VIEW V_MA_ARTICULOS AS
SELECT a.IDARTICULO, a.DESCRIPCION, a.IDFAMILIA, a.IDPOSICION, a.IDUNIDAD, a.UD_TTE, a.UMCB1,
       a.CODIGOBARRA, a.CODIGOBARRA1, a.CODIGOBARRADUN, a.CodigoArtProveedor, a.IDTIPO, a.Moneda,
       a.Exento, a.Impuestos, a.TasaIVA, a.SUSPENDIDO, a.Lote,
       a.UMCB2, a.UMCB3, a.UMCB4, a.CODIGOBARRA2, a.CODIGOBARRA3, a.CODIGOBARRA4,
       a.CuentaProveedor, a.PuntoPedido, a.IDRUBRO, a.FechaAlta,
       p1.PRECIO AS PRECIO1, p2.PRECIO AS PRECIO2, p3.PRECIO AS PRECIO3, p4.PRECIO AS PRECIO4,
       p5.PRECIO AS PRECIO5, p6.PRECIO AS PRECIO6, p7.PRECIO AS PRECIO7, p8.PRECIO AS PRECIO8,
       x.COSTO, x.PRECIO9, x.PRECIO10, x.FhDtoDesde, x.FhDtoHasta,
       x.Dto4, x.Dto5, x.Dto6, x.Dto7, x.Dto8, x.Dto9, x.Rec1, x.Rec2, x.Rec3
FROM MA_ARTICULOS a
LEFT JOIN MA_ARTICULOS_ADIC x ON x.IDARTICULO = a.IDARTICULO
LEFT JOIN MA_PRECIOS p1 ON p1.IDARTICULO = a.IDARTICULO AND p1.IDLISTA = 1
LEFT JOIN MA_PRECIOS p2 ON p2.IDARTICULO = a.IDARTICULO AND p2.IDLISTA = 2
LEFT JOIN MA_PRECIOS p3 ON p3.IDARTICULO = a.IDARTICULO AND p3.IDLISTA = 3
LEFT JOIN MA_PRECIOS p4 ON p4.IDARTICULO = a.IDARTICULO AND p4.IDLISTA = 4
LEFT JOIN MA_PRECIOS p5 ON p5.IDARTICULO = a.IDARTICULO AND p5.IDLISTA = 5
LEFT JOIN MA_PRECIOS p6 ON p6.IDARTICULO = a.IDARTICULO AND p6.IDLISTA = 6
LEFT JOIN MA_PRECIOS p7 ON p7.IDARTICULO = a.IDARTICULO AND p7.IDLISTA = 7
LEFT JOIN MA_PRECIOS p8 ON p8.IDARTICULO = a.IDARTICULO AND p8.IDLISTA = 8

-- The list lookup's article view: code and description of every article,
-- with what a lookup mask may show (unit, sale prices, reorder point, stock).
CREATE VIEW VT_MA_ARTICULOS AS
SELECT a.IDARTICULO, a.DESCRIPCION, a.IDFAMILIA, a.CODIGOBARRA, a.SUSPENDIDO,
       a.IDUNIDAD, a.CodigoArtProveedor, a.PuntoPedido,
       a.PRECIO1, a.PRECIO2, a.PRECIO3, a.PRECIO4, a.PRECIO5, a.PRECIO6, a.PRECIO7, a.PRECIO8,
       (SELECT SUM(s.CANTIDAD) FROM STK_STOCK s WHERE s.IDARTICULO = a.IDARTICULO) AS STOCK
FROM V_MA_ARTICULOS a

-- Articles with their stock, for the lookup window in stock mode.
CREATE VIEW STK_MA_ARTICULOS AS
SELECT a.IDARTICULO, a.DESCRIPCION, a.IDFAMILIA, a.SUSPENDIDO, a.PRECIO1, a.PRECIO8,
       (SELECT SUM(s.CANTIDAD) FROM STK_STOCK s WHERE s.IDARTICULO = a.IDARTICULO) AS STOCK,
       a.PuntoPedido, a.IDUNIDAD, a.CODIGOBARRA
FROM V_MA_ARTICULOS a

-- Every price of every list; purchase lists carry the supplier's code of the article.
CREATE VIEW V_MA_PRECIOS AS
SELECT p.IDARTICULO, p.IDLISTA AS Lista, p.PRECIO, p.IDARTICULOPROVEEDOR, a.IDUNIDAD,
       p.IDLISTA, l.TIPOLISTA, l.NOM_PCLASE, a.DESCRIPCION
FROM MA_PRECIOS p INNER JOIN MA_ARTICULOS a ON a.IDARTICULO = p.IDARTICULO
LEFT JOIN TA_LISTAS l ON l.IDLISTA = p.IDLISTA

-- Price lists by article, as the pricing of a document line reads them: a
-- list (IDLISTA, right-aligned in 4) of a type ("V" sale, "C" purchase)
-- holds the article's cost, sale prices 1 to 8 and pack prices 9 and 10
-- (packs of cantidadof2 and cantidadof3 units), in currency IdMoneda, with
-- VAT included when coniva; an offer window (fhofertadesde, fhofertahasta);
-- on a supplier's list, the supplier's code of the article and the purchase
-- terms as in MA_ARTICULOS_ADIC.  Exemption and internal taxes are the
-- article's own.
CREATE TABLE MA_PRECIOS_ARTICULOS (
  IDARTICULO varchar(25) NOT NULL,
  IDLISTA varchar(4) NOT NULL,
  TIPOLISTA varchar(1) NOT NULL DEFAULT ('V'),
  COSTO money NULL,
  PRECIO1 money NULL,
  PRECIO2 money NULL,
  PRECIO3 money NULL,
  PRECIO4 money NULL,
  PRECIO5 money NULL,
  PRECIO6 money NULL,
  PRECIO7 money NULL,
  PRECIO8 money NULL,
  PRECIO9 money NULL,
  PRECIO10 money NULL,
  IDARTICULOPROVEEDOR varchar(30) NULL,
  fhofertadesde datetime NULL,
  fhofertahasta datetime NULL,
  cantidadof2 decimal(18,4) NULL DEFAULT (0),
  cantidadof3 decimal(18,4) NULL DEFAULT (0),
  IdMoneda varchar(2) NULL DEFAULT ('1'),
  coniva bit NULL DEFAULT (0),
  FhDtoDesde datetime NULL,
  FhDtoHasta datetime NULL,
  Dto4 decimal(9,4) NULL,
  Dto5 decimal(9,4) NULL,
  Dto6 decimal(9,4) NULL,
  Dto7 decimal(9,4) NULL,
  Dto8 decimal(9,4) NULL,
  Dto9 decimal(9,4) NULL,
  Rec1 decimal(9,4) NULL,
  Rec2 decimal(9,4) NULL,
  Rec3 decimal(9,4) NULL,
  PRIMARY KEY (IDARTICULO, IDLISTA, TIPOLISTA)
)

CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS
SELECT p.IDARTICULO, p.IDLISTA, p.TIPOLISTA, p.COSTO,
       p.PRECIO1, p.PRECIO2, p.PRECIO3, p.PRECIO4, p.PRECIO5, p.PRECIO6, p.PRECIO7, p.PRECIO8,
       p.PRECIO9, p.PRECIO10, p.IDARTICULOPROVEEDOR, p.fhofertadesde, p.fhofertahasta,
       p.cantidadof2, p.cantidadof3, p.IdMoneda, a.Exento, a.Impuestos, p.coniva,
       p.FhDtoDesde, p.FhDtoHasta, p.Dto4, p.Dto5, p.Dto6, p.Dto7, p.Dto8, p.Dto9, p.Rec1, p.Rec2, p.Rec3
FROM MA_PRECIOS_ARTICULOS p
INNER JOIN MA_ARTICULOS a ON a.IDARTICULO = p.IDARTICULO

-- Stock shortages reported from the lookup window; the view takes inserts.
CREATE TABLE MV_FALTANTES (
  id integer PRIMARY KEY AUTOINCREMENT,
  FechaHora varchar(30) NULL,
  IdArticulo varchar(25) NULL,
  Descripcion varchar(100) NULL,
  Usuario varchar(50) NULL
)

CREATE VIEW V_MV_FALTANTES AS SELECT FechaHora, IdArticulo, Descripcion, Usuario FROM MV_FALTANTES

CREATE TRIGGER V_MV_FALTANTES_INSERT INSTEAD OF INSERT ON V_MV_FALTANTES
BEGIN
  INSERT INTO MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario)
  VALUES (NEW.FechaHora, NEW.IdArticulo, NEW.Descripcion, NEW.Usuario);
END

-- Customers and suppliers.
CREATE TABLE MA_CLIENTES (
  CODIGO varchar(20) NOT NULL PRIMARY KEY,
  RAZON_SOCIAL varchar(100) NOT NULL,
  CONTACTO varchar(50) NULL,
  CUIT varchar(13) NULL,
  CONDIVA varchar(2) NULL,
  Dada_De_Baja bit NOT NULL DEFAULT (0)
)

CREATE VIEW VT_CLIENTES AS SELECT CODIGO, RAZON_SOCIAL, CONTACTO, CUIT, CONDIVA, Dada_De_Baja FROM MA_CLIENTES

CREATE TABLE MA_PROVEEDORES (
  CODIGO varchar(20) NOT NULL PRIMARY KEY,
  RAZON_SOCIAL varchar(100) NOT NULL,
  CONTACTO varchar(50) NULL,
  CUIT varchar(13) NULL,
  Dada_De_Baja bit NOT NULL DEFAULT (0)
)

CREATE VIEW VT_PROVEEDORES AS SELECT CODIGO, RAZON_SOCIAL, CONTACTO, CUIT, Dada_De_Baja FROM MA_PROVEEDORES

-- Contacts of customers and suppliers (the "CONTACTOS" lookup).
CREATE TABLE MA_CONTACTOS (
  Codigo varchar(20) NOT NULL PRIMARY KEY,
  Nombre_y_Apellido varchar(100) NOT NULL,
  Razon_Social varchar(100) NULL,
  Domicilio varchar(100) NULL,
  Localidad varchar(50) NULL,
  Telefono varchar(30) NULL,
  Email varchar(100) NULL
)

-- Salespeople and service technicians.
CREATE TABLE TA_VENDEDORES (
  IDVENDEDOR varchar(10) NOT NULL PRIMARY KEY,
  NOMBRE varchar(100) NOT NULL,
  Comision decimal(5,2) NULL DEFAULT (0),
  Activo bit NULL DEFAULT (1)
)

CREATE VIEW V_TA_VENDEDORES AS SELECT IDVENDEDOR, NOMBRE, Comision, Activo FROM TA_VENDEDORES

CREATE TABLE TA_TECNICOS (
  IDTECNICO varchar(10) NOT NULL PRIMARY KEY,
  NOMBRE varchar(100) NOT NULL,
  Telefono varchar(30) NULL
)

CREATE VIEW V_TA_TECNICOS AS SELECT IDTECNICO, NOMBRE, Telefono FROM TA_TECNICOS

-- Maintenance jobs a technician may be sent to.
CREATE TABLE MA_MANTENIMIENTOS (
  CODIGO varchar(20) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NOT NULL,
  IDTECNICO varchar(10) NULL,
  Frecuencia int NULL
)

CREATE VIEW V_MA_MANTENIMIENTOS AS SELECT CODIGO, DESCRIPCION, IDTECNICO, Frecuencia FROM MA_MANTENIMIENTOS

-- Restaurant orders (the operating date is the latest order's date).
CREATE TABLE MV_COMANDACAB (
  IdComanda integer PRIMARY KEY AUTOINCREMENT,
  Fecha datetime NOT NULL,
  Mesa varchar(10) NULL,
  Total money NULL
)

CREATE VIEW v_mv_comandacab AS SELECT IdComanda, Fecha, Mesa, Total FROM MV_COMANDACAB

-- Vouchers of the fiscal point of sale.
-- Voucher books: one row per type (CODIGO, fitted to 4 characters) and
-- book; per letter the last number, the highest number, the branch it
-- numbers and its expiry (a text; empty: none).
CREATE TABLE TA_CPTE (
  CODIGO varchar(4) NOT NULL,
  DESCRIPCION varchar(50) NULL,
  LETRA varchar(1) NULL,
  Fiscal bit NULL DEFAULT (0),
  TALONARIO int NOT NULL DEFAULT (1),
  UNEGOCIO varchar(4) NULL,
  Letras varchar(10) NULL,
  Modificanumeracion varchar(5) NULL,
  A_ULTIMO_NRO int NULL DEFAULT (0),
  A_NRO_HASTA int NULL DEFAULT (99999999),
  A_SUC_DEFAULT int NULL DEFAULT (1),
  VenceA varchar(10) NULL,
  B_ULTIMO_NRO int NULL DEFAULT (0),
  B_NRO_HASTA int NULL DEFAULT (99999999),
  B_SUC_DEFAULT int NULL DEFAULT (1),
  VenceB varchar(10) NULL,
  C_ULTIMO_NRO int NULL DEFAULT (0),
  C_NRO_HASTA int NULL DEFAULT (99999999),
  C_SUC_DEFAULT int NULL DEFAULT (1),
  VenceC varchar(10) NULL,
  PRIMARY KEY (CODIGO, TALONARIO)
)

CREATE VIEW V_TA_CPTE AS
SELECT CODIGO, DESCRIPCION, LETRA, Fiscal, TALONARIO, UNEGOCIO, Letras, Modificanumeracion,
       A_ULTIMO_NRO, A_NRO_HASTA, A_SUC_DEFAULT, VenceA, B_ULTIMO_NRO, B_NRO_HASTA, B_SUC_DEFAULT, VenceB,
       C_ULTIMO_NRO, C_NRO_HASTA, C_SUC_DEFAULT, VenceC
FROM TA_CPTE

-- Stored vouchers: IDCOMPROBANTE is the branch (4), the number (8) and the
-- letter (1) written one after the other; NUMERO is the 8-digit text. A
-- supplier's voucher (a purchase) names the supplier in PROVEEDOR.
CREATE TABLE C_MV_CPTE (
  idcomprobante varchar(13) NULL,
  TC varchar(4) NOT NULL,
  LETRA varchar(1) NULL,
  SUCURSAL int NULL,
  NUMERO varchar(8) NOT NULL,
  FECHA datetime NOT NULL,
  CLIENTE varchar(20) NULL,
  IMPORTE money NULL,
  ESTADO varchar(2) NULL,
  USUARIO varchar(50) NULL,
  IdPercepcionIVA varchar(4) NULL,
  IdPercepcionIB varchar(4) NULL,
  PROVEEDOR varchar(20) NULL
)

CREATE VIEW V_MV_CPTE AS SELECT * FROM C_MV_CPTE

-- The lines of a stored sale, as they are loaded back into the sales
-- window's grids: Grilla 1 services (Cantidad the time worked, h:mm; Importe
-- the hourly amount), 2 articles (Cantidad the quantity; Importe the unit
-- price without VAT), 3 other concepts (Importe the amount; Cuenta its
-- account; Tipo "RI" or "RB" on a perception line). TasaIVA 0 or empty: the
-- company's default rate.
CREATE TABLE C_MV_CPTE_RENGLONES (
  idcomprobante varchar(13) NOT NULL,
  Grilla int NOT NULL,
  Renglon int NOT NULL,
  Codigo varchar(25) NOT NULL,
  Cantidad varchar(10) NULL,
  Importe money NULL,
  TasaIVA decimal(5,2) NULL,
  Cuenta varchar(20) NULL,
  Tipo varchar(2) NULL,
  PRIMARY KEY (idcomprobante, Grilla, Renglon)
)

CREATE TABLE MV_STOCK (
  idcomprobante varchar(13) NULL,
  TC varchar(4) NOT NULL,
  NUMERO varchar(8) NULL,
  FECHA datetime NOT NULL,
  IDARTICULO varchar(25) NOT NULL,
  IDDEPOSITO varchar(10) NULL,
  CANTIDAD decimal(18,4) NOT NULL
)

CREATE VIEW V_MV_STOCK AS SELECT * FROM MV_STOCK

CREATE TABLE MV_VIAJES (
  idcomprobante varchar(13) NULL,
  TC varchar(4) NOT NULL,
  NUMERO varchar(8) NULL,
  FECHA datetime NULL
)

-- Voucher numbers held by other programs of the suite while they write a
-- voucher; the numbering drops the rows of a key it proposes again.
CREATE TABLE V_MV_CTROL_CPTE (
  TC varchar(4) NOT NULL,
  SUCURSAL varchar(4) NOT NULL,
  NUMERO varchar(8) NOT NULL,
  LETRA varchar(1) NOT NULL,
  FechaHora datetime NULL,
  Usuario varchar(50) NULL
)

-- Cheques in the drawer and cheque books.
CREATE TABLE MV_CHEQUES (
  id integer PRIMARY KEY AUTOINCREMENT,
  CUENTA varchar(20) NULL,
  CuentaOrigen varchar(20) NULL,
  IdBanco varchar(10) NULL,
  NroComprobanteBancario varchar(20) NULL,
  IMPORTE money NULL,
  VENCIMIENTO datetime NULL,
  ChPropio bit NULL DEFAULT (0),
  EnCartera bit NULL DEFAULT (1),
  Clearing int NULL,
  Banco varchar(100) NULL
)

CREATE VIEW V_ChequesEnCartera AS
SELECT CUENTA, CuentaOrigen, IdBanco, NroComprobanteBancario, IMPORTE, VENCIMIENTO, ChPropio, Clearing, Banco
FROM MV_CHEQUES WHERE EnCartera = 1

CREATE VIEW V_ChequesFirmados AS
SELECT CUENTA, IdBanco, NroComprobanteBancario, IMPORTE, VENCIMIENTO FROM MV_CHEQUES WHERE ChPropio = 1

CREATE TABLE TA_BANCOS (
  IDBANCO varchar(10) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(100) NULL
)

CREATE VIEW V_TA_BANCOS AS SELECT IDBANCO, DESCRIPCION FROM TA_BANCOS

-- The company's own chequebooks: bank (fitted to 4 characters), series and
-- the range of numbers, with the bank's accounts for cheques and for
-- deferred cheques.
CREATE TABLE TA_CTRL_CHEQUERAS (
  IDBANCO varchar(10) NOT NULL,
  CuentaBanco varchar(30) NOT NULL,
  Desde int NOT NULL DEFAULT (0),
  Hasta int NULL,
  Ultimo int NULL,
  SERIE varchar(10) NOT NULL DEFAULT (''),
  CuentaBancoDiferido varchar(30) NULL,
  PRIMARY KEY (IDBANCO, CuentaBanco, SERIE, Desde)
)

CREATE VIEW V_TA_CTRL_CHEQUERAS AS
SELECT IDBANCO, IdBanco AS BANCO, CuentaBanco, Desde, Hasta, Ultimo, SERIE,
       Desde AS Numero_Desde, Hasta AS Numero_Hasta, CuentaBancoDiferido
FROM TA_CTRL_CHEQUERAS

-- Daily account groups (restricted users see only the non-confidential ones).
CREATE TABLE AC_CUENTASDIARIO (
  Cuenta varchar(20) NOT NULL PRIMARY KEY,
  Diario varchar(20) NULL
)

CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
  Cuenta varchar(20) NOT NULL,
  CCosto varchar(20) NOT NULL,
  PRIMARY KEY (Cuenta, CCosto)
)

-- Restricted views: what users who are not administrators see.
CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE Confidencial = 0
CREATE VIEW SS_MV_ASIENTOS AS
SELECT m.* FROM MV_ASIENTOS m INNER JOIN MA_CUENTAS c ON c.Codigo = m.Cuenta WHERE c.Confidencial = 0
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS
CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_CAJAS
CREATE VIEW SS_AC_CUENTASDIARIO AS
SELECT d.* FROM AC_CUENTASDIARIO d INNER JOIN MA_CUENTAS c ON c.Codigo = d.Cuenta WHERE c.Confidencial = 0
CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS
SELECT d.* FROM AC_CUENTASDIARIO_CCOSTO d INNER JOIN MA_CUENTAS c ON c.Codigo = d.Cuenta WHERE c.Confidencial = 0

-- ---- Document totals ----------------------------------------------------------
-- Service tasks a services line names (the code stored padded in front to four
-- characters) and whether the task is free of VAT; the lookup of tasks shows
-- Descripcion and IdTarea.
CREATE TABLE MA_TAREAS (
  IDTAREA varchar(4) NOT NULL PRIMARY KEY,
  Descripcion varchar(100) NULL,
  PrecioHora money NULL,
  Exento bit NULL
)

CREATE VIEW V_TA_TAREAS AS
SELECT IDTAREA AS IdTarea, Descripcion, PrecioHora, Exento FROM MA_TAREAS

-- Perceptions (VAT and gross income): rate in percent and the amount below
-- which nothing is charged; codes padded in front to four characters.
CREATE TABLE TA_PERCEPCION (
  IdPercepcion varchar(4) NOT NULL PRIMARY KEY,
  Descripcion varchar(100) NULL,
  Percepcion float NULL,
  MinimoNoImponible money NULL
)

CREATE VIEW V_Ta_Percepcion AS
SELECT IdPercepcion, Descripcion, Percepcion, MinimoNoImponible FROM TA_PERCEPCION

-- The purchase VAT book: one row per purchase document with its totals.
CREATE TABLE libroivacompras (
  cuenta varchar(20) NOT NULL,
  tc varchar(4) NOT NULL,
  sucursal varchar(4) NOT NULL,
  numero varchar(8) NOT NULL,
  letra varchar(1) NOT NULL,
  LIVA_TOTAL money NULL,
  liva_impnetograv money NULL,
  LIVA_ImpNetoNGrav money NULL,
  Liva_AlicIva float NULL,
  Liva_AlicIva2 float NULL,
  Liva_AlicIva3 float NULL,
  Liva_ImpIva money NULL,
  Liva_ImpIva2 money NULL,
  Liva_ImpIva3 money NULL,
  Liva_AlicIvaRec float NULL,
  Liva_ImpIvaRec money NULL,
  Liva_Exento money NULL,
  Liva_Ret_IBtos money NULL,
  Liva_Ret_Perc money NULL,
  PRIMARY KEY (cuenta, tc, sucursal, numero, letra)
)

-- A supplier's discounts by purchase condition (condition code padded to four).
CREATE TABLE C_PROVEEDORES_CCOMPRA (
  IDPROVEEDOR varchar(20) NOT NULL,
  IDCOND_CPRA_VTA varchar(4) NOT NULL,
  PorDto1 money NULL,
  PorDto2 money NULL,
  PorDto3 money NULL,
  PorDto4 money NULL,
  PorDto5 money NULL,
  PRIMARY KEY (IDPROVEEDOR, IDCOND_CPRA_VTA)
)

-- ---- Payment dialogs ----------------------------------------------------------
-- Provinces, by which the gross-income perceptions of a document are broken
-- down; codes of up to 4 characters.
CREATE TABLE TA_ESTADOS (
  CODIGO varchar(4) NOT NULL PRIMARY KEY,
  DESCRIPCION varchar(50) NULL
)

-- A card account's instalment plans share the banknotes' table: one row per
-- plan, with its number of instalments (Denominacion, also given as Valor)
-- and its surcharge percentage.
ALTER TABLE TA_MONEDAS_BILLETE ADD Denominacion int NULL
ALTER TABLE TA_MONEDAS_BILLETE ADD Recargo float NULL
