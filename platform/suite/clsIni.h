#pragma once
// The utility library's INI reader, with the rules of the Windows profile
// files: "[section]" lines and "key=value" lines, section and key names
// compared ignoring case and surrounding blanks, the first match wins, a value
// loses its surrounding blanks and one pair of enclosing quotes, lines
// starting with ";" are comments. Files are read as Windows-1252 (UTF-8 when
// they start with its byte-order mark).
#include <QString>

class clsIni {
public:
    // The value of `clave` in `seccion` of `archivo`, or `porDefecto` when the
    // file, the section or the key is missing. A bare file name ("Dolvenar.INI")
    // is looked for in the program folder, then in the Windows folder of drive C;
    // any other path is mapped as the program's Windows paths are.
    QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                    const QString& porDefecto = {}) const;
    // Where LeerIni reads `archivo` from (the file need not exist).
    QString UbicaArchivo(const QString& archivo) const;
    // The same rules applied to a text already read (for tests and callers that hold it).
    static QString LeerTexto(const QString& contenido, const QString& seccion, const QString& clave,
                             const QString& porDefecto);
};
