#pragma once
#include "tools/DonationVariants.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace tltools {

// The donation window: an appeal, the choice of country, and the payment
// details of the chosen variant, with a picture that opens the variant's
// donation page in the user's browser (through platform::urlOpener()).
// It changes nothing in the system.
class TDonateWin final : public QDialog {
    Q_OBJECT
public:
    explicit TDonateWin(QWidget* owner = nullptr);

    // The variant for the system's default language (SystemPrimaryLanguage,
    // SystemSubLanguage), shown when the window opens.
    void ShowVariantForSystemLanguage();
    void ShowVariant(DonationVariant variant);
    DonationVariant variant() const { return variant_; }

    // The handlers, under their design names.
    void StaticText1Click() { ShowVariant(DonationVariant::China); }
    void StaticText2Click() { ShowVariant(DonationVariant::OtherCountries); }
    void Image1Click();
    void Image2Click();

    QPlainTextEdit* Memo1 = nullptr;  // the appeal
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // China
    QRadioButton* RadioButton2 = nullptr;  // other countries
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* Image1 = nullptr;         // the China variant's page
    QLabel* Image2 = nullptr;         // the other variant's page
    QPlainTextEdit* Memo2 = nullptr;  // payment details

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    QWidget* buildChoice();

    DonationVariant variant_ = DonationVariant::OtherCountries;
};

}  // namespace tltools
