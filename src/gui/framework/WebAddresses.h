#pragma once

#include <QString>
#include <QUrl>

namespace hl::gui {

// The addresses the program opens or fetches on the maker's servers. Their
// scheme and host (for the feed, the whole folder) are settings of the
// per-user store, so that a site or a test can point them elsewhere.

// The online help of this version: "<helpHost>/8.0/".
QUrl GetHelpAddress();
// The maker's contact page: "<supportHost>/contact-us".
QUrl GetSupportAddress();
// The folder of the update feeds, ending in "/"; empty when no update
// channel is configured (the default).
QString GetUpdateFeedBase();

} // namespace hl::gui
