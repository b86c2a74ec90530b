/*
 * Passes each URL to QDesktopServices and returns its success flag.
 */
#include "platform/widgets/DesktopUrlOpener.h"

#include <QDesktopServices>

namespace platform {

bool DesktopUrlOpener::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

}  // namespace platform
