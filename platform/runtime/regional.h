#pragma once
// The workstation's regional settings as the runtime used them: decimal and
// thousands separators, the number of currency decimals and the short date.
// Read once from the system locale; tests set them (Regional::useLocale("es_AR"),
// Regional::useLocale("C")) or use RegionalGuard to restore them afterwards.
#include <QChar>
#include <QLocale>
#include <QString>

struct RegionalSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandsSeparator = QLatin1Char(',');
    int currencyDigits = 2;
    // Short date pattern in the runtime's letters ("dd/MM/yyyy", "M/d/yyyy").
    QString shortDatePattern = QStringLiteral("M/d/yyyy");
    QChar dateSeparator = QLatin1Char('/');
    // Long time pattern ("HH:mm:ss", "h:mm:ss AP").
    QString timePattern = QStringLiteral("HH:mm:ss");
    // Locale whose day and month names dates are written with.
    QString localeName = QStringLiteral("C");
};

class Regional {
public:
    static const RegionalSettings& current();
    static QChar decimalSeparator() { return current().decimalSeparator; }
    static QChar thousandsSeparator() { return current().thousandsSeparator; }
    static int currencyDigits() { return current().currencyDigits; }
    static QString shortDatePattern() { return current().shortDatePattern; }
    static QChar dateSeparator() { return current().dateSeparator; }

    static void set(const RegionalSettings& settings);
    // Settings as a workstation with that locale has them; "C" is the plain
    // US-style form (point decimals, comma thousands, M/d/yyyy).
    static RegionalSettings fromLocale(const QLocale& locale);
    static void useLocale(const QString& name) { set(fromLocale(QLocale(name))); }
    // Back to the system locale.
    static void reset();
};

// Sets regional settings for a scope and restores the previous ones.
class RegionalGuard {
public:
    explicit RegionalGuard(const QString& localeName);
    explicit RegionalGuard(const RegionalSettings& settings);
    ~RegionalGuard();
    RegionalGuard(const RegionalGuard&) = delete;
    RegionalGuard& operator=(const RegionalGuard&) = delete;

private:
    RegionalSettings m_saved;
};
