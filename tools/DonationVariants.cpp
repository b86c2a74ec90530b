/*
 * Chooses between two fixed sets of donation texts (an appeal, a list of detail lines and a page
 * link) from the system language ids. Only the pair of primary 4 with sublanguage 2 picks the
 * Chinese set.
 */
#include "tools/DonationVariants.h"

namespace tltools {
namespace {

constexpr int kChinese = 4;
constexpr int kChineseSimplified = 2;

// Every call builds fresh values, and the Chinese strings are decoded from UTF-8 literals.
DonationTexts ChinaTexts() {
    return {QString::fromUtf8("Track Lark 是免费软件。如果它帮您管理了 iPod 里的音乐，"
                              "欢迎捐助，支持我们继续开发。以下为示例信息，仅作占位。"),
            {QString::fromUtf8("邮政汇款（示例）："),
             QString::fromUtf8("汇款地址：示例省示例市示例路 0 号"),
             QString::fromUtf8("邮政编码：000000"), QString::fromUtf8("收款人：示例收款人")},
            QUrl(QStringLiteral("https://donate.example.com/tracklark/cn"))};
}

DonationTexts OtherCountriesTexts() {
    return {QStringLiteral("Track Lark is free software. If it helps you look after the music "
                           "on your iPod, a donation keeps it going. The details below are "
                           "examples only."),
            {QStringLiteral("International wire transfer (example):"),
             QStringLiteral("Beneficiary: Example Beneficiary, account 0000 0000 0000 0000"),
             QStringLiteral("Bank: Example Bank"),
             QStringLiteral("Bank address: 1 Example Street, Example City"),
             QStringLiteral("BIC: EXAMPLEXXX")},
            QUrl(QStringLiteral("https://donate.example.com/tracklark/international"))};
}

}  // namespace

// Any value other than China falls back to the international texts.
DonationTexts DonationTextsFor(DonationVariant variant) {
    return variant == DonationVariant::China ? ChinaTexts() : OtherCountriesTexts();
}

// Both ids must match. Chinese with any other sublanguage, or any other language, gets the
// international texts.
DonationVariant DonationVariantForLanguage(int primaryLanguage, int subLanguage) {
    return primaryLanguage == kChinese && subLanguage == kChineseSimplified
               ? DonationVariant::China
               : DonationVariant::OtherCountries;
}

}  // namespace tltools
