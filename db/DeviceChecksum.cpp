/*
 * Works out which checksum a device's firmware expects, the GUID that keys hash58, and whether the
 * writers must refuse. InspectDeviceChecksum finds the device root from the database path; when
 * there is one, InspectDeviceFiles reads SysInfoExtended and SysInfo, and DBVersion takes priority
 * over the model number for the scheme. When no scheme results, the database header's
 * hashing-scheme field decides. Only when hash58 is needed and no GUID was found is the USB serial
 * number looked up. WriterRefusal turns the resulting facts into the reason the writers give, or
 * an empty text.
 */
#include "db/DeviceChecksum.h"

#include "db/DbLayout.h"
#include "db/DeviceDatabasePath.h"
#include "db/Hash58.h"
#include "db/IpodModels.h"
#include "platform/ProgramFolder.h"
#include "platform/volumes/UsbSerialNumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <optional>

namespace tldb {
namespace {

// At most this much of a device file is read.
constexpr qint64 kDeviceFileLimit = 1 << 20;  // SysInfo files are a few kilobytes

// The path is resolved ignoring letter case; a missing or unreadable file yields an empty array,
// which callers treat as absent.
QByteArray ReadDeviceFile(const QString& root, const QString& relative) {
    QFile file(platform::ResolvePathIgnoringCase(root, relative));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(kDeviceFileLimit);
}

struct SysInfoExtended {
    bool present = false;
    qint64 dbVersion = -1;
    QString guid;
};

// The keys of the top-level dictionary of the XML property list the device
// reports. The file read from some devices ends in padding, which stops the
// reader after the dictionary; what was read by then counts.
SysInfoExtended ReadSysInfoExtended(const QString& root) {
    SysInfoExtended result;
    const QByteArray bytes =
        ReadDeviceFile(root, QStringLiteral("iPod_Control/Device/SysInfoExtended"));
    if (bytes.isEmpty()) return result;
    result.present = true;
    QXmlStreamReader xml(bytes);
    // Nested elements go deeper than 3 and are skipped, so only top-level pairs count.
    int depth = 0;  // plist 1, its dictionary 2, the dictionary's keys and values 3
    QString key;
    // Stops at the end or at the first XML error without reporting it; values read so far are
    // kept.
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        ++depth;
        if (depth != 3) continue;
        const QString name = xml.name().toString();
        if (name == u"key") {
            // readElementText consumes the end tag, so that EndElement never arrives and depth is
            // lowered here instead.
            key = xml.readElementText();
            --depth;
            continue;
        }
        if (name == u"string" || name == u"integer") {
            const QString value = xml.readElementText().trimmed();
            --depth;
            // DBVersion counts only as an integer that parses; otherwise it stays -1.
            if (key == u"DBVersion" && name == u"integer") {
                bool ok = false;
                const qint64 version = value.toLongLong(&ok);
                if (ok) result.dbVersion = version;
            } else if (key == u"FireWireGUID") {
                result.guid = value;
            }
        }
        // A key pairs only with the value element right after it; any other value type, such as a
        // dict, discards it.
        key.clear();
    }
    return result;
}

// "Key: value" lines; later lines win.
QString SysInfoValue(const QByteArray& sysInfo, QStringView wanted) {
    QString found;
    for (const QByteArray& line : sysInfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Lines with no colon, or an empty key, are skipped.
        if (colon <= 0) continue;
        // Keys are matched without regard to letter case, so "firewireguid" finds "FirewireGuid".
        const QString key = QString::fromLatin1(line.first(colon)).trimmed();
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            found = QString::fromLatin1(line.sliced(colon + 1)).trimmed();
    }
    return found;
}

std::optional<quint16> HeaderSchemeField(ByteView database) {
    // The field is trusted only when the header's own declared size reaches past it and the buffer
    // holds it.
    if (!database.Contains(layout::kHeaderSize, 4)) return std::nullopt;
    const quint32 headerSize = database.U32(layout::kHeaderSize);
    if (headerSize < kHashingSchemeField + 2 || !database.Contains(kHashingSchemeField, 2))
        return std::nullopt;
    return database.U16(kHashingSchemeField);
}

void TakeGuid(DeviceChecksumFacts& facts, const QString& text, const QString& source) {
    // The first usable GUID wins, so the call order sets priority: SysInfoExtended, then SysInfo,
    // then the USB serial number.
    if (!facts.guid.isEmpty() || text.isEmpty()) return;
    // Text that ParseFirewireGuid rejects leaves the GUID empty for a later source.
    if (const std::optional<QByteArray> guid = ParseFirewireGuid(text)) {
        facts.guid = *guid;
        facts.guidSource = source;
    }
}

// A serial number longer than a GUID (iPod touch) starts with it.
void TakeUsbSerial(DeviceChecksumFacts& facts, const QString& serial) {
    static constexpr int kGuidDigits = 16;
    // A serial shorter than 16 characters is ignored; a longer one contributes only its first 16.
    if (serial.size() < kGuidDigits) return;
    TakeGuid(facts, serial.left(kGuidDigits), QStringLiteral("USB serial number"));
}

void InspectDeviceFiles(DeviceChecksumFacts& facts) {
    const SysInfoExtended extended = ReadSysInfoExtended(facts.deviceRoot);
    const QByteArray sysInfo =
        ReadDeviceFile(facts.deviceRoot, QStringLiteral("iPod_Control/Device/SysInfo"));
    const QString modelText = SysInfoValue(sysInfo, u"ModelNumStr");
    const std::optional<IpodModel> model = FindIpodModel(modelText);
    if (model) {
        facts.modelNumber = model->number;
        facts.modelFamily = model->family;
    }
    // Copied even when -1, so the facts show the version was absent.
    facts.dbVersion = extended.dbVersion;
    // DBVersion 0 still decides the scheme; only a missing or unparseable one falls back to the
    // model.
    if (extended.dbVersion >= 0) {
        facts.scheme = SchemeFromDbVersion(extended.dbVersion);
        facts.schemeSource =
            QStringLiteral("SysInfoExtended (DBVersion %1)").arg(extended.dbVersion);
    } else if (model) {
        facts.scheme = model->scheme;
        facts.schemeSource = QStringLiteral("SysInfo (ModelNumStr %1)").arg(modelText);
    }
    TakeGuid(facts, extended.guid, QStringLiteral("SysInfoExtended"));
    // Consulted only when SysInfoExtended gave no usable GUID.
    TakeGuid(facts, SysInfoValue(sysInfo, u"FirewireGuid"), QStringLiteral("SysInfo"));
}

QString DeviceName(const DeviceChecksumFacts& facts) {
    // Used when ModelNumStr named no known model.
    if (facts.modelFamily.isEmpty()) return QStringLiteral("this device");
    return QStringLiteral("this %1 (model %2)").arg(facts.modelFamily, facts.modelNumber);
}

}  // namespace

bool DeviceChecksumFacts::WritersMustRefuse() const {
    // No checksum: writing is allowed.
    if (scheme == ChecksumScheme::None) return false;
    // hash58 is computable once a GUID is known; every other scheme is refused.
    if (scheme == ChecksumScheme::Hash58) return guid.isEmpty();
    return true;
}

DeviceChecksumFacts InspectDeviceChecksum(const QString& dbFile, ByteView database,
                                          const SystemFiles& system) {
    DeviceChecksumFacts facts;
    // An empty root means a loose file, whose scheme comes from its header alone.
    facts.deviceRoot = DeviceRootOfDatabaseFile(dbFile);
    if (!facts.deviceRoot.isEmpty()) InspectDeviceFiles(facts);
    // A database that already carries a checksum was written for a device that
    // checks one. When the device files name no scheme (or a model without
    // one), the header's word is kept: an unneeded hash58 harms no model, while
    // a missing one empties the library of a model that needs it.
    if (facts.scheme == ChecksumScheme::None) {
        // A zero field means no checksum, so the scheme stays None.
        if (const std::optional<quint16> field = HeaderSchemeField(database); field && *field) {
            facts.scheme = SchemeFromHeaderField(*field);
            facts.schemeSource = QStringLiteral("database header (field 0x30 = %1)").arg(*field);
        }
    }
    // Asked only when needed: the lookup walks the mount table and sysfs.
    if (facts.scheme == ChecksumScheme::Hash58 && facts.guid.isEmpty() &&
        !facts.deviceRoot.isEmpty()) {
        // The serial number is looked up through the mount table and sysfs files named in system,
        // which tests replace.
        TakeUsbSerial(
            facts, platform::UsbSerialNumberOf(facts.deviceRoot, system.mountInfo, system.sysRoot));
    }
    return facts;
}

QString WriterRefusal(const DeviceChecksumFacts& facts) {
    // An empty text tells the caller it may write.
    if (!facts.WritersMustRefuse()) return {};
    const QString scheme = ChecksumSchemeName(facts.scheme);
    if (facts.scheme == ChecksumScheme::Hash58) {
        // A loose file has no device folders, so no GUID can be learnt at all.
        if (facts.deviceRoot.isEmpty()) {
            return QStringLiteral(
                       "the database carries the hash58 checksum (learnt from the %1), which "
                       "is keyed by the device's FireWire GUID; the file does not sit in a "
                       "device's iPod_Control/iTunes folder, so no GUID can be found")
                .arg(facts.schemeSource);
        }
        // Tells the user how to supply the GUID by hand through SysInfo.
        return QStringLiteral(
                   "%1 checks its database with the hash58 checksum (learnt from %2), which "
                   "is keyed by the device's FireWire GUID, and none was found (not in "
                   "SysInfoExtended, "
                   "not in SysInfo, no USB serial number): add the line \"FirewireGuid: "
                   "0x\" followed by the 16 hex digits of the device's USB serial number "
                   "(lsusb -v shows it as iSerial) to iPod_Control/Device/SysInfo")
            .arg(DeviceName(facts), facts.schemeSource);
    }
    // A header or version naming a scheme this code does not recognise.
    if (facts.scheme == ChecksumScheme::Unknown) {
        return QStringLiteral(
                   "%1 announces a database checksum no one documents (learnt from "
                   "%2); it is read-only here")
            .arg(DeviceName(facts), facts.schemeSource);
    }
    // A known scheme other than hash58, which this code does not compute.
    return QStringLiteral(
               "%1 checks its database with the %2 checksum (learnt from %3), which "
               "this program cannot compute; it is read-only here")
        .arg(DeviceName(facts), scheme, facts.schemeSource);
}

}  // namespace tldb
