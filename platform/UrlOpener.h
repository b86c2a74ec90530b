#pragma once
#include <QUrl>

namespace platform {

// Opens a web address with the desktop's default handler (the user's
// browser). A seam, so tests record the addresses and open nothing.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when a handler took the address.
    virtual bool openUrl(const QUrl& url) = 0;
};

// The opener in use. Until one is installed this opens nothing and says so.
UrlOpener& urlOpener();

// Installs `replacement` (not owned); nullptr goes back to the opener that opens nothing.
void setUrlOpener(UrlOpener* replacement);

}  // namespace platform
