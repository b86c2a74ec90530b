#pragma once
#include "platform/UrlOpener.h"

namespace platform {

// The real opener: QDesktopServices, the desktop's handler for web addresses.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
};

}  // namespace platform
