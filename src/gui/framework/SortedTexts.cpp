/*
 * Converts between option maps and lists of texts, and matches typed text against a map.
 * ParseSelectedOptions splits the text and looks each part up through FindOptionOfText, where the
 * first match in map order wins.
 */
#include "gui/framework/SortedTexts.h"

#include "gui/framework/Collator.h"

#include <algorithm>

namespace hl::gui {

namespace {

// The key of the option whose text equals the part, ignoring case; -1 for none.
int FindOptionOfText(const QString& part, const OptionMap& options)
{
    for (const auto& [key, text] : options) {
        // An option keyed -1 is skipped, since that result means no match.
        if (key != -1 && text.compare(part, Qt::CaseInsensitive) == 0) {
            return key;
        }
    }
    return -1;
}

} // namespace

QStringList MakeSortedTexts(const OptionMap& options)
{
    QStringList texts;
    texts.reserve(static_cast<int>(options.size()));
    for (const auto& entry : options) {
        texts << entry.second;
    }
    const Collator collator;
    std::sort(texts.begin(), texts.end(),
        [&collator](const QString& a, const QString& b) { return collator.Compare(a, b) < 0; });
    return texts;
}

OptionMap ToOptionMap(const QStringList& texts)
{
    OptionMap options;
    int key = 0;
    for (const QString& text : texts) {
        options.emplace_hint(options.end(), key++, text);
    }
    return options;
}

OptionMap ParseSelectedOptions(const QString& text, const OptionMap& options)
{
    OptionMap selected;
    for (const QString& rawPart : text.split(QLatin1Char(';'), Qt::KeepEmptyParts)) {
        const QString part = rawPart.trimmed();
        int key = FindOptionOfText(part, options);
        // The whole part goes first, so an option whose own text has a colon is still found.
        // "Truck: 2" fails whole, then matches as "Truck"; "A: B: 2" is retried as "A: B".
        if (key == -1) {
            const int colon = part.lastIndexOf(QLatin1Char(':'));
            if (colon >= 0) {
                key = FindOptionOfText(part.left(colon).trimmed(), options);
            }
        }
        if (key != -1) {
            // A later part naming the same option replaces the earlier: "Truck: 2;truck: 3" leaves
            // "truck: 3".
            selected[key] = part;
        }
    }
    return selected;
}

} // namespace hl::gui
