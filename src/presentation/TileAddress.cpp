#include "presentation/TileAddress.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>

namespace hl::presentation {

std::string MakeQuadkey(int x, int y, int zoom)
{
    std::string key;
    key.reserve(zoom > 0 ? static_cast<std::size_t>(zoom) : 0u);
    for (int i = zoom; i > 0; --i) {
        const unsigned mask = 1u << (i - 1);
        int digit = 0;
        if ((static_cast<unsigned>(x) & mask) != 0) {
            digit += 1;
        }
        if ((static_cast<unsigned>(y) & mask) != 0) {
            digit += 2;
        }
        key.push_back(static_cast<char>('0' + digit));
    }
    return key;
}

std::string MakeTileUrl(const std::string& urlTemplate, const std::vector<std::string>& subdomains, int x, int y, int zoom)
{
    std::string url = urlTemplate;
    if (!subdomains.empty()) {
        const long long n = static_cast<long long>(subdomains.size());
        const long long index = ((static_cast<long long>(x) + y) % n + n) % n;
        boost::algorithm::replace_all(url, "{s}", subdomains[static_cast<std::size_t>(index)]);
    }
    boost::algorithm::replace_all(url, "{x}", std::to_string(x));
    boost::algorithm::replace_all(url, "{y}", std::to_string(y));
    boost::algorithm::replace_all(url, "{z}", std::to_string(zoom));
    if (url.find("{q}") != std::string::npos) {
        boost::algorithm::replace_all(url, "{q}", MakeQuadkey(x, y, zoom));
    }
    return url;
}

std::pair<int, int> GetZoomRange(int minZoom, int maxZoom)
{
    return {std::min(minZoom, maxZoom), std::max(minZoom, maxZoom)};
}

int ClampZoom(int zoom, int minZoom, int maxZoom)
{
    const auto [low, high] = GetZoomRange(minZoom, maxZoom);
    return std::clamp(zoom, low, high);
}

} // namespace hl::presentation
