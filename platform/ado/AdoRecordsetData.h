#pragma once
// The in-memory result behind a Recordset: rows are read whole into compact
// column storage (one typed vector per column, texts in one UTF-8 buffer per
// column), so a 100,000-row result costs a few allocations per column rather
// than one per field.
#include "platform/ado/LimiteDinero.h"
#include "platform/ado/ado.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ADODB {
namespace detail {

struct ColumnInfo {
    QString name;
    long type = adVarWChar;     // DataTypeEnum
    long definedSize = 0;
    long precision = 0;
    long scale = 0;
    QString baseTable;          // for AddNew/Update; empty when unknown
    QString baseColumn;
    bool key = false;           // part of the base table's primary key
};

// How a column's values are held.
enum class Storage { Int, Real, Text, Money, DateTime, Variant };

struct Column {
    ColumnInfo info;
    Storage storage = Storage::Variant;
    std::vector<std::int64_t> ints;    // Int, Money (ten-thousandths), DateTime (ms since epoch, naive)
    std::vector<double> reals;         // Real
    // Text columns start "interned": each distinct value is one shared
    // QString (codes, users, types repeat a lot, and reading them back then
    // costs no allocation).  Past kMaxDistinct values the column switches to
    // one UTF-8 buffer with an end offset per row.
    static constexpr std::size_t kMaxDistinct = 512;
    bool interned = true;
    std::vector<std::uint32_t> ids;    // Text, interned: index into dict per row
    std::vector<QString> dict;
    std::vector<std::string> dictUtf8;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> index;
    std::string text;                  // Text: UTF-8 of every row, back to back
    std::vector<std::uint32_t> ends;   // Text: end offset of each row in text
    std::vector<QVariant> variants;    // Variant
    std::vector<std::uint8_t> nulls;   // 1 = NULL, one per row
    // Reading back: the text last decoded by value() and where its bytes
    // lie in the buffer, kept so that the same text on the next rows (the
    // lines of one voucher share their detail) is handed out again by
    // reference count instead of being decoded into a new string.  The
    // buffer is only ever appended to, so those bytes never change, and a
    // row is compared with them by content.
    mutable QString lastText;
    mutable std::uint32_t lastBegin = 0, lastEnd = 0;
    mutable bool hasLastText = false;

    void reserve(std::size_t rows);
    void shrink();   // gives back room reserved beyond the rows held
    std::size_t size() const { return nulls.size(); }

    // The appends run once per field of every row read: the common case
    // (a value of the column's own kind) is inline, the rest out of line.
    void appendNull()
    {
        switch (storage) {
        case Storage::Int: case Storage::Money: case Storage::DateTime: ints.push_back(0); break;
        case Storage::Real: reals.push_back(0); break;
        case Storage::Text: if (interned) ids.push_back(0); else ends.push_back(std::uint32_t(text.size())); break;
        case Storage::Variant: variants.emplace_back(); break;
        }
        nulls.push_back(1);
    }
    void appendInt(std::int64_t v)
    {
        if (storage == Storage::Int) { ints.push_back(v); nulls.push_back(0); return; }
        appendValue(QVariant(qlonglong(v)));
    }
    void appendReal(double v)
    {
        if (storage == Storage::Real) { reals.push_back(v); nulls.push_back(0); return; }
        appendValue(QVariant(v));
    }
    void appendText(const char* utf8, int bytes)
    {
        if (storage == Storage::Text && !interned) {
            text.append(utf8, std::size_t(bytes));
            ends.push_back(std::uint32_t(text.size()));
            nulls.push_back(0);
            return;
        }
        appendTextSlow(utf8, bytes);
    }
    void appendMoney(std::int64_t tenThousandths)
    {
        if (storage == Storage::Money) { ints.push_back(tenThousandths); nulls.push_back(0); return; }
        appendMoneySlow(tenThousandths);
    }
    void appendDateTime(std::int64_t msecs)
    {
        if (storage == Storage::DateTime) { ints.push_back(msecs); nulls.push_back(0); return; }
        appendDateTimeSlow(msecs);
    }
    void appendTextSlow(const char* utf8, int bytes);
    void appendMoneySlow(std::int64_t tenThousandths);
    void appendDateTimeSlow(std::int64_t msecs);
    void appendVariant(const QVariant& v);
    // Converts the stored rows to Variant storage (a result whose values do
    // not fit the column's declared kind).
    void toVariantStorage();
    // Gives `n` rows that are all NULL to a column whose kind was just chosen.
    void fillNulls(std::size_t n);
    // Interned text to the plain buffer.
    void unintern();

    // Back to a column with no rows and no kind, keeping the room of its
    // row vectors for the next result that fills it.
    void clearKeepingRoom();

    QVariant value(std::size_t row) const;
    void setValue(std::size_t row, const QVariant& v);
    void appendValue(const QVariant& v);
    std::size_t bytes() const;
};

struct RecordsetData;

// Where a small result's storage goes back when its recordset closes, so
// that the next run of the same statement fills it again instead of
// allocating it anew: the program reads its settings, rates and
// perceptions, one row each, on every document.
struct ResultadoDeRepuesto {
    std::unique_ptr<RecordsetData> data;
};

// Result of one statement.
struct RecordsetData {
    std::vector<Column> columns;
    std::size_t rows = 0;
    long position = 0;          // 0-based current row; rows == EOF, -1 == BOF
    QString source;

    // Editing.
    bool readOnly = true;               // the recordset's lock type is read-only
    long editMode = adEditNone;
    std::vector<QVariant> pending;      // new values during AddNew/edit
    std::vector<bool> pendingSet;

    // Where it goes back on closing (empty: it is freed).
    std::weak_ptr<ResultadoDeRepuesto> repuesto;
    // Results this small go back; larger ones are freed, not kept.
    static constexpr std::size_t kFilasDeRepuesto = 16;
    static constexpr std::size_t kBytesDeRepuesto = 16384;

    void finishRow() { ++rows; }
    bool hasCurrent() const { return position >= 0 && std::size_t(position) < rows; }
    std::size_t bytes() const;
};

// A money amount handed to a backend as a statement's parameter, exact: each
// engine binds it in its own exact form.
struct Diezmilesimos {
    std::int64_t valor = 0;
};

// Text <-> value helpers shared by the backends.
// A stored UTF-8 text as it was written: QString::fromUtf8 would drop a
// leading U+FEFF as a byte-order mark, and the value would come back changed.
QString TextFromUtf8(const char* utf8, qsizetype bytes);
std::int64_t DecimalTextToTenThousandths(const QByteArray& text, bool* ok);
// The amount a value stands for: a Currency (what a money field reads as and
// is given) as it holds it, anything else read from its invariant text.
std::int64_t AmountToTenThousandths(const QVariant& v, bool* ok);
// A stored number as money: ten-thousandths, the half away from zero;
// nothing when it does not fit in 64 bits (the value is then kept as it is,
// and reading it as money is an overflow).
std::optional<std::int64_t> RealToTenThousandths(double value);
std::optional<std::int64_t> IntegerToTenThousandths(std::int64_t value);
QString TenThousandthsToText(std::int64_t v);
// An amount as the embedded engine stores it in a money column: a whole
// amount as an integer (the whole money range), one with a fraction as the
// engine's binary floating point number nearest to it, which holds it exactly
// to the ten-thousandth, and keeps the sum or difference of two such amounts
// exact once rounded, only below kLimiteConFraccion.  An amount with a
// fraction beyond it is outside the store (Fuera) and refused as an overflow;
// only files written before kept such amounts, as their exact text in a BLOB.
enum class FormaDinero { Entero, Real, Fuera };
FormaDinero FormaGuardada(std::int64_t tenThousandths);
// An amount as a number of the engine that orders it among every amount the
// store keeps: the number nearest to it, and for one with a fraction never a
// whole number (beyond 2^39 the nearest may be one: the next on the amount's
// side of it is given then), so that it compares with whole amounts as the
// exact amount does.
double ImporteComoNumero(std::int64_t tenThousandths);
// A stored BLOB or text that is an exact decimal amount ("-1234.5678").
std::optional<std::int64_t> TextToTenThousandths(const char* text, int bytes);
// Parses the datetime forms stored by the program and the embedded engine
// ("yyyy-MM-dd[ HH:mm[:ss[.zzz]]]", "yyyyMMdd", "dd/MM/yyyy ...").
bool ParseDateTimeText(const char* s, int n, std::int64_t* msecs);
QDateTime MsecsToDateTime(std::int64_t msecs);
std::int64_t DateTimeToMsecs(const QDateTime& dt);
QString DateTimeToText(const QDateTime& dt);

} // namespace detail
} // namespace ADODB
