-- Sample settings of the statistics database.
INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, PoliticaNegocio, Grupo) VALUES ('TimeOut', '30', '', 'NO', 'BaseDeDatos')
