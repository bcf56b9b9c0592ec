// Recordset, Fields, Field and the column storage behind them.
#include "platform/ado/AdoBackend.h"
#include "platform/ado/AdoRecordsetData.h"
#include "platform/ado/FechaServidor.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/vb.h"
#include "platform/ado/ado.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <limits>

namespace ADODB {

namespace {
// A money field's value is a Currency, as the data objects hand it out: given
// to another field it is the same amount under any regional setting.  Read as
// a text it is the exact invariant text ("1500.5") that such a value always
// read as; as a number, its value.
[[maybe_unused]] const bool kConversionesDeImporte = [] {
    QMetaType::registerConverter<Currency, QString>(&Currency::toInvariantString);
    QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
    // A whole number of the amount, rounded half to even as the runtime's CLng.
    static const auto entero = [](const Currency& c) { return qlonglong(c.rounded(0).raw() / 10000); };
    QMetaType::registerConverter<Currency, qlonglong>(entero);
    QMetaType::registerConverter<Currency, int>([](const Currency& c) { return int(entero(c)); });
    return true;
}();

const QString kRecordsetSource = QStringLiteral("ADODB.Recordset");
const QString kFieldsSource = QStringLiteral("ADODB.Fields");

[[noreturn]] void Raise(long number, const QString& text, const QString& source = kRecordsetSource)
{
    throw VBError(number, text, source);
}

const QString kObjectClosed = QStringLiteral("No se permite realizar la operación si el objeto está cerrado.");

[[noreturn]] void RaiseClosed()
{
    Raise(adErrObjectClosed, kObjectClosed);
}

// The recordset is closed because its opening failed: that failure went to
// its own handler already, so this one is only its consequence.
[[noreturn]] void RaiseClosedAfterFailedOpen()
{
    VBError e(adErrObjectClosed, kObjectClosed, kRecordsetSource);
    e.Consequence = true;
    throw e;
}

[[noreturn]] void RaiseNoCurrent()
{
    Raise(adErrNoCurrentRecord,
          QStringLiteral("El valor de BOF o EOF es True, o el registro actual se eliminó; "
                         "la operación solicitada requiere un registro actual."));
}

[[noreturn]] void RaiseIllegal()
{
    Raise(adErrIllegalOperation, QStringLiteral("No se permite realizar la operación en este contexto."));
}

// An index or name that is not in a collection (source: the collection).
[[noreturn]] void RaiseItemNotFound(const QString& source)
{
    Raise(adErrItemNotFound,
          QStringLiteral("No se encontró el elemento en la colección que corresponde al nombre "
                         "o al ordinal solicitado."),
          source);
}

// A recordset's statements need an open connection.
void CheckConnectionOpen(const ConnectionPtr& cn)
{
    if (!cn || cn->State() != adStateOpen)
        Raise(adErrInvalidConnection,
              QStringLiteral("No se puede usar la conexión para realizar esta operación. Está cerrada "
                             "o no es válida en este contexto."));
}
} // namespace

// ---------------------------------------------------------------- Errors

const Error& Errors::Item(long index) const
{
    if (index < 0 || index >= Count())
        RaiseItemNotFound(QStringLiteral("ADODB.Errors"));
    return m_items[std::size_t(index)];
}

// ---------------------------------------------------------------- helpers

namespace detail {

std::int64_t DecimalTextToTenThousandths(const QByteArray& text, bool* ok)
{
    // Exact, exponent included: the fifth decimal rounds half away from zero
    // (as the server's money conversion does).  The text is one number in
    // the invariant form, or it is no amount.
    const auto parts = NumberText::ReadNumber(QString::fromUtf8(text), u'.', QChar());
    const auto v = parts ? NumberText::TenThousandths(*parts, NumberText::Tie::AwayFromZero) : std::nullopt;
    *ok = bool(v);
    return v.value_or(0);
}

std::int64_t AmountToTenThousandths(const QVariant& v, bool* ok)
{
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        *ok = true;
        return v.value<Currency>().raw();
    }
    return DecimalTextToTenThousandths(v.toString().toUtf8(), ok);
}

std::optional<std::int64_t> RealToTenThousandths(double value)
{
    const double scaled = std::round(value * 10000.0);
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0)
        return std::nullopt;
    return std::int64_t(scaled);
}

std::optional<std::int64_t> IntegerToTenThousandths(std::int64_t value)
{
    constexpr std::int64_t limite = std::numeric_limits<std::int64_t>::max() / 10000;
    if (value > limite || value < -limite) return std::nullopt;
    return value * 10000;
}

FormaDinero FormaGuardada(std::int64_t m)
{
    if (m % 10000 == 0) return FormaDinero::Entero;
    if (m > -kLimiteConFraccion && m < kLimiteConFraccion) return FormaDinero::Real;
    return FormaDinero::Fuera;
}

double ImporteComoNumero(std::int64_t m)
{
    double d = double(static_cast<long double>(m) / 10000.0L);
    if (m % 10000 == 0 || d != std::trunc(d)) return d;
    // Whole: the amount lies strictly between `entero` and the next whole
    // number away from zero, and there are numbers between them up to 2^52.
    const double entero = double(m / 10000);
    const double siguiente = m > 0 ? entero + 1 : entero - 1;
    return d == entero ? std::nextafter(entero, siguiente) : std::nextafter(siguiente, entero);
}

std::optional<std::int64_t> TextToTenThousandths(const char* text, int bytes)
{
    // Only the plain form the engine writes: sign, digits, point, up to
    // four decimals.
    if (bytes <= 0 || bytes > 24) return std::nullopt;
    const QByteArray t(text, bytes);
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,4})?$"));
    if (!forma.match(QString::fromLatin1(t)).hasMatch()) return std::nullopt;
    bool ok = false;
    const std::int64_t v = DecimalTextToTenThousandths(t, &ok);
    if (!ok) return std::nullopt;
    return v;
}

QString TextFromUtf8(const char* utf8, qsizetype bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    if (bytes < 3 || p[0] != 0xEF || p[1] != 0xBB || p[2] != 0xBF) return QString::fromUtf8(utf8, bytes);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8, bytes));
}

QString TenThousandthsToText(std::int64_t v)
{
    // One allocation: digits written backwards into a small buffer, then
    // straight into the string's own storage.
    char buf[32];
    char* p = buf + sizeof buf;
    const bool neg = v < 0;
    std::uint64_t a = neg ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    std::uint64_t frac = a % 10000;
    a /= 10000;
    if (frac) {
        int digits = 4;
        while (frac % 10 == 0) { frac /= 10; --digits; }
        for (int i = 0; i < digits; ++i) { *--p = char('0' + frac % 10); frac /= 10; }
        *--p = '.';
    }
    do { *--p = char('0' + a % 10); a /= 10; } while (a);
    if (neg) *--p = '-';
    const qsizetype n = qsizetype(buf + sizeof buf - p);
    QString s(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype i = 0; i < n; ++i) out[i] = char16_t(p[i]);
    return s;
}

namespace {
inline int Digits(const char* s, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

} // namespace

bool ParseDateTimeText(const char* s, int n, std::int64_t* msecs)
{
    while (n > 0 && s[0] == ' ') { ++s; --n; }
    while (n > 0 && s[n - 1] == ' ') --n;
    int y = -1, mo = -1, d = -1, pos = 0;
    if (n >= 10 && s[4] == '-' && s[7] == '-') {
        y = Digits(s, 4); mo = Digits(s + 5, 2); d = Digits(s + 8, 2); pos = 10;
    } else if (n >= 10 && s[2] == '/' && s[5] == '/') {
        d = Digits(s, 2); mo = Digits(s + 3, 2); y = Digits(s + 6, 4); pos = 10;
    } else if (n >= 8 && Digits(s, 8) >= 0) {
        y = Digits(s, 4); mo = Digits(s + 4, 2); d = Digits(s + 6, 2); pos = 8;
    } else {
        return false;
    }
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DiasDelMes(y, mo)) return false;
    int h = 0, mi = 0, se = 0, ms = 0;
    if (pos < n) {
        if (s[pos] != ' ' && s[pos] != 'T') return false;
        ++pos;
        if (n - pos < 5 || s[pos + 2] != ':') return false;
        h = Digits(s + pos, 2); mi = Digits(s + pos + 3, 2); pos += 5;
        if (pos < n && s[pos] == ':') {
            if (n - pos < 3) return false;
            se = Digits(s + pos + 1, 2); pos += 3;
            if (pos < n && s[pos] == '.') {
                ++pos;
                int scale = 100;
                for (; pos < n && s[pos] >= '0' && s[pos] <= '9'; ++pos) {
                    ms += (s[pos] - '0') * scale;
                    scale /= 10;
                }
            }
        }
        if (pos != n || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59) return false;
    }
    // Naive date and time counted as if UTC: no zone shifts the stored value.
    *msecs = DiasDesde1970(y, mo, d) * 86400000LL + ((h * 60LL + mi) * 60 + se) * 1000 + ms;
    return true;
}

QDateTime MsecsToDateTime(std::int64_t msecs)
{
    std::int64_t days = msecs / 86400000LL;
    std::int64_t rest = msecs % 86400000LL;
    if (rest < 0) { rest += 86400000LL; --days; }
    // Asking the system for the local offset of every value costs a time
    // zone look-up each; a day whose offset is the same at both ends reuses
    // it (days with a clock change take the slow way).  With the offset
    // known the value is built from the instant, without splitting it into
    // a date and a time first.
    // The days seen are kept in a small table indexed by the day itself
    // (a result's dates fall on a few hundred days at most).
    struct DayOffset { qint64 day; int offset; };
    constexpr int kUnstable = std::numeric_limits<int>::min();
    constexpr std::size_t kSlots = 4096;
    thread_local std::vector<DayOffset> offsets(kSlots, DayOffset{std::numeric_limits<qint64>::min(), 0});
    DayOffset& slot = offsets[std::size_t(days) & (kSlots - 1)];
    if (slot.day != days) {
        const QDate date = QDate::fromJulianDay(days + 2440588LL);
        const int a = QDateTime(date, QTime(0, 0)).offsetFromUtc();
        const int b = QDateTime(date, QTime(23, 59, 59)).offsetFromUtc();
        slot = {days, a == b ? a : kUnstable};
    }
    if (slot.offset == kUnstable)
        return QDateTime(QDate::fromJulianDay(days + 2440588LL), QTime::fromMSecsSinceStartOfDay(int(rest)));
    return QDateTime::fromMSecsSinceEpoch(msecs - slot.offset * 1000LL, Qt::OffsetFromUTC, slot.offset);
}

std::int64_t DateTimeToMsecs(const QDateTime& dt)
{
    return (dt.date().toJulianDay() - 2440588LL) * 86400000LL + dt.time().msecsSinceStartOfDay();
}

QString DateTimeToText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// ---------------------------------------------------------------- Column

void Column::reserve(std::size_t n)
{
    nulls.reserve(n);
    switch (storage) {
    case Storage::Int: case Storage::Money: case Storage::DateTime: ints.reserve(n); break;
    case Storage::Real: reals.reserve(n); break;
    case Storage::Text: if (interned) ids.reserve(n); else ends.reserve(n); break;
    case Storage::Variant: variants.reserve(n); break;
    }
}

void Column::clearKeepingRoom()
{
    // Every member back to a new column's value, in place: the vectors keep
    // their room, and nothing is built anew.
    info = ColumnInfo{};
    storage = Storage::Variant;
    interned = true;
    nulls.clear();
    ints.clear();
    reals.clear();
    ids.clear();
    if (!dict.empty()) {
        dict.clear();
        dictUtf8.clear();
        index.clear();
    }
    text.clear();
    ends.clear();
    variants.clear();
    lastText = QString();
    lastBegin = lastEnd = 0;
    hasLastText = false;
}

void Column::shrink()
{
    nulls.shrink_to_fit();
    ints.shrink_to_fit();
    reals.shrink_to_fit();
    ids.shrink_to_fit();
    ends.shrink_to_fit();
    text.shrink_to_fit();
    variants.shrink_to_fit();
}

void Column::fillNulls(std::size_t n)
{
    nulls.assign(n, 1);
    switch (storage) {
    case Storage::Int: case Storage::Money: case Storage::DateTime: ints.assign(n, 0); break;
    case Storage::Real: reals.assign(n, 0); break;
    case Storage::Text: if (interned) ids.assign(n, 0); else ends.assign(n, 0); break;
    case Storage::Variant: variants.assign(n, QVariant()); break;
    }
}

void Column::unintern()
{
    if (!interned) return;
    ends.reserve(ids.capacity());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!nulls[i]) text += dictUtf8[ids[i]];
        ends.push_back(std::uint32_t(text.size()));
    }
    interned = false;
    ids = {};
    dict = {};
    dictUtf8 = {};
    index = {};
}

void Column::appendTextSlow(const char* utf8, int bytes)
{
    if (storage == Storage::Text && interned) {
        const std::string_view key(utf8, std::size_t(bytes));
        // Runs of one value (a type, a user) need no look-up.
        if (!ids.empty() && !nulls.back() && dictUtf8[ids.back()] == key) {
            ids.push_back(ids.back());
            nulls.push_back(0);
            return;
        }
        const auto it = index.find(key);
        if (it != index.end()) {
            ids.push_back(it->second);
            nulls.push_back(0);
            return;
        }
        if (dict.size() < kMaxDistinct) {
            const auto id = std::uint32_t(dict.size());
            dict.push_back(TextFromUtf8(utf8, bytes));
            dictUtf8.emplace_back(key);
            index.emplace(std::string(key), id);
            ids.push_back(id);
            nulls.push_back(0);
            return;
        }
        unintern();
    }
    if (storage == Storage::Text) {
        text.append(utf8, std::size_t(bytes));
        ends.push_back(std::uint32_t(text.size()));
        nulls.push_back(0);
        return;
    }
    appendValue(QVariant(TextFromUtf8(utf8, bytes)));
}

void Column::appendMoneySlow(std::int64_t v)
{
    appendValue(QVariant(TenThousandthsToText(v)));
}

void Column::appendDateTimeSlow(std::int64_t ms)
{
    appendValue(QVariant(MsecsToDateTime(ms)));
}

void Column::appendVariant(const QVariant& v)
{
    if (storage != Storage::Variant) toVariantStorage();
    variants.push_back(v);
    nulls.push_back(v.isValid() ? 0 : 1);
}

void Column::toVariantStorage()
{
    if (storage == Storage::Variant) return;
    std::vector<QVariant> vs;
    vs.reserve(nulls.capacity());
    for (std::size_t i = 0; i < nulls.size(); ++i) vs.push_back(value(i));
    storage = Storage::Variant;
    variants = std::move(vs);
    ints = {}; reals = {}; text = {}; ends = {}; ids = {}; dict = {}; dictUtf8 = {}; index = {};
}

// A value of another kind than the column holds: kept exactly, converted
// where the column's kind says how (an integer written to a money column).
void Column::appendValue(const QVariant& v)
{
    if (!v.isValid()) { appendNull(); return; }
    bool ok = false;
    switch (storage) {
    case Storage::Int: {
        if (v.typeId() == QMetaType::Bool) { appendInt(v.toBool() ? 1 : 0); return; }
        const qlonglong i = v.toLongLong(&ok);
        if (ok && v.typeId() != QMetaType::Double) { appendInt(i); return; }
        break;
    }
    case Storage::Real: {
        const double d = v.toDouble(&ok);
        if (ok) { appendReal(d); return; }
        break;
    }
    case Storage::Text: {
        const QByteArray u = v.toString().toUtf8();
        appendText(u.constData(), int(u.size()));
        return;
    }
    case Storage::Money: {
        if (v.typeId() == QMetaType::Double) {
            if (const auto m = RealToTenThousandths(v.toDouble())) { appendMoney(*m); return; }
            break;
        }
        const std::int64_t m = AmountToTenThousandths(v, &ok);
        if (ok) { appendMoney(m); return; }
        break;
    }
    case Storage::DateTime: {
        if (v.typeId() == QMetaType::QDateTime) { appendDateTime(DateTimeToMsecs(v.toDateTime())); return; }
        if (v.typeId() == QMetaType::QDate) { appendDateTime(DateTimeToMsecs(v.toDate().startOfDay())); return; }
        std::int64_t ms = 0;
        const QByteArray u = v.toString().toUtf8();
        if (ParseDateTimeText(u.constData(), int(u.size()), &ms)) { appendDateTime(ms); return; }
        break;
    }
    case Storage::Variant:
        break;
    }
    appendVariant(v);
}

QVariant Column::value(std::size_t row) const
{
    if (nulls[row]) return {};
    switch (storage) {
    case Storage::Int:
        if (info.type == adBoolean) return QVariant(ints[row] != 0);
        if ((info.type == adInteger || info.type == adSmallInt || info.type == adTinyInt
             || info.type == adUnsignedTinyInt)
            && ints[row] >= std::numeric_limits<int>::min() && ints[row] <= std::numeric_limits<int>::max())
            return QVariant(int(ints[row]));
        return QVariant(qlonglong(ints[row]));
    case Storage::Real:
        return QVariant(reals[row]);
    case Storage::Text: {
        if (interned) return QVariant(dict[ids[row]]);
        const std::uint32_t b = row ? ends[row - 1] : 0, e = ends[row];
        const std::string_view bytes(text.data() + b, std::size_t(e - b));
        if (!hasLastText || bytes != std::string_view(text.data() + lastBegin, std::size_t(lastEnd - lastBegin))) {
            lastText = TextFromUtf8(bytes.data(), qsizetype(bytes.size()));
            hasLastText = true;
        }
        lastBegin = b;
        lastEnd = e;
        return QVariant(lastText);
    }
    case Storage::Money:
        return QVariant::fromValue(Currency::fromRaw(ints[row]));
    case Storage::DateTime:
        return QVariant(MsecsToDateTime(ints[row]));
    case Storage::Variant:
        return variants[row];
    }
    return {};
}

void Column::setValue(std::size_t row, const QVariant& v)
{
    // Edits are rare: rebuild the column as variants when the kind differs,
    // otherwise patch in place (texts through variants as well).  An amount
    // stays in a money column, typed.
    if (storage == Storage::Money && v.isValid()) {
        bool ok = false;
        const std::int64_t m = AmountToTenThousandths(v, &ok);
        if (ok) {
            ints[row] = m;
            nulls[row] = 0;
            return;
        }
    }
    if (storage != Storage::Variant) toVariantStorage();
    variants[row] = v;
    nulls[row] = v.isValid() ? 0 : 1;
}

static std::size_t DictBytes(const std::vector<QString>& dict, const std::vector<std::string>& utf8)
{
    std::size_t n = dict.capacity() * sizeof(QString) + utf8.capacity() * sizeof(std::string);
    for (std::size_t i = 0; i < dict.size(); ++i)
        n += 32 + std::size_t(dict[i].capacity()) * 2 + utf8[i].capacity() * 2 + 48;   // + index entry
    return n;
}

std::size_t Column::bytes() const
{
    auto dictBytes = [this] { return DictBytes(dict, dictUtf8); };
    return ints.capacity() * sizeof(std::int64_t) + reals.capacity() * sizeof(double)
           + std::size_t(text.capacity()) + ends.capacity() * sizeof(std::uint32_t)
           + variants.capacity() * sizeof(QVariant) + nulls.capacity()
           + ids.capacity() * sizeof(std::uint32_t) + dictBytes();
}

std::size_t RecordsetData::bytes() const
{
    std::size_t n = sizeof(*this);
    for (const Column& c : columns) n += sizeof(Column) + c.bytes();
    return n;
}

} // namespace detail

using detail::Column;
using detail::RecordsetData;

// ---------------------------------------------------------------- Field

namespace {
const Column& Col(RecordsetData* d, int i)
{
    if (!d) RaiseClosed();
    return d->columns[std::size_t(i)];
}
} // namespace

QString Field::Name() const { return Col(m_d, m_index).info.name; }
long Field::Type() const { return Col(m_d, m_index).info.type; }
long Field::DefinedSize() const { return Col(m_d, m_index).info.definedSize; }
long Field::Precision() const { return Col(m_d, m_index).info.precision; }
long Field::NumericScale() const { return Col(m_d, m_index).info.scale; }

long Field::ActualSize() const
{
    const QVariant v = Value();
    if (!v.isValid()) return 0;
    if (v.typeId() == QMetaType::QString) return long(v.toString().size());
    return DefinedSize();
}

QVariant Field::Value() const
{
    const Column& c = Col(m_d, m_index);
    if (m_d->editMode != adEditNone && m_d->pendingSet[std::size_t(m_index)])
        return m_d->pending[std::size_t(m_index)];
    if (m_d->editMode == adEditAdd) return {};
    if (!m_d->hasCurrent()) RaiseNoCurrent();
    return c.value(std::size_t(m_d->position));
}

std::int64_t Field::CurrencyValue() const
{
    const Column& c = Col(m_d, m_index);
    if (m_d->editMode == adEditNone && c.storage == detail::Storage::Money) {
        if (!m_d->hasCurrent()) RaiseNoCurrent();
        return c.ints[std::size_t(m_d->position)];
    }
    const QVariant v = Value();
    if (!v.isValid()) return 0;
    if (v.typeId() == QMetaType::Double) {
        const auto r = detail::RealToTenThousandths(v.toDouble());
        if (!r) throw VBError(6, VBError::RuntimeText(6), kFieldsSource);
        return *r;
    }
    bool ok = false;
    const std::int64_t r = detail::AmountToTenThousandths(v, &ok);
    if (!ok) throw VBError(13, VBError::RuntimeText(13), kFieldsSource);
    return r;
}

namespace {
// A value given to a money (or exact decimal) field, converted as the data
// objects convert it to money: a text in the regional form read by the
// runtime's number reader, a number rounded half to even at the fourth
// decimal.  Anything else is a type mismatch (13), an amount out of range an
// overflow (6): nothing that is not an amount reaches the column.
QVariant AImporte(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    Currency c;
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        c = v.value<Currency>();
    } else {
        switch (v.typeId()) {
        case QMetaType::QString: c = vb::CCur(v.toString()); break;
        case QMetaType::Double: case QMetaType::Float: c = Currency::fromDouble(v.toDouble()); break;
        case QMetaType::Bool: c = Currency::fromUnits(v.toBool() ? -1 : 0); break;
        case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
        case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::UShort:
        case QMetaType::UInt:
            c = Currency::fromUnits(v.toLongLong());
            break;
        case QMetaType::ULongLong: case QMetaType::ULong:
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                throw VBError(6, VBError::RuntimeText(6), kFieldsSource);
            c = Currency::fromUnits(v.toLongLong());
            break;
        default:
            throw VBError(13, VBError::RuntimeText(13), kFieldsSource);
        }
    }
    // Beyond what the embedded store keeps, as the server refuses beyond its range.
    if (detail::FormaGuardada(c.raw()) == detail::FormaDinero::Fuera)
        throw VBError(6, VBError::RuntimeText(6), kFieldsSource);
    return QVariant::fromValue(c);
}
} // namespace

void Field::setValue(const QVariant& v)
{
    const Column& columna = Col(m_d, m_index);
    if (m_d->readOnly)
        throw VBError(3251,
                      QStringLiteral("El Recordset actual no admite actualizaciones. Puede ser una limitación del "
                                     "proveedor o del tipo de bloqueo seleccionado."),
                      kFieldsSource);
    if (m_d->editMode == adEditNone) {
        if (!m_d->hasCurrent()) RaiseNoCurrent();
        m_d->editMode = adEditInProgress;
        m_d->pending.assign(m_d->columns.size(), QVariant());
        m_d->pendingSet.assign(m_d->columns.size(), false);
    }
    m_d->pending[std::size_t(m_index)] = columna.storage == detail::Storage::Money ? AImporte(v) : v;
    m_d->pendingSet[std::size_t(m_index)] = true;
}

// ---------------------------------------------------------------- Fields

long Fields::Count() const
{
    if (!m_d) RaiseClosed();
    return long(m_d->columns.size());
}

Field Fields::Item(long index) const
{
    if (!m_d) RaiseClosed();
    if (index < 0 || index >= long(m_d->columns.size()))
        RaiseItemNotFound(kFieldsSource);
    return Field(m_d, int(index));
}

namespace {
// Whether two names are equal without regard to case, as
// QString::compare(..., Qt::CaseInsensitive) == 0 says; a field is looked up
// by name on most reads, so plain ASCII names (nearly all) are compared here
// and only names with other characters go through the full case folding.
bool SameName(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    if (n != b.size()) return false;   // folding maps each character to one
    const QChar* p = a.constData();
    const QChar* q = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = p[i].unicode(), y = q[i].unicode();
        if ((x | y) >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x == y) continue;
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}
} // namespace

long Fields::IndexOf(const QString& name) const
{
    if (!m_d) RaiseClosed();
    for (std::size_t i = 0; i < m_d->columns.size(); ++i)
        if (SameName(m_d->columns[i].info.name, name)) return long(i);
    return -1;
}

Field Fields::Item(const QString& name) const
{
    const long i = IndexOf(name);
    if (i < 0)
        RaiseItemNotFound(kFieldsSource);
    return Field(m_d, int(i));
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

RecordsetPtr Recordset::Create()
{
    // The object and its count in one allocation: a recordset is made for
    // every read.
    struct Construible : Recordset {};
    return std::make_shared<Construible>();
}

void Recordset::checkOpen_() const
{
    if (m_d) return;
    if (m_openFailed) RaiseClosedAfterFailedOpen();
    RaiseClosed();
}

long Recordset::State() const { return m_d ? adStateOpen : adStateClosed; }

std::size_t Recordset::MemoryBytes() const { return m_d ? m_d->bytes() : 0; }

void Recordset::attach_(const ConnectionPtr& c, std::unique_ptr<detail::RecordsetData> d,
                        long cursorType, long lockType)
{
    m_connection = c;
    m_d = std::move(d);
    m_d->position = m_d->rows ? 0 : long(m_d->rows);
    if (cursorType != adOpenUnspecified) m_cursorType = cursorType;
    if (lockType != adLockUnspecified) m_lockType = lockType;
    m_d->readOnly = m_lockType == adLockReadOnly || m_lockType == adLockUnspecified;
}

void Recordset::Open(const QString& Source, const ConnectionPtr& ActiveConnection, long CursorType,
                     long LockType, long Options)
{
    if (m_d)
        Raise(adErrObjectOpen, QStringLiteral("No se permite realizar la operación si el objeto está abierto."));
    ConnectionPtr cn = ActiveConnection ? ActiveConnection : m_connection;
    QString sql = Source;
    if (Options != adCmdUnspecified && (Options & (adCmdTable | adCmdTableDirect)))
        sql = QStringLiteral("SELECT * FROM ") + Source;
    RecordsetPtr r;
    m_openFailed = false;
    try {
        CheckConnectionOpen(cn);
        const long lockType = LockType != adLockUnspecified ? LockType : m_lockType;
        if (lockType != adLockReadOnly && lockType != adLockUnspecified && cn->InTransaction()) {
            // Rows read for editing within a transaction are read as they
            // will be saved: no other workstation's commit comes between.
            cn->beginCall_();
            cn->backend_()->LockForEdit(cn->Errors());
        }
        r = cn->Execute(sql, nullptr, adCmdText);
    } catch (...) {
        m_openFailed = true;
        throw;
    }
    std::unique_ptr<RecordsetData> d = r->m_d ? std::move(r->m_d) : std::make_unique<RecordsetData>();
    if (r->State() == adStateClosed && d->columns.empty()) {
        // A statement without rows opens no recordset, as ADO: the object
        // stays closed.
        m_connection = cn;
        return;
    }
    d->source = Source;
    attach_(cn, std::move(d), CursorType, LockType);
}

void Recordset::Close()
{
    checkOpen_();
    if (m_d->editMode != adEditNone) RaiseIllegal();
    if (const auto repuesto = m_d->repuesto.lock();
        repuesto && !repuesto->data && m_d->rows <= RecordsetData::kFilasDeRepuesto
        && m_d->bytes() <= RecordsetData::kBytesDeRepuesto) {
        repuesto->data = std::move(m_d);
        return;
    }
    m_d.reset();
}

bool Recordset::Bof() const
{
    checkOpen_();
    return m_d->rows == 0 || m_d->position < 0;
}

bool Recordset::Eof() const
{
    checkOpen_();
    return m_d->rows == 0 || m_d->position >= long(m_d->rows);
}

void Recordset::MoveFirst()
{
    checkOpen_();
    // As ADO, moving off a record being added or edited saves it.
    if (m_d->editMode != adEditNone) Update();
    // As ADO: an empty recordset has no first (or last) record to move to.
    if (m_d->rows == 0) RaiseNoCurrent();
    m_d->position = 0;
}

void Recordset::MoveNext()
{
    checkOpen_();
    if (m_d->editMode != adEditNone) Update();
    if (m_d->rows == 0 || m_d->position >= long(m_d->rows)) RaiseNoCurrent();
    ++m_d->position;
}

void Recordset::MovePrevious()
{
    checkOpen_();
    if (m_d->editMode != adEditNone) Update();
    if (m_d->rows == 0 || m_d->position < 0) RaiseNoCurrent();
    --m_d->position;
}

void Recordset::MoveLast()
{
    checkOpen_();
    if (m_d->editMode != adEditNone) Update();
    if (m_d->rows == 0) RaiseNoCurrent();
    m_d->position = long(m_d->rows) - 1;
}

void Recordset::Move(long n)
{
    checkOpen_();
    if (n == 0) return;
    if (m_d->editMode != adEditNone) Update();
    if (!m_d->hasCurrent()) RaiseNoCurrent();
    long p = m_d->position + n;
    if (p < 0) p = -1;
    if (p > long(m_d->rows)) p = long(m_d->rows);
    m_d->position = p;
}

long Recordset::RecordCount() const
{
    checkOpen_();
    return long(m_d->rows);
}

long Recordset::AbsolutePosition() const
{
    checkOpen_();
    if (m_d->position < 0) return -2;
    if (m_d->position >= long(m_d->rows)) return -3;
    return m_d->position + 1;
}

QVector<QVector<QVariant>> Recordset::GetRows(long Rows)
{
    checkOpen_();
    if (!m_d->hasCurrent()) RaiseNoCurrent();
    const long avail = long(m_d->rows) - m_d->position;
    const long n = (Rows < 0 || Rows > avail) ? avail : Rows;
    QVector<QVector<QVariant>> out(qsizetype(m_d->columns.size()));
    for (std::size_t c = 0; c < m_d->columns.size(); ++c) {
        out[qsizetype(c)].reserve(n);
        for (long r = 0; r < n; ++r)
            out[qsizetype(c)].push_back(m_d->columns[c].value(std::size_t(m_d->position + r)));
    }
    m_d->position += n;
    return out;
}

Fields Recordset::Fields() const
{
    checkOpen_();
    return ADODB::Fields(m_d.get());
}

long Recordset::EditMode() const
{
    checkOpen_();
    return m_d->editMode;
}

void Recordset::setCursorType(long v)
{
    if (m_d) Raise(adErrObjectOpen, QStringLiteral("No se permite realizar la operación si el objeto está abierto."));
    m_cursorType = v;
}

void Recordset::setLockType(long v)
{
    if (m_d) Raise(adErrObjectOpen, QStringLiteral("No se permite realizar la operación si el objeto está abierto."));
    m_lockType = v;
}

QString Recordset::Source() const { return m_d ? m_d->source : QString(); }

void Recordset::setActiveConnection(const ConnectionPtr& c)
{
    if (m_d) Raise(adErrObjectOpen, QStringLiteral("No se permite realizar la operación si el objeto está abierto."));
    m_connection = c;
}

} // namespace ADODB

namespace ADODB {

namespace {
[[noreturn]] void RaiseNotUpdatable()
{
    throw VBError(3251,
                  QStringLiteral("El Recordset actual no admite actualizaciones. Puede ser una limitación del "
                                 "proveedor o del tipo de bloqueo seleccionado."),
                  kRecordsetSource);
}

// Appends the name quoted to `sql`, in place: a recordset saves row after
// row, each statement naming its table and columns again.
void AppendQuotedName(QString& sql, const QString& n)
{
    sql += QLatin1Char('[');
    qsizetype from = 0;
    for (qsizetype at = n.indexOf(QLatin1Char(']')); at >= 0; at = n.indexOf(QLatin1Char(']'), from)) {
        sql += QStringView(n).mid(from, at + 1 - from);
        sql += QLatin1Char(']');
        from = at + 1;
    }
    sql += QStringView(n).mid(from);
    sql += QLatin1Char(']');
}

QString QuoteName(const QString& n)
{
    QString v;
    v.reserve(n.size() + 2);
    AppendQuotedName(v, n);
    return v;
}

// The single table a recordset's rows come from: the columns' base table,
// else the first name after FROM in the source.
QString BaseTable(const RecordsetData& d)
{
    for (const Column& c : d.columns)
        if (!c.info.baseTable.isEmpty()) return c.info.baseTable;
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(?:\\[?dbo\\]?\\.)?\\[?([A-Za-z0-9_@#$]+)\\]?"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(d.source);
    if (m.hasMatch()) return m.captured(1);
    static const QRegularExpression bare(QStringLiteral("^\\s*\\[?([A-Za-z0-9_@#$]+)\\]?\\s*$"));
    const auto b = bare.match(d.source);
    return b.hasMatch() ? b.captured(1) : QString();
}

const QString& ColumnName(const Column& c) { return c.info.baseColumn.isEmpty() ? c.info.name : c.info.baseColumn; }
} // namespace

void Recordset::AddNew()
{
    checkOpen_();
    if (m_lockType == adLockReadOnly || m_lockType == adLockUnspecified) RaiseNotUpdatable();
    if (m_d->editMode != adEditNone) Update();
    m_d->editMode = adEditAdd;
    m_d->pending.assign(m_d->columns.size(), QVariant());
    m_d->pendingSet.assign(m_d->columns.size(), false);
}

void Recordset::CancelUpdate()
{
    checkOpen_();
    m_d->editMode = adEditNone;
    m_d->pending.clear();
    m_d->pendingSet.clear();
}

// Appends to `sql` the condition that column `c` still holds the value read
// in the current row.
static void AppendReadValueCondition(QString& sql, const Column& c, std::size_t row, QVariantList* params)
{
    const QString& name = ColumnName(c);
    const auto esNulo = [&] {
        AppendQuotedName(sql, name);
        sql += QLatin1String(" IS NULL");
    };
    if (c.storage == detail::Storage::Money) {
        if (c.nulls[row]) return esNulo();
        // To the ten-thousandth: an amount the engine keeps in binary
        // floating point may differ from its exact reading in the last bits;
        // one beyond its reach is kept exactly, and compares so.  The amount
        // read goes as it is held, each engine binding it in its own form.
        const std::int64_t m = c.ints[row];
        params->append(QVariant::fromValue(detail::Diezmilesimos{m}));
        if (detail::FormaGuardada(m) == detail::FormaDinero::Fuera) {
            // Only a file written before holds such an amount: as its exact
            // text, or as the number nearest to it, which the read rounded.
            params->append(QVariant(detail::TenThousandthsToText(m)));
            sql += QStringLiteral("(%1 = ? OR ABS(%1 - ?) <= 0.00005 + ABS(%1) * 0.000000000000001)")
                       .arg(QuoteName(name));
            return;
        }
        sql += QLatin1String("ABS(");
        AppendQuotedName(sql, name);
        sql += QLatin1String(" - ?) < 0.00005");
        return;
    }
    const QVariant v = c.value(row);
    if (!v.isValid()) return esNulo();
    AppendQuotedName(sql, name);
    params->append(v);
    sql += QLatin1String(" = ?");
}

// Appends to `sql` the columns the pending row sets, quoted and separated
// by commas, each followed by `each`.
static void AppendChangedColumns(QString& sql, const RecordsetData& d, QLatin1String each)
{
    bool primera = true;
    for (std::size_t i = 0; i < d.columns.size(); ++i) {
        if (!d.pendingSet[i]) continue;
        if (!primera) sql += QLatin1String(", ");
        AppendQuotedName(sql, ColumnName(d.columns[i]));
        sql += each;
        primera = false;
    }
}

// Appends to `sql` the WHERE clause that finds the current row: its key
// columns, else all columns.
static void AppendRowCondition(QString& sql, RecordsetData& d, const QStringList& keys, QVariantList* params)
{
    const std::size_t row = std::size_t(d.position);
    // A computed column is in no table and cannot find the row; it is known
    // where the engine names the table column behind each column it gives.
    bool origenes = false;
    for (const Column& c : d.columns) origenes = origenes || !c.info.baseColumn.isEmpty();
    bool first = true;
    for (const Column& c : d.columns) {
        if (!keys.isEmpty() && !keys.contains(ColumnName(c), Qt::CaseInsensitive)) continue;
        if (keys.isEmpty() && origenes && c.info.baseColumn.isEmpty()) continue;
        if (!first) sql += QLatin1String(" AND ");
        AppendReadValueCondition(sql, c, row, params);
        first = false;
    }
}

// A value as a statement's parameter: an amount of a money column exact.
static QVariant ParametroDe(const Column& c, const QVariant& v)
{
    if (c.storage != detail::Storage::Money || !v.isValid()) return v;
    bool ok = false;
    const std::int64_t m = detail::AmountToTenThousandths(v, &ok);
    return ok ? QVariant::fromValue(detail::Diezmilesimos{m}) : v;
}

// A value given to a date field as the data objects make it a date: a date
// as it is, a number as the runtime's date serial (days since 1899-12-30), a
// text as the server reads it.  What is no date of the field's type is the
// server's conversion error.
static detail::FalloFecha AFecha(const Column& c, const QVariant& v, QVariant* fecha, QString* origen)
{
    using detail::FalloFecha;
    const detail::TipoFecha tipo = c.info.type == adDBDate ? detail::TipoFecha::Date : detail::TipoFecha::DateTime;
    std::int64_t ms = 0;
    FalloFecha f = FalloFecha::Ninguno;
    *origen = QStringLiteral("varchar");
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        try {
            ms = detail::DateTimeToMsecs(vb::FromDateSerial(v.value<Currency>().toDouble()));
        } catch (const VBError&) {
            return FalloFecha::Desbordamiento;
        }
        f = detail::FechaDelTipo(&ms, tipo) == FalloFecha::Ninguno ? FalloFecha::Ninguno : FalloFecha::Desbordamiento;
    } else {
        switch (v.typeId()) {
        case QMetaType::QDateTime: case QMetaType::QDate: {
            const QDateTime d = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            if (!d.isValid()) return FalloFecha::Formato;
            ms = detail::DateTimeToMsecs(d);
            *origen = QStringLiteral("datetime2");
            f = detail::FechaDelTipo(&ms, tipo);
            break;
        }
        case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
        case QMetaType::Short: case QMetaType::Long: case QMetaType::Char: case QMetaType::SChar:
        case QMetaType::UChar: case QMetaType::UShort: case QMetaType::UInt: case QMetaType::ULong:
        case QMetaType::ULongLong: case QMetaType::Bool:
            try {
                ms = detail::DateTimeToMsecs(vb::FromDateSerial(v.typeId() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0)
                                                                                                 : v.toDouble()));
            } catch (const VBError&) {
                return FalloFecha::Desbordamiento;
            }
            f = detail::FechaDelTipo(&ms, tipo) == FalloFecha::Ninguno ? FalloFecha::Ninguno
                                                                        : FalloFecha::Desbordamiento;
            break;
        case QMetaType::QString:
            f = detail::FechaDeTexto(v.toString(), tipo, &ms);
            break;
        default:
            return FalloFecha::Formato;
        }
    }
    if (f == FalloFecha::Ninguno) *fecha = QVariant(detail::MsecsToDateTime(ms));
    return f;
}

// Before a recordset's row is written: every value given to one of its date
// fields made a date, or the write refused (nothing is sent, the edit stays).
static void FechasDeLaFila(RecordsetData& d, const ConnectionPtr& cn)
{
    for (std::size_t i = 0; i < d.columns.size(); ++i) {
        const Column& c = d.columns[i];
        const QVariant& v = d.pending[i];
        if (!d.pendingSet[i] || c.storage != detail::Storage::DateTime || !v.isValid() || v.isNull()) continue;
        QVariant fecha;
        QString origen;
        const detail::FalloFecha f = AFecha(c, v, &fecha, &origen);
        if (f != detail::FalloFecha::Ninguno) {
            cn->beginCall_();
            RaiseProviderError(cn->Errors(),
                               detail::ErrorDeFecha(f, c.info.type == adDBDate ? detail::TipoFecha::Date
                                                                               : detail::TipoFecha::DateTime,
                                                    origen));
        }
        d.pending[i] = fecha;
    }
}

// What the cursor engine says when the row to update is no longer as read.
[[noreturn]] static void RaiseRowChanged(Errors& errors)
{
    RaiseProviderError(errors, {DB_E_CONCURRENCYVIOLATION,
                                QStringLiteral("No se encuentra la fila para actualizarla. Puede que se hayan "
                                               "cambiado algunos valores desde la última vez que se leyó."),
                                QString(), 0, QStringLiteral("Microsoft Cursor Engine")});
}

void Recordset::Update()
{
    checkOpen_();
    if (m_d->editMode == adEditNone) return;
    if (m_lockType == adLockReadOnly || m_lockType == adLockUnspecified) RaiseNotUpdatable();
    CheckConnectionOpen(m_connection);
    const QString table = BaseTable(*m_d);
    if (table.isEmpty()) RaiseNotUpdatable();
    FechasDeLaFila(*m_d, m_connection);
    qsizetype cambiadas = 0;
    QVariantList params;
    params.reserve(qsizetype(m_d->columns.size()) + 2);
    for (std::size_t i = 0; i < m_d->columns.size(); ++i) {
        if (!m_d->pendingSet[i]) continue;
        ++cambiadas;
        params << ParametroDe(m_d->columns[i], m_d->pending[i]);
    }
    m_connection->beginCall_();
    Backend* be = m_connection->backend_();
    if (m_d->editMode == adEditAdd) {
        if (cambiadas > 0) {
            QString sql = QStringLiteral("INSERT INTO ");
            AppendQuotedName(sql, table);
            sql += QLatin1String(" (");
            AppendChangedColumns(sql, *m_d, QLatin1String(""));
            sql += QLatin1String(") VALUES (");
            for (qsizetype i = 0; i < cambiadas; ++i) sql += i > 0 ? QLatin1String(", ?") : QLatin1String("?");
            sql += QLatin1Char(')');
            m_connection->statement_(sql);
            be->ExecuteParams(sql, params, m_connection->Errors());
        }
        for (std::size_t i = 0; i < m_d->columns.size(); ++i) m_d->columns[i].appendValue(m_d->pending[i]);
        m_d->finishRow();
        m_d->position = long(m_d->rows) - 1;
    } else {
        if (cambiadas > 0) {
            // Built in one string: a recordset saves row after row.
            QString sql;
            sql.reserve(160);
            sql += QLatin1String("UPDATE ");
            AppendQuotedName(sql, table);
            sql += QLatin1String(" SET ");
            AppendChangedColumns(sql, *m_d, QLatin1String(" = ?"));
            sql += QLatin1String(" WHERE ");
            const QStringList keys = be->KeyColumns(table, m_connection->Errors());
            AppendRowCondition(sql, *m_d, keys, &params);
            // Optimistic locking: the columns being changed must still hold
            // what was read (without a key every column is compared already).
            if (!keys.isEmpty())
                for (std::size_t i = 0; i < m_d->columns.size(); ++i)
                    if (m_d->pendingSet[i] && !keys.contains(ColumnName(m_d->columns[i]), Qt::CaseInsensitive)) {
                        sql += QLatin1String(" AND ");
                        AppendReadValueCondition(sql, m_d->columns[i], std::size_t(m_d->position), &params);
                    }
            m_connection->statement_(sql);
            // Changed or deleted by another workstation since it was read:
            // nothing was written, and the edit stays for the caller.
            if (be->ExecuteParams(sql, params, m_connection->Errors()) == 0) RaiseRowChanged(m_connection->Errors());
            for (std::size_t i = 0; i < m_d->columns.size(); ++i)
                if (m_d->pendingSet[i]) m_d->columns[i].setValue(std::size_t(m_d->position), m_d->pending[i]);
        }
    }
    m_d->editMode = adEditNone;
    m_d->pending.clear();
    m_d->pendingSet.clear();
}

void Recordset::Delete()
{
    checkOpen_();
    if (m_lockType == adLockReadOnly || m_lockType == adLockUnspecified) RaiseNotUpdatable();
    if (!m_d->hasCurrent()) RaiseNoCurrent();
    CheckConnectionOpen(m_connection);
    const QString table = BaseTable(*m_d);
    if (table.isEmpty()) RaiseNotUpdatable();
    m_connection->beginCall_();
    Backend* be = m_connection->backend_();
    QVariantList params;
    QString sql = QStringLiteral("DELETE FROM ");
    AppendQuotedName(sql, table);
    sql += QLatin1String(" WHERE ");
    AppendRowCondition(sql, *m_d, be->KeyColumns(table, m_connection->Errors()), &params);
    m_connection->statement_(sql);
    // Deleted, or its key changed, by another workstation since it was
    // read: nothing was deleted, and the row stays in the recordset.
    if (be->ExecuteParams(sql, params, m_connection->Errors()) == 0) RaiseRowChanged(m_connection->Errors());
    // The row leaves the recordset in place (Field objects and the lock type
    // stay valid); the current position moves to the next row.
    const std::size_t row = std::size_t(m_d->position);
    for (Column& c : m_d->columns) {
        c.toVariantStorage();
        c.variants.erase(c.variants.begin() + std::ptrdiff_t(row));
        c.nulls.erase(c.nulls.begin() + std::ptrdiff_t(row));
    }
    --m_d->rows;
}

} // namespace ADODB
