#include "db/IpodModels.h"

#include <QStringList>

#include <array>

namespace tldb {
namespace {

struct Family {
    const char* name;
    ChecksumScheme scheme;
    const char* numbers;  // space-separated model numbers
};

// Model numbers by family, as Apple printed them on the back of each device.
constexpr std::array kFamilies = {
    Family{"iPod (1st generation)", ChecksumScheme::None, "8513 8541 8697 8709"},
    Family{"iPod (2nd generation)", ChecksumScheme::None, "8737 8740 8738 8741"},
    Family{"iPod (3rd generation)", ChecksumScheme::None, "8976 8946 9460 9244 8948 9245"},
    Family{"iPod (4th generation)", ChecksumScheme::None, "9282 9787 9268 E436"},
    Family{"iPod photo", ChecksumScheme::None, "A079 A127 9829 9585 9830 9586 S492"},
    Family{"iPod mini", ChecksumScheme::None,
           "9160 9436 9435 9434 9437 9800 9802 9804 9806 9801 9803 9805 9807"},
    Family{"iPod shuffle", ChecksumScheme::None,
           "9724 9725 A546 A947 A949 A951 A953 C167 B225 B233 B231 B227 B228 B229 B518 B520 "
           "B522 B524 B526 C306 C323 C381 C384 C387 B867 C164 C303 C307 C328 C331"},
    Family{"iPod nano (1st generation)", ChecksumScheme::None, "A350 A352 A004 A099 A005 A107"},
    Family{"iPod nano (2nd generation)", ChecksumScheme::None,
           "A477 A426 A428 A487 A489 A725 A726 A497"},
    Family{"iPod video", ChecksumScheme::None, "A002 A146 A003 A147 A452 A444 A446 A664 A448 A450"},
    Family{"iPod classic", ChecksumScheme::Hash58, "B029 B147 B145 B150 B562 B565 C293 C297"},
    Family{"iPod nano (3rd generation)", ChecksumScheme::Hash58, "A978 A980 B261 B249 B253 B257"},
    Family{"iPod nano (4th generation)", ChecksumScheme::Hash58,
           "B480 B651 B654 B657 B660 B663 B666 B598 B732 B735 B739 B742 B745 B748 B751 B754 "
           "B903 B905 B907 B909 B911 B913 B915 B917 B918"},
    Family{"iPod nano (5th generation)", ChecksumScheme::Hash72,
           "C027 C031 C034 C037 C040 C043 C046 C049 C050 C060 C062 C064 C066 C068 C070 C072 "
           "C074 C075"},
    Family{"iPod nano (6th generation)", ChecksumScheme::HashAB,
           "C525 C688 C689 C690 C691 C692 C693 C526 C694 C695 C696 C697 C698 C699"},
    Family{"iPod touch", ChecksumScheme::Hash72, "A623 A627 B376 B528 B531 B533 C086 C008 C011"},
    Family{"iPod touch (4th generation)", ChecksumScheme::HashAB, "C540 C544 C547"},
    Family{"iPhone", ChecksumScheme::Hash72, "A501 A712 B384 B046 B500 B048 B496 C131 C133 C134"},
    Family{"iPhone 4", ChecksumScheme::HashAB, "C603 C605"},
    Family{"iPad", ChecksumScheme::HashAB, "B292 B293 B294 C349 C496 C497"},
};

std::optional<IpodModel> FindExact(const QString& number) {
    for (const Family& family : kFamilies) {
        const QStringList numbers = QString::fromLatin1(family.numbers).split(u' ');
        if (numbers.contains(number, Qt::CaseInsensitive)) {
            return IpodModel{number.toUpper(), QString::fromLatin1(family.name), family.scheme};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<IpodModel> FindIpodModel(const QString& modelNumStr) {
    const QString text = modelNumStr.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // SysInfo prefixes a region letter ("x", "M", "P"); some files omit it.
    if (text.front().isLetter()) {
        if (auto model = FindExact(text.mid(1))) return model;
    }
    return FindExact(text);
}

}  // namespace tldb
