/*
 * Keeps one set of regional settings in a function-local optional. The first current() fills it
 * from the system locale, set replaces it, and reset clears it so the next current() reads the
 * locale again. RegionalGuard saves the current settings, installs others, and puts the saved ones
 * back when it goes.
 */
#include "platform/runtime/regional.h"

#include <optional>

namespace {

std::optional<RegionalSettings>& storage()
{
    static std::optional<RegionalSettings> s;
    return s;
}

// The runtime's short date always shows two-digit day and month and the full
// year; only the order and the separator come from the locale.
void shortDateOf(const QLocale& locale, RegionalSettings& r)
{
    // The C locale gets the fixed US-style date instead of its own short format.
    if (locale.language() == QLocale::C) {
        r.shortDatePattern = QStringLiteral("MM/dd/yyyy");
        r.dateSeparator = u'/';
        return;
    }
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    QChar sep;
    for (QChar c : f) {
        const QChar l = c.toLower();
        if (l == u'd' || l == u'm' || l == u'y') {
            if (!order.contains(l)) order += l;
        } else if (sep.isNull() && !order.isEmpty() && order.size() < 3 && !c.isLetter() && c != u' ') {
            sep = c;
        }
    }
    // A format that lacks one of day, month or year falls back to day, month, year.
    if (order.size() != 3) order = QStringLiteral("dmy");
    if (sep.isNull()) sep = u'/';
    QStringList parts;
    for (QChar l : order)
        parts << (l == u'd' ? QStringLiteral("dd") : l == u'm' ? QStringLiteral("MM") : QStringLiteral("yyyy"));
    r.shortDatePattern = parts.join(sep);
    r.dateSeparator = sep;
}

} // namespace

RegionalSettings Regional::fromLocale(const QLocale& locale)
{
    RegionalSettings r;
    const QString dp = locale.decimalPoint();
    const QString gs = locale.groupSeparator();
    r.decimalSeparator = dp.isEmpty() ? QChar(u'.') : dp.at(0);
    r.thousandsSeparator = gs.isEmpty() ? QChar(u',') : gs.at(0);
    // Narrow and ordinary no-break spaces become plain blanks.
    if (r.thousandsSeparator == QChar(0x202F) || r.thousandsSeparator == QChar(0x00A0))
        r.thousandsSeparator = u' ';
    r.currencyDigits = 2;
    r.localeName = locale.name();
    shortDateOf(locale, r);
    QString t = locale.timeFormat(QLocale::LongFormat);
    // The time-zone letter is dropped, along with a blank before it.
    t.remove(QStringLiteral(" t"));
    t.remove(u't');
    r.timePattern = t.trimmed().isEmpty() ? QStringLiteral("HH:mm:ss") : t.trimmed();
    return r;
}

const RegionalSettings& Regional::current()
{
    auto& s = storage();
    if (!s) s = fromLocale(QLocale::system());
    return *s;
}

void Regional::set(const RegionalSettings& settings) { storage() = settings; }
void Regional::reset() { storage().reset(); }

RegionalGuard::RegionalGuard(const QString& localeName) : m_saved(Regional::current())
{
    Regional::useLocale(localeName);
}

RegionalGuard::RegionalGuard(const RegionalSettings& settings) : m_saved(Regional::current())
{
    Regional::set(settings);
}

RegionalGuard::~RegionalGuard() { Regional::set(m_saved); }
