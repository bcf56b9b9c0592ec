/*
 * Checks RegionalSettings, the separators, short date pattern and currency digits read from a
 * QLocale, and the current settings that Regional holds for the process. RegionalGuard switches
 * the current settings for its scope and puts back what was there before, so guards nest.
 */
#include "platform/runtime/regional.h"

#include <gtest/gtest.h>

TEST(Regional, SettingsComeFromTheLocale)
{
    struct Case { const char* locale; QChar dec; QChar thou; const char* shortDate; QChar dateSep; };
    const Case cases[] = {
        {"es_AR", u',', u'.', "dd/MM/yyyy", u'/'},
        {"C", u'.', u',', "MM/dd/yyyy", u'/'},
        {"en_US", u'.', u',', "MM/dd/yyyy", u'/'},
        {"de_DE", u',', u'.', "dd.MM.yyyy", u'.'},
    };
    for (const Case& c : cases) {
        const RegionalSettings r = Regional::fromLocale(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(r.decimalSeparator, c.dec) << c.locale;
        EXPECT_EQ(r.thousandsSeparator, c.thou) << c.locale;
        // The C locale gives the same month-first pattern as en_US, and every listed locale gives
        // 2 currency digits.
        EXPECT_EQ(r.shortDatePattern, QString::fromLatin1(c.shortDate)) << c.locale;
        EXPECT_EQ(r.dateSeparator, c.dateSep) << c.locale;
        EXPECT_EQ(r.currencyDigits, 2) << c.locale;
    }
}

TEST(Regional, GuardRestoresThePreviousSettings)
{
    // Starting from a known locale makes the value restored after the guards predictable.
    Regional::useLocale(QStringLiteral("C"));
    {
        RegionalGuard g("es_AR");
        EXPECT_EQ(Regional::decimalSeparator(), u',');
        RegionalSettings none = Regional::current();
        none.currencyDigits = 0;
        // An inner guard can also take a modified copy of the settings instead of a locale name.
        RegionalGuard inner(none);
        EXPECT_EQ(Regional::currencyDigits(), 0);
    }
    EXPECT_EQ(Regional::decimalSeparator(), u'.');
    Regional::reset();
    // reset returns to the settings of the system locale.
    EXPECT_EQ(Regional::decimalSeparator(), Regional::fromLocale(QLocale::system()).decimalSeparator);
}
