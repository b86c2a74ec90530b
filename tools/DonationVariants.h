#pragma once
// The two variants of the donation window: users in China see a Chinese
// appeal and a domestic postal remittance, everyone else an English appeal
// and an international bank transfer. Every detail here is a placeholder of
// the right kind (example.com addresses, zero account numbers): no money can
// be sent with them.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tltools {

enum class DonationVariant { China, OtherCountries };

struct DonationTexts {
    QString appeal;       // Memo1
    QStringList details;  // Memo2, one item per line
    QUrl page;            // opened by the variant's picture
};

DonationTexts DonationTextsFor(DonationVariant variant);

// China when the system's default language is Chinese (primary id 4) with
// the simplified sublanguage (2); otherwise the other variant.
DonationVariant DonationVariantForLanguage(int primaryLanguage, int subLanguage);

}  // namespace tltools
