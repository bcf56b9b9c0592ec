-- The statistics database "ZJ_ESTADISTICAS": its configuration table.
CREATE TABLE TA_CONFIGURACION (
  Clave varchar(50) NOT NULL PRIMARY KEY,
  Valor varchar(255) NULL,
  ValorAux varchar(255) NULL,
  PoliticaNegocio varchar(10) NULL,
  Grupo varchar(50) NULL
)
