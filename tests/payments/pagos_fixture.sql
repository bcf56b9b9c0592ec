-- Data of the payment dialog tests, over the company schema.
BEGIN TRANSACTION
INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION, SIMBOLO) VALUES ('1', 'Pesos', '$')
INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION, SIMBOLO) VALUES ('2', 'Dólares', 'U$S')
INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION, SIMBOLO) VALUES ('3', 'Euros', '€')
INSERT INTO ta_cotizacion (fecha_hora, Moneda1, moneda2, moneda3) VALUES ('2026-12-07 00:00:00', 1, 1180.5, 1365)
INSERT INTO ta_cotizacion (fecha_hora, Moneda1, moneda2, moneda3) VALUES ('2026-12-11 00:00:00', 1, 1201.25, 1390.1)
INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion) VALUES ('1.1.01', 1000, 'Billete de $1000')
INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion, Denominacion, Recargo) VALUES ('1.1.06', 12, '12 cuotas', 12, 20)
INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion, Denominacion, Recargo) VALUES ('1.1.06', 1, '1 cuota', 1, 0)
INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion, Denominacion, Recargo) VALUES ('1.1.06', 6, '6 cuotas', 6, 10)
INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion, Denominacion, Recargo) VALUES ('1.1.06', 3, '3 cuotas', 3, 5)
INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion, Denominacion, Recargo) VALUES ('O''Brien', 2, '2 cuotas', 2, 7.5)
INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('S', 'Santa Fe')
INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('X', 'Córdoba')
INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('B', 'Buenos Aires')
COMMIT TRANSACTION
